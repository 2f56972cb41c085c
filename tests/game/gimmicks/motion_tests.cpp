// Tween components on their own and chained by the handlers; the loops and movers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/gimmicks/motion/mandara_mover.h"
#include "game/gimmicks/motion/mover.h"
#include "game/gimmicks/motion/path_mover.h"
#include "game/gimmicks/motion/simple_move_loop.h"
#include "game/gimmicks/motion/simple_path_follow_tween.h"
#include "game/gimmicks/motion/simple_rotation.h"
#include "game/gimmicks/motion/simple_tweens.h"
#include "game/gimmicks/motion/tween_setters.h"
#include "game/gimmicks/motion/tweens_handler.h"
#include "game/player/hand.h"
#include "game/register_game_components.h"
#include "tests/services/log_capture.h"

namespace {
// Runs tweens, handlers and movers in a bare world, one 0.02 s frame at a time, and checks
// positions and finished flags on the way and after the end. A handler plays a list of tween
// components and moves on when the current one reports that it is finished. Components that read
// their fields in Awake are built on an inactive node and switched on once the fields are set.
// Waits run past the nominal durations, so that a frame more or less does not decide a result.
constexpr double kFrame = 0.02;

/// Writes which way it was run into a shared record and finishes at once.
class RecordingTween : public TweenBase {
public:
    void StartTween() override { Run("S"); }
    void ReverseTween() override { Run("R"); }
    // Belongs to the test; it has to be set before the handler first runs the tween, because Run
    // writes through it.
    std::vector<std::string>* record = nullptr;
    int id = 0;

private:
    // Tween 2 leaves "S2" when started and "R2" when reversed, so the record shows both order and
    // direction.
    void Run(const char* way) {
        record->push_back(way + std::to_string(id));
        // Finished within the start call itself, so the handler never has to wait and a few frames
        // cover a whole loop.
        _isBehaviorFinished = true;
    }
};

class Motion : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Adding a half rounds to the nearest frame: 0.3 s gives 15 frames even if the division comes
    // out a hair below 15, where plain truncation would give 14.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    LogCapture log;
    World world;
};

// At each turn the end tween runs twice in a row, once each way: S2 is followed by R2, and R0 by
// S0. Skipping it on the way back would leave the node at the end of its last leg.
TEST_F(Motion, LoopingHandlerPlaysForwardThenReversedFromTheEndTween) {
    Node* n = world.CreateNode("Mover");
    std::vector<std::string> record;
    auto* handler = n->AddComponent<TweensHandler>();
    for (int i = 0; i < 3; ++i) {
        auto* tween = n->AddComponent<RecordingTween>();
        tween->record = &record;
        tween->id = i;
        handler->Tweens.emplace_back(tween);
    }
    handler->isLoop = true;
    Frames(12);
    ASSERT_GE(record.size(), 9u);
    // The loop may have gone further than the pattern in these frames, so only the first nine
    // entries are compared. The ASSERT above makes sure that this cuts the record and does not pad
    // it with empty strings.
    record.resize(9);
    EXPECT_EQ(record, (std::vector<std::string>{"S0", "S1", "S2", "R2", "R1", "R0", "S0", "S1", "S2"}));
}

TEST_F(Motion, HandlerWithoutLoopStopsAtTheEndAndABadIndexIsReported) {
    Node* n = world.CreateNode("Mover");
    std::vector<std::string> record;
    auto* handler = n->AddComponent<TweensHandler>();
    auto* tween = n->AddComponent<RecordingTween>();
    tween->record = &record;
    // The same tween stands in the list twice, so the handler has to count list entries, not
    // components. It runs once for each and then stays idle for the remaining frames.
    handler->Tweens = {tween, tween};
    Frames(6);
    EXPECT_EQ(record, (std::vector<std::string>{"S0", "S0"}));

    Node* bad = world.CreateNode("Bad");
    auto* cup = bad->AddComponent<CupTweensHandler>();
    // The list is empty, so 3 is out of range; the handler must warn about it instead of reading
    // the entry.
    cup->index = 3;
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no tween at index 3"), 1);
}

