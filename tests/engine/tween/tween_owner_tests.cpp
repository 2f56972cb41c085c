// Tweens die with the component whose code started them, unless told otherwise.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace {
/// Runs `start` in its first Update, as game components start their tweens.
class Starter : public Component {
public:
    // Empty means there is nothing left to start. Update tests this on each frame, and AddStarter
    // may be given a null function on purpose.
    std::function<void(Starter&)> start;
    int touched = 0;

    void Update() override {
        if (!start) return;
        auto once = std::move(start);
        // A moved-from std::function is left in an unspecified state, so only this assignment
        // makes the check above reliable on later frames.
        start = nullptr;
        once(*this);
    }
};

// Nothing has started when this returns. The function runs inside the component's Update, so a
// test needs at least one frame before it checks a tween.
Starter* AddStarter(World& world, std::function<void(Starter&)> start) {
    Starter* s = world.CreateNode("Starter")->AddComponent<Starter>();
    s->start = std::move(start);
    return s;
}

void Frames(World& world, int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
}
}  // namespace

TEST(TweenOwner, WhatAComponentStartedStopsTouchingItOnceItIsDestroyed) {
    World world;
    Node* prop = world.CreateNode("Prop");
    int touchedAfterDeath = 0;
    bool dead = false;
    // Every callback counts what would have been a use of the freed component.
    auto use = [&](Starter&) {
        if (dead) ++touchedAfterDeath;
    };
    Starter* starter = AddStarter(world, [&](Starter& self) {
        Tween::Float(0, 1, 1, [&](float) { use(self); });
        Tween::DelayedCall(0.5f, [&] { use(self); });
        Sequence::Create()
            .AppendInterval(0.3f)
            .AppendCallback([&] { use(self); })
            .Append(Tween::Float(0, 1, 1, [&](float) { use(self); }));
        Tween::Move(prop, Vec3(0, 0, 1), 1).OnComplete([&] { use(self); });
        Tween::Move(prop, Vec3(1, 0, 0), 1);  // touches only the prop: keeps going
    });
    // The pending callbacks are due at 0.3 s and 0.5 s, so after 0.2 s both are still waiting when
    // the node is destroyed.
    Frames(world, 2);
    world.Destroy(starter->node());
    Frames(world, 1);
    // Set one frame after Destroy, so calls made while the destruction takes effect are not
    // counted.
    dead = true;
    // With these, 15 frames or 1.5 s have run. That is past the 1.3 s the sequence would have
    // taken, so a surviving callback would have been counted.
    Frames(world, 12);
    EXPECT_EQ(touchedAfterDeath, 0);
    EXPECT_FLOAT_EQ(prop->Position().x, 1.0f);
    EXPECT_EQ(world.System<TweenManager>().ActiveCount(), 0u);
}

TEST(TweenOwner, RoutinesAndTweenCallbacksPassTheirOwnerOn) {
    World world;
    int ticks = 0;
    Starter* starter = AddStarter(world, [&](Starter& self) {
        // The counter is a parameter, not a capture: the lambda object dies at the end of this
        // statement, while a coroutine keeps its parameters in its own frame.
        self.StartRoutine([](int& count) -> Routine {
            co_yield NextFrame{};
            // Started from a routine, the chain below belongs to the routine's component.
            Tween::DelayedCall(0.1f, [&count] { Tween::Float(0, 1, 5, [&count](float) { ++count; }); });
        }(ticks));
    });
    Frames(world, 5);
    ASSERT_GT(ticks, 0) << "the chained tween runs";
    world.Destroy(starter->node());
    Frames(world, 1);
    const int before = ticks;
    // The float tween lasts 5 s and about one has passed, so a halt in the count can only come
    // from the owner's death.
    Frames(world, 5);
    EXPECT_EQ(ticks, before);
}

TEST(TweenOwner, SetOwnerRebindsOrFreesATween) {
    World world;
    Starter* keeper = AddStarter(world, nullptr);
    int global = 0, kept = 0, rebound = 0;
    Starter* starter = AddStarter(world, [&](Starter&) {
        Tween::Float(0, 1, 2, [&](float) { ++global; }).SetOwner(nullptr);
        Tween::Float(0, 1, 2, [&](float) { ++kept; }).SetOwner(keeper);
    });
    Frames(world, 2);
    // Two starters exist, and only this one dies here. Both tweens run for 2 s, far beyond the 0.5
    // s seen by the checks below.
    world.Destroy(starter->node());
    Frames(world, 1);
    const int globalBefore = global, keptBefore = kept;
    Frames(world, 2);
    EXPECT_GT(global, globalBefore) << "no owner: outlives its starter";
    EXPECT_GT(kept, keptBefore) << "owned by the keeper, which lives";

    // This call is made from the test body and not from a component's Update, so SetOwner is what
    // ties the tween to the keeper.
    Tween bound = Tween::Float(0, 1, 2, [&](float) { ++rebound; }).SetOwner(keeper);
    Frames(world, 1);
    world.Destroy(keeper->node());
    Frames(world, 1);
    const int reboundBefore = rebound;
    Frames(world, 2);
    EXPECT_EQ(rebound, reboundBefore);
    EXPECT_FALSE(bound.IsActive());
}

TEST(TweenOwner, AReusedRecordStartsLikeAFreshOne) {
    // What one frame of a plain tween writes, in a world whose pool never held anything else.
    auto firstValues = [](World& world) {
        float value = 0;
        // The setter holds a reference to a local, and the tween still has 0.6 s left after four
        // frames. Do not run the world again once this lambda has returned.
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            world.Frame(0.1);
            seen.push_back(value);
        }
        return seen;
    };
    World fresh;
    const std::vector<float> expected = firstValues(fresh);

    World used;
    float scratch = 0;
    const AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // Each setting here would change the four sampled values or their timing if it stayed behind
    // in the record.
    Tween::To([&] { return scratch; }, [&](float v) { scratch = v; }, 3.0f, 0.5f)
        .SetEase(curve)
        .SetLoops(-1, LoopType::Incremental)
        .SetRelative()
        .SetSnapping()
        .SetDelay(0.2f)
        .SetUpdate(UpdateType::Late, true)
        .OnComplete([] {})
        .Kill();
    used.Frame(0.1);  // the killed record returns to the pool
    // Exact comparison works because both worlds take identical steps.
    EXPECT_EQ(firstValues(used), expected);
}
