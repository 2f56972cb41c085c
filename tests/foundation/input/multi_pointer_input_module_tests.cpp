/*
 * Tests an input module that follows several touches and the mouse, on a small scene with one
 * button and a full-screen catcher. Each test makes its own scene object, pushes events in
 * top-left pixels, steps frames and compares what the components recorded. The pointer queue,
 * display and focus are shared by the whole process, so the scene object resets them when it is
 * destroyed. Later tests add a panel to the button to cover the other mouse buttons, the wheel and
 * loss of focus.
 */
#include "foundation/input/multi_pointer_input_module.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/application_focus.h"
#include "engine/platform/display.h"
#include "engine/platform/pointer_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "foundation/input/full_screen_input_handler.h"

using Zenlo::MultiPointerInputModule;
using Zenlo::HyperCasual::FullScreenInputHandler;

namespace {
// Equality compares all three fields, so down and up entries leave clickCount at 0 and match an
// expected {"down", 1}.
struct Received {
    std::string kind;
    int pointerId;
    int clickCount = 0;  ///< clicks only: the count is settled after the down has been sent
    bool operator==(const Received&) const = default;
    // GoogleTest finds this through argument-dependent lookup and uses it to print entries in
    // failure messages.
    friend void PrintTo(const Received& r, std::ostream* os) {
        *os << r.kind << "(" << r.pointerId << ", " << r.clickCount << ")";
    }
};

// Each recorder keeps its own list, so a test sees which object took a press, but not the order
// between two recorders.
struct Recorder final : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::vector<Received> events;
    void OnPointerDown(PointerEventData& e) override { events.push_back({"down", e.pointerId}); }
    void OnPointerUp(PointerEventData& e) override { events.push_back({"up", e.pointerId}); }
    void OnPointerClick(PointerEventData& e) override {
        events.push_back({"click", e.pointerId, e.clickCount});
    }
};

// A 1080 x 1920 screen: a 200 x 200 button in the middle of a canvas, and a full-screen handler
// whose receiver catches everything else.
struct Fixture {
    World world;
    Recorder* button = nullptr;
    Recorder* background = nullptr;
    FullScreenInputHandler* handler = nullptr;
    MultiPointerInputModule* module = nullptr;

    Fixture() {
        PointerInput::Clear();
        Display::Pose(1080, 1920, 0);
        Node* events = world.CreateNode("EventSystem");
        events->AddComponent<EventSystem>();
        module = events->AddComponent<MultiPointerInputModule>();

        Node* canvas = world.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        Node* buttonNode = world.CreateNode("Button", canvas);
        // Sets just the size, so the default anchors must leave the button centred, at 440 to 640
        // by 860 to 1060 px.
        buttonNode->AddComponent<RectTransform>()->sizeDelta = {200, 200};
        buttonNode->AddComponent<Graphic>();
        button = buttonNode->AddComponent<Recorder>();

        // Has no canvas or graphic, so it gets presses through the catcher and not through a
        // raycast.
        Node* receiver = world.CreateNode("Receiver");
        background = receiver->AddComponent<Recorder>();
        handler = world.CreateNode("Catcher")->AddComponent<FullScreenInputHandler>();
        handler->receiver = receiver;
        // Runs one frame without input, so a test's first events do not fall in the scene's very
        // first frame.
        world.Frame(0.05);
    }
    ~Fixture() {
        // One test takes the focus away. Restoring it here keeps later tests from having their
        // input ignored, even if that test stops early at an assertion.
        ApplicationFocus::Set(true);
        PointerInput::Clear();
        Display::Reset();
    }

    /// Queues an event at top-left pixel coordinates; it is handled in the next frame.
    static void Push(PointerPhase phase, int id, Vec2 position) {
        PointerInput::Push({.phase = phase, .pointerId = id, .position = position});
    }
    void Frame(double dt = 0.05) { world.Frame(dt); }
};

// The shifts of up to 40 px that the tests add to this point stay on the button, whose edges are
// 100 px from its centre.
constexpr Vec2 kOnButton{540, 960};
constexpr Vec2 kOffButton{100, 200};
}  // namespace