// Both entries are the same tween. The first run takes its full second, but its finished flag is
// still set when the second run starts, so by 1.1 s the handler has already passed both and its
// index is 2.
TEST_F(Motion, PathFollowRunASecondTimeCountsAsFinishedAtOnce) {
    Node* path = world.CreateNode("Path");
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(4, 0, 4)})
        world.CreateNode("Point", path)->SetPosition(p);
    Node* hidden = world.CreateNode("Hidden", path);
    // Far off the route, so that the walker's positions would be plainly wrong if this marker were
    // counted.
    hidden->SetPosition(Vec3(50, 0, 0));
    hidden->SetActive(false);

    Node* n = world.CreateNode("Walker");
    n->SetActive(false);  // Awake reads the path once the fields are set
    auto* follow = n->AddComponent<SimplePathFollowTween>();
    follow->pathParent = path;
    follow->behaveDuration = 1;
    follow->_ease = Ease::Linear;
    follow->isSetLookAt = false;
    n->SetActive(true);
    ASSERT_EQ(follow->_pathes.size(), 3u) << "inactive markers are not part of the path";

    auto* handler = n->AddComponent<TweensHandler>();
    handler->Tweens = {follow, follow};
    // The path is 4 + 4 = 8 long and the ease is linear, so after half of the one second the
    // walker has covered 4 and is at the corner.
    Seconds(0.5);
    EXPECT_NEAR(n->Position().x, 4, 0.2f) << "half way along the path, at the corner";
    Seconds(0.6);
    EXPECT_EQ(handler->index, 2) << "the second run did not wait for its tween";
    EXPECT_TRUE(follow->isBehaviorFinished());
    // The handler no longer waits, but the second run still moves the node; this gives it time to
    // arrive at the last point.
    Seconds(1.5);
    EXPECT_NEAR(Math::Distance(n->Position(), Vec3(4, 0, 4)), 0, 1e-3f);
}

TEST_F(Motion, SimpleMoveAndRotateGoThereAndReverseBack) {
    Node* n = world.CreateNode("Block");
    n->SetPosition(Vec3(1, 0, 0));
    auto* move = n->AddComponent<SimpleMove>();
    move->isUseDefaultValue = true;
    move->targetVector = Vec3(0, 2, 0);
    move->behaveDuration = 0.2f;
    move->StartTween();
    // Checked right after the start: the flag has to wait for the tween's end, or a handler would
    // rush through its list.
    EXPECT_FALSE(move->isBehaviorFinished());
    // Fifteen frames for a tween of ten leave a margin for the frame in which it starts or ends.
    Seconds(0.3);
    EXPECT_TRUE(move->isBehaviorFinished());
    EXPECT_NEAR(n->Position().y, 2, 1e-4f);
    // Reversing has to clear the finished flag again, because a handler waits on the same flag in
    // both directions.
    move->ReverseTween();
    EXPECT_FALSE(move->isBehaviorFinished());
    Seconds(0.3);
    EXPECT_NEAR(n->Position().y, 0, 1e-4f);

    auto* turn = n->AddComponent<SimpleRotate>();
    turn->targetVector = Vec3(0, 90, 0);
    turn->behaveDuration = 0.2f;
    turn->StartTween();
    Seconds(0.3);
    EXPECT_NEAR(n->LocalEulerAngles().y, 90, 1e-2f);

    auto* shake = n->AddComponent<SimpleShake>();
    // This tween was never started; the kill has to end in a logged error and nothing worse.
    shake->KillTweenBehavior();
    EXPECT_EQ(log.Count(LogLevel::Error, "not supported"), 1);
    world.DestroyImmediate(n);
    Frames(2);  // callbacks of the destroyed tweens never run
}

TEST_F(Motion, HandlerStopsItsNodeWhenTheHandTouchesTheCup) {
    Node* n = world.CreateNode("Cup");
    auto* move = n->AddComponent<SimpleMove>();
    move->targetVector = Vec3(0, 0, 10);
    move->behaveDuration = 1;
    auto* cup = n->AddComponent<CupTweensHandler>();
    cup->Tweens = {move};
    Seconds(0.2);
    // Shows that a tween is running, so that the zero after the hand's touch is a real change.
    EXPECT_EQ(Tween::CountTweensOf(n), 1);
    Collision touch;  // a touch by anything but the hand changes nothing
    Node* stone = world.CreateNode("Stone");
    touch.node = stone;
    cup->OnCollisionEnter(touch);
    EXPECT_FALSE(cup->isKilledTween);

    Node* hand = world.CreateNode("Hand");
    hand->AddComponent<Hand>();
    // The collision names a child of the node that carries Hand, so the handler has to look for
    // the hand further up the hierarchy.
    touch.node = world.CreateNode("Body", hand);
    cup->OnCollisionEnter(touch);
    EXPECT_TRUE(cup->isKilledTween);
    EXPECT_EQ(Tween::CountTweensOf(n), 0);
    const Vec3 stopped = n->Position();
    // As long as the whole move, so a tween that was still alive would have carried the node away
    // by now.
    Seconds(1);
    EXPECT_EQ(n->Position(), stopped);
    EXPECT_FALSE(move->isBehaviorFinished()) << "a killed tween never finishes";
}

