/*
 * Exercises the small UI components by building them on a canvas, sending pointer events or update
 * calls, and reading back colours, positions, texts and callbacks. Taps travel the real path from
 * the pointer queue through the input module and raycaster to the component, so hit order and drag
 * handling are tested too. Components with a ManualUpdate move forward by the time passed to it,
 * which lets a test name exact values. The store review flow is checked here as well, through its
 * logs and its completion callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/routine_scheduler.h"
#include "engine/platform/desktop/reachability_stand_in.h"
#include "engine/platform/display.h"
#include "engine/platform/locale.h"
#include "engine/platform/pointer_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/text.h"
#include "services/hypercasual/debug_text.h"
#include "services/hypercasual/fps_view.h"
#include "services/hypercasual/instruction.h"
#include "services/hypercasual/reward_button.h"
#include "services/hypercasual/vibration_toggle_button.h"
#include "services/zenlo/hidden_command.h"
#include "services/zenlo/no_connection_window.h"
#include "services/zenlo/store_review.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo;
using namespace Zenlo::HyperCasual;

namespace {
// Gives each test an event system and a canvas of 540 x 960. The coordinates in the tests rely on
// that size; {270, 480} is its centre.
class UiTest : public ServiceTestWorld {
protected:
    void SetUp() override {
        ServiceTestWorld::SetUp();
        Display::Reset();  // 540 x 960
        // Without the event system and its input module, pushed pointer events would reach no
        // component; without the raycaster on the canvas they would find no target.
        Node* events = world->CreateNode("EventSystem");
        events->AddComponent<EventSystem>();
        events->AddComponent<StandaloneInputModule>();
        canvasNode = world->CreateNode("Canvas");
        canvasNode->AddComponent<RectTransform>();
        canvasNode->AddComponent<Canvas>();
        canvasNode->AddComponent<GraphicRaycaster>();
    }
    void TearDown() override {
        Display::Reset();
        ServiceTestWorld::TearDown();
    }

    // Hangs the node under the given parent, or under the canvas when there is none. Stretching
    // makes it fill the parent, so a tap anywhere on the screen falls inside it.
    Node* Child(const char* name, Node* parent = nullptr) {
        Node* node = world->CreateNode(name, parent ? parent : canvasNode);
        node->AddComponent<RectTransform>()->Stretch();
        return node;
    }
    /// A press and release at a screen point (pixels, origin top-left), one frame each.
    void Tap(Vec2 screen) {
        // Press and release get a frame each, so that the input module handles them as two steps,
        // as it would with a real finger.
        PointerInput::Push({PointerPhase::Down, 0, screen, Time::UnscaledSinceStart()});
        Frame();
        PointerInput::Push({PointerPhase::Up, 0, screen, Time::UnscaledSinceStart()});
        Frame();
    }
    /// The centre of grid cell 1 to 9 (1 bottom left, 9 top right).
    static Vec2 Cell(int digit) {
        // Rows count from the bottom while screen y runs from the top, hence the subtraction.
        // Digit 7 is column 0, row 2: x = 0.5 * 180 = 90 and y = 960 - 2.5 * 320 = 160.
        const int column = (digit - 1) % 3, row = (digit - 1) / 3;
        return {(column + 0.5f) * 540 / 3, 960 - (row + 0.5f) * 960 / 3};
    }

    Node* canvasNode = nullptr;
};
}  // namespace

TEST_F(UiTest, TheHiddenCodeCountsOnlyTheLastTapsAndNeverTakesThePress) {
    HiddenCommand* command = Child("HiddenCommand")->AddComponent<HiddenCommand>();
    command->password = "7931";
    command->Awake();
    int matches = 0;
    command->onMatch = [&] { ++matches; };
    // A button under the command still gets its clicks.
    Node* under = world->CreateNode("Under", canvasNode);
    // Moves the button behind the command in sibling order. The command is then hit first, and the
    // button gets its click only if the command lets the press through.
    under->SetSiblingIndex(0);
    under->AddComponent<RectTransform>()->Stretch();
    under->AddComponent<Image>();
    int clicks = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();

    // The word keeps as many digits as the code has. After 5, 7, 7, 2, 7, 9, 3 the last four are
    // 2793, and the next tap on 1 turns them into 7931, the code.
    for (int digit : {5, 7, 7, 2}) Tap(Cell(digit));  // stray taps
    Tap({-10, 100});                                  // outside the grid: nothing
    for (int digit : {7, 9, 3}) Tap(Cell(digit));
    EXPECT_EQ(matches, 0);
    EXPECT_EQ(command->Word(), "2793");
    Tap(Cell(1));
    EXPECT_EQ(matches, 1);
    // Four stray taps, three more and the final one make 8. The tap at x = -10 lies off the canvas
    // and reaches neither component.
    EXPECT_EQ(clicks, 8);  // every tap on the grid reached the button
}

// Leaves the password unset; it becomes nine spaces, which no row of digits can equal. Twelve taps
// are more than nine, so the comparison is also made with a full word.
TEST_F(UiTest, AnEmptyCodeNeverMatches) {
    HiddenCommand* command = Child("HiddenCommand")->AddComponent<HiddenCommand>();
    int matches = 0;
    command->onMatch = [&] { ++matches; };
    Frame();
    for (int i = 0; i < 12; ++i) Tap(Cell(1 + i % 9));
    EXPECT_EQ(matches, 0);
    EXPECT_EQ(command->password, std::string(9, ' '));
}

TEST_F(UiTest, DebugTextLaysOutGlyphCellsOverASolidBackground) {
    DebugText* text = Child("Text")->AddComponent<DebugText>();
    text->SetText("A\n b");
    UiMesh mesh;
    const Rect rect{0, 0, 200, 100};
    text->PopulateMesh(mesh, rect);
    // Four vertices for each quad, in drawing order: 0 to 3 are the background, 4 to 7 the A and 8
    // to 11 the b.
    ASSERT_EQ(mesh.vertices.size(), 12u);  // background, A, b (the space draws nothing)
    for (int i = 0; i < 4; ++i) {
        // The font texture is a grid of 16 by 16 cells. Cell 127 is column 15, row 7, so its
        // centre is 15.5 / 16 = 0.96875 and 7.5 / 16 = 0.46875. Sampling one point gives the
        // background a single colour.
        EXPECT_FLOAT_EQ(mesh.vertices[i].uv.x, 0.96875f);  // centre of cell 127
        EXPECT_FLOAT_EQ(mesh.vertices[i].uv.y, 0.46875f);
    }
    // 'A' (65): column 1, row 4; from the top-left margin, 16 wide and 32 tall.
    EXPECT_EQ(mesh.vertices[4].position, Vec2(8, 92 - 32));
    // Vertex 4 is the lower left corner and 6 the upper right. With a margin of 8 the top is 100 -
    // 8 = 92, so the A covers x 8 to 24 and y 60 to 92.
    EXPECT_EQ(mesh.vertices[6].position, Vec2(24, 92));
    EXPECT_FLOAT_EQ(mesh.vertices[5].uv.x, 1.0f / 16);
    EXPECT_FLOAT_EQ(mesh.vertices[5].uv.y, 4.0f / 16);
    // 'b' on the next line, after a space's advance of 17.
    EXPECT_EQ(mesh.vertices[8].position, Vec2(8 + 17, 92 - 36 - 32));
}

TEST_F(UiTest, FpsViewAveragesAndFormats) {
    Node* node = Child("Fps");
    FpsView* view = node->AddComponent<FpsView>();
    view->text = node->AddComponent<DebugText>();
    view->interpolation = 2;  // behaves as 1: no smoothing
    view->Show(nullptr);
    // A single frame of 0.02 s, so the average and the spike figure agree: 1 / 0.02 = 50.
    Frame(0.02);
    EXPECT_FLOAT_EQ(view->FrameTime(), 0.02f);
    // The eighth power of 0.02 is about 2.56e-14, which is why the tolerance has to be as small as
    // 1e-20.
    EXPECT_NEAR(view->FrameTimePowered(), std::pow(0.02f, 8.0f), 1e-20);
    EXPECT_EQ(view->text->Text(), "AVG: 50.0\nSPK: 50.0\n540x960(0)\nadT: 0.0\naa1 cs0");
    view->Hide();
    EXPECT_FALSE(view->Visible());
}

TEST_F(UiTest, RewardButtonWaitsForAnAdvertAndFiresOnce) {
    Node* node = Child("Reward");
    node->AddComponent<Image>();
    RewardButton* button = node->AddComponent<RewardButton>();
    button->baseImage = node->GetComponent<Image>();
    Node* movie = Child("Movie", node);
    // A colour other than white, set before ManualStart, so the test can tell that the icon's own
    // colour is brought back after the grey tint.
    movie->AddComponent<Image>()->color = Color(1, 0.9f, 0.2f, 1);
    button->movieIcon = movie->GetComponent<Image>();
    Node* spinner = Child("Loading", node);
    button->loadingIcon = spinner->AddComponent<Image>();
    button->inactiveColorTint = Color(0.5f, 0.5f, 0.5f, 1);
    std::vector<int32_t> fired;
    button->ManualStart([&](int32_t id) { fired.push_back(id); }, false, "", 7, nullptr);
    Frame();

    // No advert is ready, so the button goes to loading: tinted icon, visible spinner and no
    // reaction to taps. A quarter of a second turns the spinner by 90 degrees, a full turn in one
    // second.
    button->ManualUpdate(false, 0.25f);
    EXPECT_TRUE(button->Loading());
    EXPECT_EQ(button->movieIcon->color, button->inactiveColorTint);
    EXPECT_TRUE(spinner->ActiveSelf());
    EXPECT_NEAR(spinner->LocalEulerAngles().z, 90, 0.01f);
    Tap({270, 480});
    EXPECT_TRUE(fired.empty());

    button->ManualUpdate(true, 0.1f);
    EXPECT_EQ(button->movieIcon->color, Color(1, 0.9f, 0.2f, 1));
    EXPECT_FALSE(spinner->ActiveSelf());
    Tap({270, 480});
    // The callback receives the id given to ManualStart, by which an owner can tell several
    // buttons apart.
    EXPECT_EQ(fired, (std::vector<int32_t>{7}));
    button->Pressed = true;  // the owner accepted the press
    button->ManualUpdate(true, 0.1f);
    Tap({270, 480});
    EXPECT_EQ(fired.size(), 1u);

    // A free button is active without an advert.
    button->Reset();
    button->ToFree();
    button->ManualUpdate(false, 0.1f);
    // The same update without an advert put the button into loading before. Being free is what
    // keeps it active now.
    EXPECT_FALSE(button->Loading());
    EXPECT_TRUE(button->Free());
}

TEST_F(UiTest, RewardButtonOnClickIgnoresADrag) {
    Node* node = Child("Reward");
    node->AddComponent<Image>();
    RewardButton* button = node->AddComponent<RewardButton>();
    int fired = 0, drags = 0;
    button->ManualStart([&](int32_t) { ++fired; }, true, "Free!", 0, nullptr);
    // Switches the button from firing on press to firing on click, so that a drag beginning on it
    // can be handed to the two callbacks instead.
    button->EnableClick([&](PointerEventData&) { ++drags; }, [&](PointerEventData&) { ++drags; });
    Frame();
    PointerInput::Push({PointerPhase::Down, 0, {270, 480}, 0});
    Frame();
    EXPECT_EQ(fired, 0);  // fires on click, not on press
    // A move of 120 pixels turns the press into a drag, which cancels the click even though the
    // release is still over the button.
    PointerInput::Push({PointerPhase::Move, 0, {270, 600}, 0});
    Frame();
    PointerInput::Push({PointerPhase::Up, 0, {270, 600}, 0});
    Frame();
    EXPECT_EQ(fired, 0);
    // Both handlers add to the same counter, so 2 is the sum of their calls for the whole gesture.
    // The tap that follows must fire as usual.
    EXPECT_EQ(drags, 2);
    Tap({270, 480});
    EXPECT_EQ(fired, 1);
}

TEST_F(UiTest, NoConnectionWindowShowsPastTheToleranceAndFadesWhenBackOnline) {
    Node* root = Child("NoConnection");
    NoConnectionWindow* window = root->AddComponent<NoConnectionWindow>();
    window->blackScreen = Child("Black", root)->AddComponent<Image>();
    Node* frame = Child("Frame", root);
    window->frameTransform = frame;
    window->icon = Child("Icon", frame)->AddComponent<Image>();
    window->text = Child("Text", frame)->AddComponent<Text>();
    // The tolerance is 3 s: a shorter loss of connection does not bring the window up.
    window->ManualStart(3);
    EXPECT_FALSE(window->Visible());
    // The window does not update itself; its owner must pass the time on every frame, and this
    // hook plays that part.
    OnFrame([window] { window->ManualUpdate(Time::UnscaledDeltaTime()); });

    // Online: the routine ends at once.
    RoutineHandle online = window->StartRoutine(window->CoTryShow());
    // StartRoutine runs a routine up to its first wait at once, so one with nothing to wait for is
    // over before the next frame.
    EXPECT_FALSE(world->Routines().IsRunning(online));

    ReachabilityStandIn::Set(NetworkReachability::NotReachable);
    Locale::SetLanguage(SystemLanguage::Japanese);
    // A little over 5 s, past the tolerance of 3. The five extra frames make sure that the fifth
    // check has taken place.
    Frames(5 * 60 + 5);  // five checks offline
    EXPECT_NEAR(window->Disconnection(), 5, 0.1f);
    RoutineHandle show = window->StartRoutine(window->CoTryShow());
    EXPECT_TRUE(window->Visible());
    // The text follows the language set above, which must be chosen before the window opens.
    EXPECT_EQ(window->text->text, "データを読み込めません\n接続を確認してください");
    Frames(60);
    // While the connection is away the routine keeps running, so a caller waiting on it is held
    // until the window has gone.
    EXPECT_TRUE(world->Routines().IsRunning(show));
    EXPECT_NEAR(window->blackScreen->color.a, 0.5f, 0.01f);

    ReachabilityStandIn::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(RunUntil([&] { return !world->Routines().IsRunning(show); }, 3));
    EXPECT_FALSE(window->Visible());
    // The fade approaches zero without reaching it, so it counts as done below this small limit.
    // The black image is then disabled and no longer covers the screen.
    EXPECT_LT(window->AnimCurrent(), 1.0f / 512);
    EXPECT_FALSE(window->blackScreen->Enabled());
    EXPECT_TRUE(Logged("CheckConnection : 5", LogLevel::Info));
}

// Parts that the text lacks stay empty and do not become 0. Letters before the first number and a
// suffix such as -beta are skipped, and an empty text leaves all three unset.
TEST(NoConnectionWindowText, ExtractVersionNumber) {
    struct Case {
        const char* text;
        std::optional<int> major, minor, patch;
    };
    for (Case c :
         {Case{"1.2.3", 1, 2, 3}, Case{"10.20", 10, 20, std::nullopt}, Case{"ver1.2", 1, 2, std::nullopt},
          Case{"", std::nullopt, std::nullopt, std::nullopt}, Case{"2.0.15-beta", 2, 0, 15}}) {
        SCOPED_TRACE(c.text);
        std::optional<int> major, minor, patch;
        NoConnectionWindow::ExtractVersionNumber(major, minor, patch, c.text);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(patch, c.patch);
    }
}

TEST_F(UiTest, VibrationToggleShowsAndFlipsTheSetting) {
    auto on = std::make_shared<Sprite>(), off = std::make_shared<Sprite>();
    auto make = [&](const char* name) {
        Node* node = Child(name);
        node->AddComponent<Image>();
        VibrationToggleButton* toggle = node->AddComponent<VibrationToggleButton>();
        toggle->button = node->AddComponent<Button>();
        toggle->icon = node->GetComponent<Image>();
        toggle->onSprite.Set(on);
        toggle->offSprite.Set(off);
        return toggle;
    };
    VibrationToggleButton* unsupported = make("Unsupported");
    // On a device without vibration the whole node is hidden, even though the setting passed in is
    // on.
    unsupported->ManualStart(false, true);
    EXPECT_FALSE(unsupported->node()->ActiveSelf());

    VibrationToggleButton* toggle = make("Toggle");
    toggle->ManualStart(true, false);
    // Compares sprite addresses. The two sprites are separate objects, so this tells which one is
    // shown although both are blank.
    EXPECT_EQ(toggle->icon->sprite.Get(), off.get());
    Frame();
    Tap({270, 480});
    EXPECT_TRUE(toggle->IsOn());
    // Clicked stays set until ResetClicked is called, so an owner that polls once a frame does not
    // miss the press.
    EXPECT_TRUE(toggle->Clicked());
    EXPECT_EQ(toggle->icon->sprite.Get(), on.get());
    toggle->ResetClicked();
    EXPECT_FALSE(toggle->Clicked());
}

TEST_F(UiTest, InstructionSlidesWithAnEaseOutAndFades) {
    Node* root = Child("Hint");
    Instruction* hint = root->AddComponent<Instruction>();
    hint->root = root;
    Node* finger = Child("Finger", root);
    hint->fingerImage = finger->AddComponent<Image>();
    hint->start = {0, 0};
    hint->end = {100, 0};
    hint->moveDuration = 2;
    // Show starts from a known state, at the start point and fully opaque, before time is added.
    hint->Show();
    EXPECT_EQ(finger->GetComponent<RectTransform>()->anchoredPosition, Vec2(0, 0));
    EXPECT_FLOAT_EQ(hint->fingerImage->color.a, 1);
    // The curve is k = 1 - (1 - f)^2, and the opacity is 1 - k, so the finger fades as it slows
    // down near the end.
    hint->ManualUpdate(1);  // f = 0.5: k = 0.75, opacity 0.25
    EXPECT_FLOAT_EQ(finger->GetComponent<RectTransform>()->anchoredPosition.x, 75);
    EXPECT_FLOAT_EQ(hint->fingerImage->color.a, 0.25f);
    hint->ManualUpdate(1.5f);  // the next slide, f = 0.25
    // The time is now 2.5 s of a 2 s slide. The surplus of 0.5 s carries over, so f = 0.25, k = 1
    // - 0.5625 = 0.4375 and x = 43.75.
    EXPECT_FLOAT_EQ(finger->GetComponent<RectTransform>()->anchoredPosition.x, 100 * (1 - 0.75f * 0.75f));
    hint->Hide();
    EXPECT_FALSE(hint->Visible());
}

// Covers success, a failed request and a failed launch. The completion callback has to come in all
// three, since a caller waiting for it would otherwise never go on.
TEST_F(UiTest, StoreReviewLogsItsErrorsAndAlwaysEnds) {
    struct Case {
        ReviewErrorCode request, launch;
        const char* log;
        LogLevel level;
        int64_t launched;
    };
    for (Case c : {Case{ReviewErrorCode::NoError, ReviewErrorCode::NoError, "CoAndroidReview end : NoError",
                        LogLevel::Info, 1},
                   Case{ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError,
                        "RequestReviewFlow Error: ErrorRequestingFlow", LogLevel::Error, 0},
                   Case{ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound,
                        "LaunchReviewFlow Error: PlayStoreNotFound", LogLevel::Error, 0}}) {
        SCOPED_TRACE(c.log);
        // Logs and launch record start empty in each round, so a line or a launch from the round
        // before cannot satisfy the checks.
        logs.clear();
        ReviewStandIn::ResetRecord();
        settings.review.requestError = c.request;
        settings.review.launchError = c.launch;
        ApplySettings();
        bool completed = false;
        StoreReview::RequestReview(*driver, [&] { completed = true; });
        ASSERT_TRUE(RunUntil([&] { return completed; }, 2));
        EXPECT_TRUE(Logged(c.log, c.level));
        // A failure at either step leaves the count at 0: a failed request never gets as far as
        // the launch, and a failed launch is not counted.
        EXPECT_EQ(ReviewStandIn::LaunchedCount(), c.launched);
    }
}