// Two fingers press the same button, and each release must report its own id. Finger 1 lifts only
// 0.1 s after finger 2 has clicked, yet its click still counts 1, so clicks of different pointers
// do not add up.
TEST(MultiPointerInputModule, EachTouchGetsItsOwnDownAndUp) {
    Fixture f;
    Fixture::Push(PointerPhase::Down, 1, kOnButton);
    Fixture::Push(PointerPhase::Down, 2, kOnButton + Vec2(20, 0));
    f.Frame();
    EXPECT_EQ(f.button->events, (std::vector<Received>{{"down", 1}, {"down", 2}}));

    f.button->events.clear();
    Fixture::Push(PointerPhase::Up, 2, kOnButton + Vec2(20, 0));
    f.Frame();
    EXPECT_EQ(f.button->events, (std::vector<Received>{{"up", 2}, {"click", 2, 1}}));

    f.button->events.clear();
    Fixture::Push(PointerPhase::Move, 1, kOnButton + Vec2(5, 5));
    f.Frame();
    EXPECT_TRUE(f.button->events.empty());  // the other finger is still down, unaffected
    Fixture::Push(PointerPhase::Up, 1, kOnButton + Vec2(5, 5));
    f.Frame();
    EXPECT_EQ(f.button->events, (std::vector<Received>{{"up", 1}, {"click", 1, 1}}));
    EXPECT_TRUE(f.background->events.empty());
}

// Both presses come in the same frame and part ways by what lies under them: pointer 1 is over no
// graphic, so the background takes it.
TEST(MultiPointerInputModule, FullScreenHandlerCatchesPressesOffTheUi) {
    Fixture f;
    Fixture::Push(PointerPhase::Down, 1, kOffButton);
    Fixture::Push(PointerPhase::Down, 2, kOnButton);
    f.Frame();
    EXPECT_EQ(f.background->events, (std::vector<Received>{{"down", 1}}));
    EXPECT_EQ(f.button->events, (std::vector<Received>{{"down", 2}}));
    // The handler follows both pointers, whichever object took them.
    EXPECT_EQ(f.handler->GetPointers().size(), 2u);
    ASSERT_NE(f.handler->GetPointer(1), nullptr);
    // The pushed y runs down from the top, so it is turned over: 1920 - 200 = 1720.
    EXPECT_EQ(f.handler->GetPointer(1)->ScreenPosition, Vec2(100, 1720));  // bottom-left origin
}

TEST(MultiPointerInputModule, ClickCountRisesForQuickMouseClicks) {
    struct Case {
        double gap;
        int secondCount;
    };
    for (Case c : {Case{0.25, 2}, Case{0.35, 1}}) {
        // A new scene for each gap, so the clicks of one case cannot count towards the next.
        Fixture f;
        Fixture::Push(PointerPhase::Down, 0, kOnButton);
        f.Frame();
        Fixture::Push(PointerPhase::Up, 0, kOnButton);
        f.Frame(0.05);
        Fixture::Push(PointerPhase::Down, 0, kOnButton);
        f.Frame(c.gap - 0.05);  // the second press lands `gap` seconds after the first
        Fixture::Push(PointerPhase::Up, 0, kOnButton);
        f.Frame();
        // Two rounds of down, up, click put the clicks at index 2 and 5. The assertion stops the
        // test before those are read from a shorter list.
        ASSERT_EQ(f.button->events.size(), 6u) << c.gap;
        // The mouse is pushed as pointer 0 but reaches handlers under the module's id for the left
        // button.
        EXPECT_EQ(f.button->events[2], (Received{"click", PointerInputModule::kMouseLeftId, 1}));
        EXPECT_EQ(f.button->events[5], (Received{"click", PointerInputModule::kMouseLeftId, c.secondCount}))
            << c.gap;
    }
}

// The mouse presses right on the button, so an empty list shows that it is held back and not that
// it missed.
TEST(MultiPointerInputModule, MouseWaitsWhileATouchIsDown) {
    Fixture f;
    Fixture::Push(PointerPhase::Down, 1, kOffButton);
    Fixture::Push(PointerPhase::Down, 0, kOnButton);
    f.Frame();
    EXPECT_TRUE(f.button->events.empty());
    EXPECT_EQ(f.module->GetCurrentFocusedNode(), nullptr);

    Fixture::Push(PointerPhase::Up, 1, kOffButton);
    f.Frame();  // the lifted touch still counts in its last frame
    EXPECT_TRUE(f.button->events.empty());
    f.Frame();  // no touch: the mouse, still down, now hovers the button
    EXPECT_EQ(f.module->GetCurrentFocusedNode(), f.button->node());
}