// At 0.2 s the first half of that time has gone into the delay of 0.1 s, so the platform is part
// of the way to 2. A second later it would be on its way back or home if it looped.
TEST_F(Motion, MoveLoopWithoutLoopStopsAfterTheFirstLegAndKillRemovesIt) {
    Node* n = world.CreateNode("Platform");
    auto* loop = n->AddComponent<SimpleMoveLoop>();
    loop->loop = false;
    loop->_move = Vec3(2, 0, 0);
    loop->_duration = 0.2f;
    loop->startDelay = 0.1f;
    Seconds(0.2);
    EXPECT_GT(n->Position().x, 0.0f);
    EXPECT_LT(n->Position().x, 2.0f);
    Seconds(1);
    EXPECT_NEAR(n->Position().x, 2, 1e-4f) << "no way back";

    Node* m = world.CreateNode("Looping");
    auto* looping = m->AddComponent<SimpleMoveLoop>();
    looping->_move = Vec3(0, 1, 0);
    looping->_duration = 0.2f;
    bool out = false, back = false;
    // `back` counts only after `out`, since the node starts at zero and would otherwise pass at
    // once. The 40 frames make 0.8 s, against 0.4 s for two legs.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        out = out || m->Position().y > 0.999f;
        back = back || (out && m->Position().y < 0.001f);
    }
    EXPECT_TRUE(back) << "out and back";
    // Kill has to stop the motion and remove the component as well; the removal is looked for a
    // frame later.
    looping->Kill();
    Frames(1);
    EXPECT_EQ(m->GetComponent<SimpleMoveLoop>(), nullptr);
    EXPECT_EQ(Tween::CountTweensOf(m), 0);
}

TEST_F(Motion, SimpleRotationSpinsPastFullTurnsUntilKilled) {
    Node* n = world.CreateNode("Wheel");
    auto* spin = n->AddComponent<SimpleRotation>();
    spin->_rotation = Vec3(0, 0, 360);
    spin->_duration = 1;
    Seconds(1.25);
    // 1.25 s at 360 degrees a second is 450 degrees, a full turn and 90 more. A quarter turn about
    // Z takes the up vector from +Y to -X, so the dot product should be 1.
    EXPECT_NEAR(Math::Dot(n->Up(), Vec3(-1, 0, 0)), 1, 1e-2f) << "a quarter turn into the second loop";
    spin->Kill();
    Frames(1);
    const Quat held = n->LocalRotation();
    Seconds(0.3);
    EXPECT_EQ(n->LocalRotation(), held);
}

