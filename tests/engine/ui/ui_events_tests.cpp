/*
 * Drives an in-memory UI scene with queued pointer events and checks the order in which handlers
 * run. The recording components append "node.event" strings to one shared list, and so do the
 * onClick listeners, so a single comparison covers order across several nodes. A typical test
 * builds graphics, pushes pointer phases, runs a frame to process them and then reads the list.
 * The fixture empties the list before each test, and loops that rebuild a scene empty it again
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "ui_test_scene.h"

namespace {
using Events = std::vector<std::string>;
Events events;

struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler {
    // Holds the count of the latest click and stays 0 until one arrives.
    int clickCount = 0;
    std::string Name() const { return node()->Name(); }
    void OnPointerDown(PointerEventData&) override { events.push_back(Name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back(Name() + ".up"); }
    void OnPointerClick(PointerEventData& e) override {
        clickCount = e.clickCount;
        events.push_back(Name() + ".click");
    }
    void OnPointerEnter(PointerEventData&) override { events.push_back(Name() + ".enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back(Name() + ".exit"); }
};

struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler, IDropHandler {
    std::string Name() const { return node()->Name(); }
    void OnBeginDrag(PointerEventData&) override { events.push_back(Name() + ".beginDrag"); }
    void OnDrag(PointerEventData&) override { events.push_back(Name() + ".drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back(Name() + ".endDrag"); }
    void OnDrop(PointerEventData&) override { events.push_back(Name() + ".drop"); }
};

/// A hit tester that sees every press but never takes the hit.
struct Refuser : Graphic {
    int tests = 0;
    // Counts before refusing, so a test can tell a tester that was asked and declined from one
    // that was never asked.
    bool IsRaycastLocationValid(Vec2, const PointerEventData&) override {
        ++tests;
        return false;
    }
};

class UiEvents : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        events.clear();
    }
    // Recorder goes on before Button, and the expected lists rely on it: one click logs "Ok.click"
    // and then "Ok.onClick". The node is looked up by name under its parent, so the name must be
    // unique there, or the components could land on another node.
    Button* AddButton(const char* name, Rect rect, Node* parent = nullptr) {
        AddGraphic<Image>(name, rect, parent);
        Node* node = parent ? parent->Find(name) : canvasNode->Find(name);
        node->AddComponent<Recorder>();
        auto* button = node->AddComponent<Button>();
        button->onClick.AddListener([node] { events.push_back(node->Name() + ".onClick"); });
        return button;
    }
};
}  // namespace

// The release is 10 px right and 5 px up from the press, about 11 px away, but still inside the
// rect of 100 to 300 by 100 to 180. With no drag handler on the node, that movement does not cost
// the click.
TEST_F(UiEvents, ButtonGetsDownUpClickInOrder) {
    AddButton("Ok", {100, 100, 200, 80});
    Push(PointerPhase::Down, {150, 130});
    world.Frame(kFrame);
    EXPECT_EQ(events, (Events{"Ok.enter", "Ok.down"}));
    Push(PointerPhase::Up, {160, 135});
    world.Frame(kFrame);
    EXPECT_EQ(events, (Events{"Ok.enter", "Ok.down", "Ok.up", "Ok.click", "Ok.onClick"}));
}

// Tap queues both phases before its single frame, so the press must not be lost because the button
// is already up by then.
TEST_F(UiEvents, DownAndUpInOneFrameAreBothDelivered) {
    AddButton("Ok", {100, 100, 200, 80});
    Tap({150, 130});
    EXPECT_EQ(events, (Events{"Ok.enter", "Ok.down", "Ok.up", "Ok.click", "Ok.onClick"}));
}

// The move takes the pointer off the button first, so exit is logged before up. Up still goes to
// the pressed node, while a click also needs the release to be over it.
TEST_F(UiEvents, ReleaseOutsideThePressedButtonIsNoClick) {
    AddButton("Ok", {100, 100, 200, 80});
    Push(PointerPhase::Down, {150, 130});
    Push(PointerPhase::Move, {600, 600});
    Push(PointerPhase::Up, {600, 600});
    world.Frame(kFrame);
    EXPECT_EQ(events, (Events{"Ok.enter", "Ok.down", "Ok.exit", "Ok.up"}));
}

namespace {
struct TopmostCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and get what they need
    // through the arguments.
    void (*arrange)(World& world, Node* under, Node* over);
    const char* expected;
};
class TopmostHit : public UiEvents, public ::testing::WithParamInterface<TopmostCase> {};
// The tap at (300, 300) lies in both buttons: Under spans 100 to 500 and Over 200 to 600 on each
// axis. The first case changes nothing; the others take Over out of play or lift Under above it.
const TopmostCase kTopmostCases[] = {
    {"later sibling draws on top", [](World&, Node*, Node*) {}, "Over.onClick"},
    {"not a raycast target",
     [](World&, Node*, Node* over) { over->GetComponent<Image>()->raycastTarget = false; }, "Under.onClick"},
    {"group lets rays through",
     [](World&, Node*, Node* over) { over->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
     "Under.onClick"},
    {"higher canvas sorting order wins",
     [](World& world, Node* under, Node*) {
         // Over stays on the scene's canvas while Under moves to one with order 5, so canvas order
         // has to count before sibling order. The new canvas gets a raycaster, as the scene's own
         // has.
         Node* top = world.CreateNode("TopCanvas");
         top->AddComponent<Canvas>()->sortingOrder = 5;
         top->AddComponent<GraphicRaycaster>();
         under->SetParent(top, false);
     },
     "Under.onClick"},
    {"inactive node is not hit", [](World&, Node*, Node* over) { over->SetActive(false); }, "Under.onClick"},
};
}  // namespace

TEST_P(TopmostHit, ClickGoesToTheTopmostHit) {
    Node* under = AddButton("Under", {100, 100, 400, 400})->node();
    Node* over = AddButton("Over", {200, 200, 400, 400})->node();
    GetParam().arrange(world, under, over);
    Tap({300, 300});
    Events clicks;
    // Enter, down, up and click are logged too, so just the onClick entries are kept. Comparing
    // with a list of one also fails if both buttons click.
    for (auto& e : events)
        if (e.ends_with(".onClick")) clicks.push_back(e);
    EXPECT_EQ(clicks, (Events{GetParam().expected})) << GetParam().what;
}
INSTANTIATE_TEST_SUITE_P(Cases, TopmostHit, ::testing::ValuesIn(kTopmostCases));

// Watcher is added after Under and covers the same full canvas, so it lies on top, and the click
// gets through only because it refuses the hit.
TEST_F(UiEvents, RefusingHitTesterSeesThePressAndPassesItOn) {
    AddButton("Under", {0, 0, 1080, 1920});
    auto* refuser = AddGraphic<Refuser>("Watcher", {0, 0, 1080, 1920});
    Tap({540, 960});
    EXPECT_GT(refuser->tests, 0);
    EXPECT_EQ(events.back(), "Under.onClick");
}

// Icon starts at (50, 50) inside a panel at (100, 100), so it spans 150 to 250 on the canvas and
// the tap hits it. Panel gets each event once, although two graphics lie under the pointer.
TEST_F(UiEvents, ChildOverItsParentAndUnhandledEventsBubbleUp) {
    Node* panel = AddGraphic<Image>("Panel", {100, 100, 600, 600})->node();
    panel->AddComponent<Recorder>();
    AddGraphic<Image>("Icon", {50, 50, 100, 100}, panel);  // no handlers: the panel takes them
    Tap({200, 200});
    EXPECT_EQ(events, (Events{"Panel.enter", "Panel.down", "Panel.up", "Panel.click"}));
}

// From the first press to the second, the frames add up to 0.01 + (gap - 0.02) + 0.01 = gap
// seconds. With 0.25 the second click counts 2; with 0.35 it is past the 0.3 limit and counts 1
// again.
TEST_F(UiEvents, ClickCountGrowsOnlyWithinTheDoubleClickTime) {
    for (double gap : {0.25, 0.35}) {
        SCOPED_TRACE(gap);
        events.clear();
        Node* node = AddButton("Ok", {100, 100, 200, 200})->node();
        auto* recorder = node->GetComponent<Recorder>();
        Push(PointerPhase::Down, {150, 150});
        world.Frame(0.01);
        Push(PointerPhase::Up, {150, 150});
        world.Frame(0.01);
        world.Frame(gap - 0.02);
        Push(PointerPhase::Down, {150, 150});
        world.Frame(0.01);
        Push(PointerPhase::Up, {150, 150});
        world.Frame(0.01);
        EXPECT_EQ(recorder->clickCount, gap < 0.3 ? 2 : 1);
        // Otherwise the next pass would have two nodes named Ok in the same place, and the lookup
        // by name in AddButton could find the old one.
        world.DestroyImmediate(node);
    }
}

TEST_F(UiEvents, DragStartsPastTheThresholdAndDropsOnTheTarget) {
    Node* source = AddGraphic<Image>("Source", {100, 100, 200, 200})->node();
    source->AddComponent<Recorder>();
    source->AddComponent<DragRecorder>();
    Node* target = AddGraphic<Image>("Target", {600, 100, 200, 200})->node();
    // Target has no Recorder, which is why it logs the drop but no enter.
    target->AddComponent<DragRecorder>();

    Push(PointerPhase::Down, {150, 150});
    Push(PointerPhase::Move, {155, 150});  // 5 px: under the 10 px threshold
    world.Frame(kFrame);
    EXPECT_EQ(events, (Events{"Source.enter", "Source.down"}));

    events.clear();
    // Now 500 px from the press, so the drag starts, and the release falls on Target, which spans
    // 600 to 800. Up comes before drop, endDrag closes the sequence, and Source gets no click.
    Push(PointerPhase::Move, {650, 150});
    Push(PointerPhase::Up, {650, 150});
    world.Frame(kFrame);
    EXPECT_EQ(events, (Events{"Source.exit", "Source.beginDrag", "Source.drag", "Source.up", "Target.drop",
                              "Source.endDrag"}));
}

// The pointer moves 30 px but stays inside Item, which spans 100 to 200 vertically, so the click
// is lost to the drag and not to leaving the button. Item has no drag handler, so List takes the
// drag, and Item gets its up once that drag begins. The release is over Item, yet the drop climbs
// to List.
TEST_F(UiEvents, DraggingTheListUnderAButtonCancelsItsClick) {
    Node* list = AddGraphic<Image>("List", {0, 0, 1080, 1000})->node();
    list->AddComponent<DragRecorder>();
    AddButton("Item", {100, 100, 300, 100}, list);

    Push(PointerPhase::Down, {150, 150});
    Push(PointerPhase::Move, {150, 180});
    Push(PointerPhase::Up, {150, 180});
    world.Frame(kFrame);
    EXPECT_EQ(events, (Events{"Item.enter", "Item.down", "List.beginDrag", "Item.up", "List.drag",
                              "List.drop", "List.endDrag"}));
}

// Both enter and exit run from child to parent. Going from A to B logs nothing for Panel, because
// the pointer stays within it.
TEST_F(UiEvents, HoverSendsExitAndEnterBelowTheCommonParent) {
    Node* panel = AddGraphic<Image>("Panel", {0, 0, 1080, 1000})->node();
    panel->AddComponent<Recorder>();
    AddGraphic<Image>("A", {100, 100, 200, 200}, panel)->node()->AddComponent<Recorder>();
    AddGraphic<Image>("B", {500, 100, 200, 200}, panel)->node()->AddComponent<Recorder>();
    Push(PointerPhase::Move, {150, 150});
    world.Frame(kFrame);
    Push(PointerPhase::Move, {550, 150});
    world.Frame(kFrame);
    // Panel ends at y = 1000, so at 1500 no graphic lies under the pointer and Panel exits too.
    Push(PointerPhase::Move, {540, 1500});
    world.Frame(kFrame);
    EXPECT_EQ(events, (Events{"A.enter", "Panel.enter", "A.exit", "B.enter", "B.exit", "Panel.exit"}));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

// Pointer 2 presses at x = 700, inside Right, which spans 580 to 1080, yet Right logs nothing, not
// even enter. Pointer 1 must still get its click after the other pointer's release.
TEST_F(UiEvents, ASecondPointerIsIgnoredWhileTheFirstIsDown) {
    AddButton("Left", {0, 0, 500, 500});
    AddButton("Right", {580, 0, 500, 500});
    Push(PointerPhase::Down, {100, 100}, 1);
    Push(PointerPhase::Down, {700, 100}, 2);
    Push(PointerPhase::Up, {700, 100}, 2);
    Push(PointerPhase::Up, {100, 100}, 1);
    world.Frame(kFrame);
    EXPECT_EQ(events, (Events{"Left.enter", "Left.down", "Left.up", "Left.click", "Left.onClick"}));
}

TEST_F(UiEvents, NonInteractableButtonsDoNotClick) {
    struct Case {
        const char* what;
        void (*arrange)(Button*);
    };
    const Case cases[] = {
        {"interactable off", [](Button* b) { b->interactable = false; }},
        {"group not interactable",
         [](Button* b) { b->node()->Parent()->AddComponent<CanvasGroup>()->interactable = false; }},
        {"button disabled", [](Button* b) { b->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // One case adds a group to the button's parent. A holder made for each pass keeps that
        // group off the canvas, where it would go on blocking the buttons of later passes.
        Node* holder = AddRect("Holder", {0, 0, 1080, 1920});
        Button* button = AddButton("Ok", {100, 100, 200, 200}, holder);
        c.arrange(button);
        Tap({150, 150});
        // Counts just onClick, since the recorder on the same node may still log events of its
        // own.
        EXPECT_EQ(std::count(events.begin(), events.end(), "Ok.onClick"), 0);
        world.DestroyImmediate(holder);
    }
}

TEST_F(UiEvents, ButtonTintFollowsItsState) {
    Button* button = AddButton("Ok", {100, 100, 200, 200});
    auto* image = button->node()->GetComponent<Image>();
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    button->colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    world.Frame(kFrame);
    EXPECT_EQ(image->TintColor(), Color::White());

    Push(PointerPhase::Down, {150, 150});
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);  // past the 0.1 s fade
    EXPECT_EQ(image->TintColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));

    // The pointer is still held down, so this also shows that the disabled colour wins over the
    // pressed one. The exact comparison needs the fade to have ended, hence ten more frames, about
    // 0.17 s.
    button->interactable = false;
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_EQ(image->TintColor(), Color(0.2f, 0.2f, 0.2f, 0.5f));
}

// The toggle starts on, so the first tap turns it off. Check covers the whole of Sound and lies on
// top of it, so the click has to climb to the toggle on the parent.
TEST_F(UiEvents, ToggleFlipsOnClickAndReportsTheNewValue) {
    Node* node = AddGraphic<Image>("Sound", {100, 100, 200, 200})->node();
    auto* check = AddGraphic<Image>("Check", {0, 0, 200, 200}, node);
    auto* toggle = node->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> values;
    toggle->onValueChanged.Add([&](bool on) { values.push_back(on); });

    Tap({150, 150});
    EXPECT_FALSE(toggle->IsOn());
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_FLOAT_EQ(check->TintColor().a, 0.0f);
    Tap({150, 150});
    EXPECT_TRUE(toggle->IsOn());
    // Changes the value without calling the listener, so the list keeps just the two entries from
    // the taps.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

TEST_F(UiEvents, SelectionMovesWithPressesAndClearsOnEmptySpace) {
    Button* a = AddButton("A", {100, 100, 200, 200});
    Tap({150, 150});
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), a->node());
    // No graphic lies at (900, 1800), and a press on nothing drops the selection instead of
    // keeping the last one.
    Tap({900, 1800});
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), nullptr);
}

// Calls the dispatcher directly, with no canvas, raycast or frame. The search climbs from Leaf,
// which has no handler, past Middle, whose recorder is disabled, to Root, and returns the node
// that handled the event.
TEST_F(UiEvents, ExecuteHierarchyStopsAtTheFirstHandlerAndSkipsDisabledOnes) {
    Node* root = world.CreateNode("Root");
    root->AddComponent<Recorder>();
    Node* middle = world.CreateNode("Middle", root);
    middle->AddComponent<Recorder>()->SetEnabled(false);
    Node* leaf = world.CreateNode("Leaf", middle);
    PointerEventData data(eventSystem);
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf, data, &IPointerDownHandler::OnPointerDown), root);
    EXPECT_EQ(events, (Events{"Root.down"}));
    // Recorder implements no drag interface, so the climb finds nothing and yields null.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IDragHandler>(leaf), nullptr);
}
