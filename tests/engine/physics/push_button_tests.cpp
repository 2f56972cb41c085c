// The 3D push button and the four-digit keypad it feeds.
#include "engine/physics/keypad.h"
#include "engine/physics/push_button.h"
#include "tests/engine/physics/physics_fixture.h"

// Covers a button pressed by physics and a keypad driven by direct calls. A body landing on the
// button fires onPressed if its layer is in the mask, and the cap dips and returns over the next
// steps; the keypad gathers digits, judges them at the fourth and starts afresh. Both report
// through listeners that count into local variables.
class PushButtonTest : public PhysicsTest {};

TEST_F(PushButtonTest, AFallingBodyOnAPressingLayerDipsTheCapOnceAndItSpringsBack) {
    Ground();
    Node* button = Box(Vec3(0, 0.1f, 0), Vec3(1, 0.2f, 1), false);
    Node* cap = world.CreateNode("Cap", button);
    cap->SetLocalPosition(Vec3(0, 0.15f, 0));
    auto* push = button->AddComponent<PushButton>();
    push->cap = cap;
    // Only bit 5 is set, so of the two bodies below only the one on layer 5 can press.
    push->pressLayers = 1 << 5;
    int presses = 0;
    push->onPressed.AddListener([&] { ++presses; });

    Node* ignored = Box(Vec3(2, 0.5f, 0), Vec3(0.3f));
    ignored->SetLayer(4);
    Node* presser = Box(Vec3(0, 0.8f, 0), Vec3(0.3f));
    presser->SetLayer(5);
    float lowest = cap->LocalPosition().y;
    for (int i = 0; i < 40; ++i) {
        Step();
        // The cap is back up before the loop ends, so its lowest point has to be caught step by
        // step.
        lowest = std::min(lowest, cap->LocalPosition().y);
    }
    EXPECT_EQ(presses, 1) << "resting on it after the landing is no new press";
    EXPECT_NEAR(lowest, 0.15f - push->pressDepth, 0.02f);
    EXPECT_FALSE(push->IsMoving());
    EXPECT_FLOAT_EQ(cap->LocalPosition().y, 0.15f);

    // Another body's layer is not in the mask: dropping it on the button presses nothing.
    ignored->SetPosition(Vec3(0.3f, 0.8f, 0.3f));
    Step(30);
    EXPECT_EQ(presses, 1);
}

TEST_F(PushButtonTest, KeypadJudgesEveryFourDigits) {
    // Each row gives the digits, the expected event counts and what stays entered. For 1, 2, 3, 1,
    // 1, 2 the first four match and the last two remain as "12".
    const struct {
        std::vector<int> digits;
        int correct, wrong;
        std::string left;
    } cases[] = {
        {{1, 2, 3, 1}, 1, 0, ""},         {{1, 3, 2, 1}, 0, 1, ""}, {{1, 2, 3, 1, 1, 2}, 1, 0, "12"},
        {{9, 1, 2, 3, 1}, 0, 1, "1"},      // no sliding window: a wrong start costs the attempt
        {{1, 12, -1, 2, 3, 1}, 1, 0, ""},  // out-of-range digits are ignored
    };
    for (const auto& c : cases) {
        // A new keypad for each row keeps leftover digits out of the next one.
        auto* keypad = world.CreateNode("Keypad")->AddComponent<Keypad>();
        keypad->code = "1231";
        int correct = 0, wrong = 0;
        keypad->onCorrectCode.AddListener([&] { ++correct; });
        keypad->onWrongCode.AddListener([&] { ++wrong; });
        for (int d : c.digits) keypad->PressDigit(d);
        EXPECT_EQ(correct, c.correct);
        EXPECT_EQ(wrong, c.wrong);
        EXPECT_EQ(keypad->Entered(), c.left);
    }
}