// With a delay of 0.5 s the walkers leave one at a time, and the checks at 0.3, 0.8 and 1.3 s each
// fall between two departures. Paths are dealt out by index modulo their number: walkers 0, 1 and
// 2 take paths 0, 1 and 0.
TEST_F(Motion, PathMoverSendsItsTargetsOutOneAfterAnotherRoundThePaths) {
    Node* mover = world.CreateNode("PathMover");
    mover->SetActive(false);  // Awake reads the paths once the fields are set
    std::vector<Node*> parents;
    for (float x : {0.0f, 10.0f}) {
        Node* parent = world.CreateNode("Path", mover);
        for (Vec3 p : {Vec3(x, 0, 0), Vec3(x + 2, 0, 0), Vec3(x + 2, 0, 2)})
            world.CreateNode("Point", parent)->SetPosition(p);
        parents.push_back(parent);
    }
    std::vector<Node*> walkers;
    auto* pm = mover->AddComponent<PathMover>();
    for (int i = 0; i < 3; ++i) {
        Node* w = world.CreateNode("Walker" + std::to_string(i));
        // Starts off every path, so that being placed on a first point can be seen.
        w->SetPosition(Vec3(0, 5, 0));
        pm->targets.emplace_back(w->AddComponent<PathFollowTween>());
        walkers.push_back(w);
    }
    pm->pathParents = {parents[0], parents[1]};
    pm->delayTime = 0.5f;
    pm->moveDuration = 2;
    mover->SetActive(true);
    // Even the walker that will take the second path waits at the start of the first one; it gets
    // its own path when it is sent out.
    for (Node* w : walkers) {
        EXPECT_FALSE(w->ActiveSelf());
        EXPECT_EQ(w->Position(), Vec3(0, 0, 0)) << "waiting on the first point of the first path";
    }
    Seconds(0.3);
    EXPECT_TRUE(walkers[0]->ActiveSelf());
    EXPECT_FALSE(walkers[1]->ActiveSelf());
    Seconds(0.5);
    EXPECT_TRUE(walkers[1]->ActiveSelf());
    EXPECT_FALSE(walkers[2]->ActiveSelf());
    Seconds(0.5);
    EXPECT_TRUE(walkers[2]->ActiveSelf());
    EXPECT_EQ(pm->targets[1]->pathes.front(), Vec3(10, 0, 0)) << "the second target takes the second path";
    EXPECT_EQ(pm->targets[2]->pathes.front(), Vec3(0, 0, 0)) << "and the third wraps round to the first";
    // The second path begins at x = 10, so a walker beyond 9 has really moved over to it and is
    // not still at the origin.
    EXPECT_GE(walkers[1]->Position().x, 9.0f);
}

// Four members spaced 90 degrees apart open to a radius of 2 round the centre, in the plane z = 5.
// Half a second at 90 degrees a second turns them by 45, which moves a member by 2 * 2 *
// sin(22.5°), about 1.53, and so clears the limit of 1.
TEST_F(Motion, MandalaRingOpensTurnsAndCollapsesOntoItsCentre) {
    Node* centre = world.CreateNode("Centre");
    centre->SetPosition(Vec3(0, 3, 5));
    Node* n = world.CreateNode("Mandala");
    n->SetActive(false);
    auto* ring = n->AddComponent<MandaraMover>();
    ring->centerTransform = centre;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        Node* b = world.CreateNode("Member");
        b->SetPosition(Vec3(0, 3, 5));
        b->AddComponent<BoxCollider>()->SetSize(Vec3(0.3f));
        auto* body = b->AddComponent<Rigidbody>();
        // The boxes all start in the same spot; being kinematic, they do not push each other
        // apart.
        body->SetIsKinematic(true);
        ring->_targetRigidbodies.emplace_back(body);
        bodies.push_back(body);
    }
    ring->radius = 2;
    ring->addAngleAmount = 90;
    ring->rotationSpeed = 90;
    ring->moveCenterInterval = 1;
    ring->moveToCenterDuration = 0.2f;
    ring->delayDuration = 0.2f;
    n->SetActive(true);

    Seconds(1.04);
    // The distances below mean something only once the ring has finished opening, so the test
    // stops here if it has not.
    ASSERT_FALSE(ring->isFirstMoving);
    const Vec3 opened = bodies[1]->Position();
    EXPECT_NEAR(Math::Distance(opened, centre->Position()), 2, 0.05f);
    EXPECT_NEAR(opened.z, 5, 1e-4f);
    Seconds(0.5);
    const Vec3 turned = bodies[1]->Position();
    EXPECT_NEAR(Math::Distance(turned, centre->Position()), 2, 0.05f) << "the ring keeps its radius";
    EXPECT_GT(Math::Distance(turned, opened), 1.0f) << "about 45 degrees further round";

    Seconds(0.8);  // the interval has passed and the collapse ran
    // One line for each of the four members. The collapse is read from the log, not from the
    // positions.
    EXPECT_EQ(log.Count(LogLevel::Info, "moved"), 4);
}
}  // namespace

