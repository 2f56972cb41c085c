/*
 * Checks that play recorded from a running game comes back as a usable demo track. Each test
 * starts Main with its own levels and input, attaches a recorder, drives the pointer flag frame by
 * frame and parses the written file into a DemoLevel. The file is written either when the level
 * gives way to the next or when the world is destroyed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/json_record.h"
#include "game/flow/demo_level.h"
#include "game/flow/demo_recorder.h"
#include "game/player/input_manager.h"
#include "tests/game/flow/game_test_world.h"

class DemoRecorderTest : public GameTestWorld {};

TEST_F(DemoRecorderTest, RecordsOneLevelFromTheFirstPressAsADemoTrack) {
    WriteManualLevel("A");
    WriteManualLevel("B");
    WriteTable("T", "A\nB");
    InputManager* input = nullptr;
    StartMain({"T"}, [&](Main& m) {
        // Added through the hook so that the input exists before the first frame, in which Main
        // starts.
        input = m.input = world->CreateNode("Input", m.node())->AddComponent<InputManager>();
    });
    // The test does not create the "tracks" directory, so recording has to.
    const std::string file = (data.path / "tracks" / "mine.json").string();
    DemoRecorder* recorder = StartDemoRecording(*main, file);

    Frames(5);
    EXPECT_TRUE(recorder->inputs.empty()) << "nothing before the first press";
    input->pointerDown = true;
    Frames(4);
    input->pointerDown = false;
    Frames(3);
    // Four pressed frames and three released ones: after the first press, recording goes on
    // through the release.
    ASSERT_EQ(recorder->inputs.size(), 7u);
    EXPECT_FALSE(std::filesystem::exists(file));

    main->LevelComplete();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    // One more frame lets the recorder notice that the second level has started.
    Frame();
    ASSERT_TRUE(recorder->Finished());
    const size_t recorded = recorder->inputs.size();
    Frames(3);
    // A press in level B must not add samples or begin a new track.
    input->pointerDown = true;
    Frames(3);
    EXPECT_EQ(recorder->inputs.size(), recorded) << "the track is of one level";

    // The file is a DemoLevel component: it reads back into one.
    std::ifstream in(file);
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    DemoLevel demo;
    std::string error;
    ASSERT_TRUE(JsonRecord::FromJson(text.str(), demo, &error)) << error;
    ASSERT_EQ(demo.inputs.size(), recorded);
    EXPECT_NE(text.str().find("\"type\": \"DemoLevel\""), std::string::npos);
    EXPECT_FLOAT_EQ(demo.inputs[0].time, 0.0f);
    EXPECT_NEAR(demo.inputs[1].time, kFrame, 1e-5);
    // Samples 0 to 3 are the pressed frames, 4 to 6 the released ones.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(demo.inputs[i].pointerDown, i < 4) << i;
    for (size_t i = 1; i < demo.inputs.size(); ++i) EXPECT_GT(demo.inputs[i].time, demo.inputs[i - 1].time);
}

TEST_F(DemoRecorderTest, ClosingTheGameWritesTheTrackSoFar) {
    WriteManualLevel("A");
    WriteTable("T", "A");
    InputManager* input = nullptr;
    StartMain({"T"}, [&](Main& m) {
        input = m.input = world->CreateNode("Input", m.node())->AddComponent<InputManager>();
    });
    const std::string file = (data.path / "closing.json").string();
    StartDemoRecording(*main, file);
    input->pointerDown = true;
    Frames(6);
    // Destroys the recorder along with its node; the data directory belongs to the fixture and is
    // still there to read from.
    world.reset();
    std::ifstream in(file);
    ASSERT_TRUE(in.good()) << "written when the recorder goes with the scene";
    std::stringstream text;
    text << in.rdbuf();
    DemoLevel demo;
    ASSERT_TRUE(JsonRecord::FromJson(text.str(), demo));
    EXPECT_EQ(demo.inputs.size(), 6u);
}
