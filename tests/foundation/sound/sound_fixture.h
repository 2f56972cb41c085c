/*
 * Prepares the process-wide resource, log and audio state for one sound test and puts it back
 * afterwards. SetUp creates the manager but does not start it: a derived SetUp writes its clips
 * with WriteClip and then calls Start. From there on a test makes requests and calls Frame to let
 * time pass.
 */
#pragma once
// A headless world (null audio device) with a sound manager whose clips are WAV files written to a
// temporary resource root.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_components.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/platform/engine_state.h"
#include "foundation/sound/sound_manager.h"

class SoundFixture : public ::testing::Test {
protected:
    static constexpr const char* kFolder = "Sounds";

    std::filesystem::path root;
    World world;
    Zenlo::SoundManager* sound = nullptr;
    // Messages logged at error level since SetUp, in order.
    std::vector<std::string> errors;
    int logId = 0;

    void SetUp() override {
        // The test's name is part of the folder, so tests with different names do not share clip
        // files.
        root =
            std::filesystem::temp_directory_path() /
            ("fling_sound_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root / kFolder);
        // Resources are shared by the whole process, so they are cleared before being pointed at
        // this test's folder.
        Resources::Clear();
        Resources::SetRoot(root.string());
        RegisterAudioAssetLoaders();
        Log::SetEcho(false);
        logId = Log::Subscribe([this](std::string_view message, std::string_view, LogLevel level) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
        sound = world.CreateNode("SoundManager")->AddComponent<Zenlo::SoundManager>();
        sound->assetRootPath = kFolder;
    }
    void TearDown() override {
        // The subscriber captures this fixture, so it must be gone before the fixture is.
        Log::Unsubscribe(logId);
        ResetEngineState();
        // With an error code remove_all reports a failed delete instead of throwing, so a leftover
        // folder does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void Start() { sound->ManualStart(); }

    /// Writes "<name>.wav": `seconds` of 8-bit mono sound at 8 kHz.
    void WriteClip(const std::string& name, double seconds) {
        const uint32_t rate = 8000;
        const auto frames = static_cast<uint32_t>(seconds * rate);
        std::ofstream out(root / kFolder / (name + ".wav"), std::ios::binary);
        // WAV numbers are little-endian and these helpers write host byte order, so they rely on a
        // little-endian host.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for
        // the data header, then one byte per frame.
        u32(36 + frames);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(rate);
        // Bytes per second, equal to the sample rate because a frame is one byte.
        u32(rate);
        u16(1);
        u16(8);
        out.write("data", 4);
        u32(frames);
        // 8-bit samples are unsigned around 128, so 156 and 100 swing 28 to either side of
        // silence.
        for (uint32_t i = 0; i < frames; ++i) out.put(static_cast<char>(i % 2 ? 100 : 156));
    }

    /// One frame of `dt` seconds: the world (audio playback advances) then the manager.
    void Frame(float dt) {
        // Playback moves first, so the manager sees in this same frame that a clip has ended.
        world.Frame(dt);
        sound->ManualUpdate(dt);
    }

    const Zenlo::SoundChannel& Se(int i) const { return sound->SeChannels()[i]; }
    const Zenlo::SoundChannel& Bgm(int i) const { return sound->BgmChannels()[i]; }
};