namespace {
// Every axis ends at a size of 2 whatever it was before: 0.5 becomes 2, not 1, and -1 becomes -2.
// Only the sign survives, which keeps a mirrored node mirrored.
TEST_F(Motion, MoverReachesThePointAtTwiceItsSizeKeepingMirroredAxes) {
    Node* point = world.CreateNode("Point");
    point->SetPosition(Vec3(0, 2, 6));
    Node* n = world.CreateNode("Bottle");
    n->SetLocalScale(Vec3(-1, 0.5f, 1));
    n->AddComponent<BoxCollider>();
    auto* body = n->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* mover = n->AddComponent<Mover>();
    mover->duration = 0.4f;
    // Checked before any frame has run, so the body must already be picked up when the component
    // is added, after the Rigidbody.
    EXPECT_EQ(mover->_rb.Get(), body) << "the node's own body by default";
    mover->Move(point);
    Seconds(0.2);
    // Half of the 0.4 s has passed, so the node should be at half of the 6 units.
    EXPECT_NEAR(n->Position().z, 3, 0.2f) << "linear";
    Seconds(0.4);
    EXPECT_NEAR(Math::Distance(n->Position(), point->Position()), 0, 1e-3f);
    // Node and body are compared separately, because the physics keeps a position of its own that
    // has to arrive as well.
    EXPECT_NEAR(Math::Distance(body->Position(), point->Position()), 0, 1e-3f);
    EXPECT_EQ(n->LocalScale(), Vec3(-2, 2, 2));

    mover->Move(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no point given"), 1);
}

// The bird has a body and climbs once: 2 units in 0.4 s put it at about 1 when it is switched off
// after 0.2 s. The wing has no body and goes up and down until it is stopped.
TEST_F(Motion, LiftsRiseWhenSwitchedOnAndStopWhenSwitchedOff) {
    Node* bird = world.CreateNode("Bird");
    bird->AddComponent<BoxCollider>();
    auto* body = bird->AddComponent<Rigidbody>();
    auto* slow = bird->AddComponent<SlowDownTween>();
    slow->_rigidbody = body;
    slow->moveYAmount = 2;
    slow->moveDuration = 0.4f;
    slow->ease = Ease::Linear;
    slow->SetTween();
    EXPECT_TRUE(body->IsKinematic()) << "gravity no longer pulls it down";
    Seconds(0.2);
    slow->UnSetTween();
    const float stopped = bird->Position().y;
    EXPECT_NEAR(stopped, 1, 0.15f);
    Seconds(0.4);
    // Compared exactly: the body is kinematic and its tween is gone, so nothing may move it at
    // all.
    EXPECT_EQ(bird->Position().y, stopped);

    Node* wing = world.CreateNode("Wing");
    auto* flap = wing->AddComponent<WingFlyingTween>();
    flap->moveYAmount = 1;
    flap->moveDuration = 0.2f;
    flap->ease = Ease::Linear;
    flap->SetTween();
    // The low point is tracked only after the top has been reached, since the wing starts at zero.
    // Thirty frames are 0.6 s, enough to go up in 0.2 s and down in another 0.2 s.
    float highest = 0, lowestAfterTop = 1;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, wing->Position().y);
        if (highest > 0.99f) lowestAfterTop = std::min(lowestAfterTop, wing->Position().y);
    }
    EXPECT_GT(highest, 0.99f);
    EXPECT_LT(lowestAfterTop, 0.01f) << "up and down again, endlessly";
    flap->UnSetTween();
    EXPECT_EQ(Tween::CountTweensOf(wing), 0);
}