namespace {
/// A draggable, scrollable panel that notes each event with the button it came with.
struct Panel final : Component,
                     IPointerDownHandler,
                     IPointerUpHandler,
                     IBeginDragHandler,
                     IDragHandler,
                     IEndDragHandler,
                     IScrollHandler {
    std::vector<std::string> events;
    Vec2 scrolled{0.0f};
    static std::string Of(const PointerEventData& e) {
        constexpr const char* names[] = {"left", "right", "middle"};
        // The enum value is the index, so the names must stay in the enum's order and the value
        // must be 0 to 2.
        return names[static_cast<int>(e.button)];
    }
    void OnPointerDown(PointerEventData& e) override { events.push_back("down " + Of(e)); }
    void OnPointerUp(PointerEventData& e) override { events.push_back("up " + Of(e)); }
    void OnBeginDrag(PointerEventData& e) override { events.push_back("begin drag " + Of(e)); }
    // Logs nothing, so the expected lists hold one begin and one end however many moves come
    // between.
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData& e) override { events.push_back("end drag " + Of(e)); }
    void OnScroll(PointerEventData& e) override {
        events.push_back("scroll");
        // Adds up instead of keeping the latest, so a scroll delivered twice would show as a wrong
        // sum.
        scrolled += e.scrollDelta;
    }
};

// The panel shares the button's node with its Recorder, and one frame runs with it in place before
// any input is pushed.
Panel* AddPanel(Fixture& f) {
    Panel* panel = f.button->node()->AddComponent<Panel>();
    f.Frame();
    return panel;
}

void PushMouse(PointerPhase phase, Vec2 at, PointerButton button) {
    PointerInput::Push({.phase = phase, .pointerId = 0, .position = at, .button = button});
}
}  // namespace

TEST(MultiPointerInputModule, RightAndMiddleButtonsAndTheWheelReachTheUi) {
    Fixture f;
    Panel* panel = AddPanel(f);
    PushMouse(PointerPhase::Down, kOnButton, PointerButton::Right);
    f.Frame();
    PushMouse(PointerPhase::Up, kOnButton, PointerButton::Right);
    // One button goes up and another goes down in the same frame; both must arrive, in the order
    // pushed.
    PushMouse(PointerPhase::Down, kOnButton, PointerButton::Middle);
    f.Frame();
    PushMouse(PointerPhase::Up, kOnButton, PointerButton::Middle);
    PointerInput::PushScroll(Vec2(0, 2));
    f.Frame();
    EXPECT_EQ(panel->events,
              (std::vector<std::string>{"down right", "up right", "down middle", "up middle", "scroll"}));
    EXPECT_EQ(panel->scrolled, Vec2(0, 2));
    EXPECT_FALSE(PointerInput::AnyDown()) << "only the left button makes the pointer active";
    ASSERT_NE(f.module->InputPointerEvent(), nullptr);
    EXPECT_EQ(f.module->InputPointerEvent()->button, InputButton::Middle) << "the last press or release";

    f.Frame();
    EXPECT_EQ(panel->events.size(), 5u) << "a scroll lasts one frame";
}

TEST(MultiPointerInputModule, WithoutFocusADragEndsAndInputIsIgnored) {
    Fixture f;
    Panel* panel = AddPanel(f);
    PushMouse(PointerPhase::Down, kOnButton, PointerButton::Left);
    f.Frame();
    // 40 px is enough to start the drag and still leaves the pointer on the panel.
    PushMouse(PointerPhase::Move, kOnButton + Vec2(40, 0), PointerButton::Left);
    f.Frame();
    ASSERT_EQ(panel->events, (std::vector<std::string>{"down left", "begin drag left"}));

    // No release is pushed. Losing focus has to end the press and the drag by itself, up first and
    // then end drag, or the panel would be left in mid-drag.
    ApplicationFocus::Set(false);
    f.Frame();
    EXPECT_EQ(panel->events,
              (std::vector<std::string>{"down left", "begin drag left", "up left", "end drag left"}));
    EXPECT_EQ(f.module->InputPointerEvent(), nullptr) << "forgotten";
    // Has to be dropped instead of waiting in the queue, or it would show up as a down once focus
    // returns.
    PushMouse(PointerPhase::Down, kOnButton, PointerButton::Right);
    f.Frame();
    EXPECT_EQ(panel->events.size(), 4u) << "nothing reaches the UI without focus";

    ApplicationFocus::Set(true);
    // Neither release has a press left to end: the right one was ignored, and the left one was
    // closed when focus went.
    PushMouse(PointerPhase::Up, kOnButton, PointerButton::Right);
    PushMouse(PointerPhase::Up, kOnButton, PointerButton::Left);
    f.Frame();
    f.Frame();
    EXPECT_EQ(panel->events.size(), 4u) << "releases of presses made without focus send nothing";
}
