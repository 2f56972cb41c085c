/*
 * Tests how a sequence places tweens, gaps and callbacks on one timeline and plays them as a unit.
 * Frames of a chosen length move the playhead, and the tests compare positions and the order of
 * logged callbacks. Once a tween is inside a sequence, the sequence decides its update type, its
 * loops and its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"

namespace {
struct Clock {
    double now = 0;
    void Run(World& world, int frames, double dt) {
        for (int i = 0; i < frames; ++i) {
            // The time advances before the frame runs, so a callback fired during the frame logs
            // the time at that frame's end.
            now += dt;
            world.Frame(dt);
        }
    }
};
}  // namespace

TEST(Sequence, AppendJoinInsertAndCallbacksFollowTheTimeline) {
    World world;
    Clock clock;
    Node* a = world.CreateNode("a");
    Node* b = world.CreateNode("b");
    float v = 0.0f;
    std::vector<std::pair<std::string, double>> log;
    // The returned callback runs long after mark() has returned, so it holds its own copy of the
    // text. The log and the clock are captured by reference and must outlive the sequence.
    auto mark = [&](std::string what) { return [&, what] { log.emplace_back(what, clock.now); }; };

    Sequence seq = Sequence::Create();
    seq.Append(Tween::MoveX(a, 4.0f, 1.0f).SetEase(Ease::Linear))                               // 0 - 1
        .Join(Tween::Float(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear))    // 0 - 0.5
        .AppendInterval(0.5f)                                                                   // 1 - 1.5
        .Append(Tween::MoveX(b, 10.0f, 0.5f).SetEase(Ease::Linear).OnComplete(mark("b done")))  // 1.5 - 2
        .InsertCallback(0.75f, mark("at 0.75"))
        .AppendCallback(mark("end"))
        .Insert(0.0f, Tween::DelayedCall(0.25f, mark("nested delayed call")));
    seq.OnComplete(mark("sequence done"));
    // 1 + 0.5 + 0.5 = 2. The joined and inserted items lie within that span and the callbacks take
    // no time, so none of them lengthens it.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);

    clock.Run(world, 2, 0.25);
    // At 0.5 s the first move is half done, while the joined value, which started together with
    // it, has already finished.
    EXPECT_NEAR(a->Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(v, 1.0f, 1e-5f);
    clock.Run(world, 3, 0.25);  // 1.25: inside the interval, b not reached yet
    EXPECT_NEAR(a->Position().x, 4.0f, 1e-5f);
    b->SetPosition(Vec3(6, 0, 0));  // b's tween reads its start when the playhead reaches it
    clock.Run(world, 2, 0.25);
    // At 1.75 s the second move is half done: from 6, half way to 10, is 8. A start value read
    // when the sequence was built would give 5.
    EXPECT_NEAR(b->Position().x, 8.0f, 1e-5f);
    clock.Run(world, 2, 0.25);
    EXPECT_NEAR(b->Position().x, 10.0f, 1e-5f);
    EXPECT_FALSE(seq.IsActive());
    using Entry = std::pair<std::string, double>;
    // Entries come in timeline order, not in the order they were added: the delayed call was
    // inserted last and fires first. At 2.0 the nested tween completes first, then the end
    // callback runs, then the sequence completes. The final frame, at 2.25, adds nothing.
    EXPECT_EQ(log, (std::vector<Entry>{{"nested delayed call", 0.25},
                                       {"at 0.75", 0.75},
                                       {"b done", 2.0},
                                       {"end", 2.0},
                                       {"sequence done", 2.0}}));
}

TEST(Sequence, RestartLoopsRewindAndYoyoLoopsPlayBack) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(static_cast<int>(type));
        World world;
        Node* n = world.CreateNode();
        int calls = 0;
        Sequence seq = Sequence::Create();
        seq.Append(Tween::MoveX(n, 4.0f, 1.0f).SetEase(Ease::Linear)).InsertCallback(0.5f, [&] { ++calls; });
        seq.SetLoops(2, type);
        for (int i = 0; i < 5; ++i) world.Frame(0.25);  // 1.25
        // At 1.25 s the second loop is a quarter done: Restart stands at 1 on its way up again,
        // Yoyo at 4 - 1 = 3 on its way back.
        EXPECT_NEAR(n->Position().x, type == LoopType::Restart ? 1.0f : 3.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) world.Frame(0.25);  // 2.0: done
        // Yoyo with an even number of loops finishes where it began.
        EXPECT_NEAR(n->Position().x, type == LoopType::Restart ? 4.0f : 0.0f, 1e-5f);
        EXPECT_EQ(calls, 2);  // once per loop, also on the way back
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST(Sequence, OwnUpdateTypeDrivesItsTweens) {
    World world;
    Node* n = world.CreateNode();
    Sequence seq = Sequence::Create();
    // The nested tween asks for late updates; the sequence decides: physics steps.
    seq.Append(Tween::MoveX(n, 1.0f, 0.2f).SetEase(Ease::Linear).SetUpdate(UpdateType::Late));
    seq.SetUpdate(UpdateType::Fixed);
    world.Frame(0.01);
    // The first 0.01 s does not fill a physics step, so nothing moves. The second frame completes
    // 0.02 s, a tenth of the tween.
    EXPECT_FLOAT_EQ(n->Position().x, 0.0f);
    world.Frame(0.01);
    EXPECT_NEAR(n->Position().x, 0.1f, 1e-5f);
}

TEST(Sequence, KillTakesItsTweensAlongAndCompleteRunsThemToTheEnd) {
    World world;
    Node* n = world.CreateNode();
    std::vector<std::string> log;
    Tween inner = Tween::MoveX(n, 1.0f, 1.0f).OnComplete([&] { log.push_back("inner complete"); });
    inner.OnKill([&] { log.push_back("inner kill"); });
    Sequence seq = Sequence::Create();
    seq.Append(inner).Append(Tween::MoveY(n, 2.0f, 1.0f)).AppendCallback([&] { log.push_back("callback"); });
    world.Frame(0.1);
    inner.Kill();  // refused: it belongs to the sequence
    EXPECT_TRUE(inner.IsActive());
    // Completing jumps every item to its end, including the second move, which had not started
    // yet.
    seq.Complete();
    EXPECT_EQ(n->Position(), Vec3(1, 2, 0));
    // The inner tween is killed only when the whole sequence ends, so its kill is logged after the
    // later callback.
    EXPECT_EQ(log, (std::vector<std::string>{"inner complete", "callback", "inner kill"}));
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(world.System<TweenManager>().ActiveCount(), 0u);

    Sequence silent = Sequence::Create();
    bool called = false;
    silent.Append(Tween::MoveZ(n, 3.0f, 1.0f)).AppendCallback([&] { called = true; });
    // Kill, unlike Complete, leaves values where they are and fires no callback still ahead on the
    // timeline.
    silent.Kill();
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(n->Position().z, 0.0f);
    EXPECT_FALSE(called);
}