// Checks loading and references only: no frame is run, so nothing is said about how the components
// behave. Since an unknown field makes the parse fail, as the last lines show, each key in the
// text has to match a field its component declares.
TEST_F(Motion, EveryMotionAndForceComponentLoadsFromATemplate) {
    // Has to come before the parse, which looks the component types up by name.
    RegisterAllComponents(ComponentRegistry::Get());
    const char* text = R"({"name": "Root", "children": [
        {"name": "Path", "children": [{"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [1, 0, 0]}]},
        {"name": "Field", "components": [
            {"type": "PullInFan", "pullDirection": [1, 0, 0], "mainPullForce": 3, "pullToCenterForce": 1,
             "pullToCenterMaxRadius": 2, "pullToCenterMinRadius": 1},
            {"type": "TornadoForceField", "power": 5}, {"type": "WashingMachineInside", "power": 5},
            {"type": "BoxCollider", "isTrigger": true},
            {"type": "ForceFieldRegistrator", "forceField": "Field", "isTriggerExitEnabled": false},
            {"type": "RandomAreaSpawnGimmick", "spawnRadius": 1, "spawnRotation": [0, 90, 0], "spawnInterval": 2},
            {"type": "SingleSpawnGimmick", "deactivateRange": 2}]},
        {"name": "Tweens", "components": [
            {"type": "SimpleMove", "isUseDefaultValue": true, "targetVector": [0, 1, 0], "behaveDuration": 1,
             "delayDuration": 0, "isUseOnStart": false, "_ease": "InOutSine", "loopAmount": 2,
             "_loopType": "Yoyo", "_updateType": "Fixed"},
            {"type": "SimpleRotate", "targetVector": [0, 90, 0]},
            {"type": "SimpleShake", "strength": 0.2, "vibrato": 8, "randomness": 45, "isFade": false},
            {"type": "SimplePathFollowTween", "pathParent": "Path", "_pathType": "CatmullRom",
             "isSetLookAt": false, "lookAtForwardTime": 0.05, "lookAtTargetAxis": [0, 0, 1]},
            {"type": "TweensHandler", "Tweens": ["Tweens#0", "Tweens#1"], "isLoop": true},
            {"type": "CupTweensHandler", "Tweens": ["Tweens#0"]},
            {"type": "PathFollowTween", "_pathes": ["Path/P0", "Path/P1"], "lookAtVector": [0, 0, 1], "moveSpeed": 4},
            {"type": "SlowDownTween", "moveYAmount": 1, "moveDuration": 1, "ease": "OutQuad"},
            {"type": "WingFlyingTween", "moveYAmount": 1, "moveDuration": 1},
            {"type": "EnemyTweener", "tween": "Tweens", "isNotSetOnAwake": true},
            {"type": "PathMover", "pathParents": ["Path"], "targets": ["Tweens"], "delayTime": 1, "moveDuration": 3},
            {"type": "RotateTween", "openDuration": 1, "rotateAmount": 90, "targetAxisVector": [0, 1, 0],
             "isKeepDefaultRotation": true, "delayTime": 0.5},
            {"type": "SimpleMoveLoop", "loop": false, "_move": [1, 0, 0], "_duration": 1, "startDelay": 0,
             "delay1": 0, "delay2": 0, "_ease": "Linear"},
            {"type": "SimpleRotation", "_rotation": [0, 360, 0], "_duration": 2, "delay": 0},
            {"type": "TweenTest", "_transform": "Tweens"},
            {"type": "Mover", "duration": 2},
            {"type": "MandaraMover", "centerTransform": "Path", "rotationSpeed": 10, "radius": 1,
             "moveCenterInterval": 3, "addAngleAmount": 30, "moveToCenterDuration": 1, "delayDuration": 1},
            {"type": "ConeWalkTween", "ConeTransform": "Path/P0", "movePositionList": ["Path/P0", "Path/P1"],
             "moveDuration": 1, "isSetRandom": false, "delayDuration": 1},
            {"type": "ConeBehavior", "coneWalkTween": "Tweens"}]}]})";
    std::string error;
    auto parsed = Template::Parse(text, "Motion.json", &error);
    // Stops the test before the empty result is dereferenced, and prints the parser's own message.
    ASSERT_TRUE(parsed) << error;
    Node* root = parsed->Instantiate(world);
    auto* handler = root->Find("Tweens")->GetComponent<TweensHandler>();
    ASSERT_EQ(handler->Tweens.size(), 2u);
    EXPECT_NE(dynamic_cast<SimpleRotate*>(handler->Tweens[1].Get()), nullptr) << "#1 is the second TweenBase";
    // The template spells the key `_pathes` while the member is `pathes`; two entries show that
    // the one ends up in the other.
    EXPECT_EQ(root->Find("Tweens")->GetComponent<PathFollowTween>()->pathes.size(), 2u);

    // `power` belongs to the whirl fields and not to the fan, so the template is refused, and the
    // message has to name the field at fault.
    EXPECT_FALSE(Template::Parse(R"({"name": "Bad", "components": [{"type": "PullInFan", "power": 1}]})",
                                 "Bad.json", &error));
    EXPECT_NE(error.find("power"), std::string::npos) << error;
}
}  // namespace
