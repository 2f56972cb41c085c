// Cost of the tween runner per frame with 2,000 tweens alive, and the heap allocations it makes
// per frame once warmed up (counted by replacing the global operator new).
//
//   build/<dir>/bench/bench_tween --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace {
std::atomic<size_t> allocations{0};

// Out of line, so g++ does not pair the inlined free with the new-expression it came from.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {
constexpr int kTweens = 2000;
constexpr double kFrame = 1.0 / 60.0;

/// A mix of what the game runs at once: moves, turns, scales, values, shakes, paths, sequences.
void StartMix(World& world, std::vector<float>& values) {
    values.assign(kTweens, 0.0f);
    const Vec3 path[] = {{1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
    for (int i = 0; i < kTweens; ++i) {
        Node* n = world.CreateNode();
        float* v = &values[static_cast<size_t>(i)];
        switch (i % 8) {
            case 0:
                Tween::Move(n, Vec3(1, 2, 3), 1.0f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::LocalRotate(n, Vec3(0, 360, 0), 2.0f, RotateMode::FastBeyond360).SetLoops(-1);
                break;
            case 2:
                Tween::Scale(n, 2.0f, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
                break;
            case 3:
                Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 1.3f)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 4:
                Tween::ShakePosition(n, 0.5f, 0.2f, 20).SetLoops(-1);
                break;
            case 5:
                Tween::Path(n, path, 3.0f, {.type = PathType::CatmullRom, .closed = true, .lookAhead = 0.1f})
                    .SetEase(Ease::Linear)
                    .SetLoops(-1)
                    .SetUpdate(UpdateType::Fixed);
                break;
            case 6: {
                Sequence seq = Sequence::Create();
                seq.Append(Tween::MoveX(n, 1.0f, 0.3f))
                    .AppendInterval(0.1f)
                    .Append(Tween::MoveY(n, 1.0f, 0.3f));
                seq.SetLoops(-1, LoopType::Yoyo);
                break;
            }
            default:
                Tween::LocalMoveZ(n, 4.0f, 0.9f)
                    .SetEase(Ease::OutBounce)
                    .SetLoops(-1)
                    .SetUpdate(UpdateType::Late);
                break;
        }
    }
}

/// The same world without tweens: the baseline of frame cost and of the harness's own allocations.
void BM_EmptyWorldFrame(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens; ++i) world.CreateNode();
    size_t before = allocations.load();
    for (auto _ : state) world.Frame(kFrame);
    double allocated = static_cast<double>(allocations.load() - before);
    state.counters["allocs/frame"] = allocated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyWorldFrame);

void BM_TweensFrame(benchmark::State& state) {
    World world;
    std::vector<float> values;
    StartMix(world, values);
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);  // warm up: every tween has started
    size_t before = allocations.load();
    for (auto _ : state) world.Frame(kFrame);
    // Read before filling the counters: inserting one allocates.
    double allocated = static_cast<double>(allocations.load() - before);
    state.counters["allocs/frame"] = allocated / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(world.System<TweenManager>().ActiveCount());
}
BENCHMARK(BM_TweensFrame);

/// Short tweens that end and are replaced all the time: the pool must recycle without allocating.
void BM_TweenChurnFrame(benchmark::State& state) {
    World world;
    std::vector<Node*> nodes;
    for (int i = 0; i < kTweens; ++i) nodes.push_back(world.CreateNode());
    int next = 0;
    auto startSome = [&] {
        for (int k = 0; k < 100; ++k) {
            Node* n = nodes[static_cast<size_t>(next++ % kTweens)];
            Tween::Move(n, Vec3(1, 0, 0), 0.3f).SetEase(Ease::OutCubic).OnComplete([n] {
                n->SetPosition(Vec3(0.0f));
            });
        }
    };
    for (int i = 0; i < 120; ++i) {
        startSome();
        world.Frame(kFrame);
    }
    size_t before = allocations.load();
    for (auto _ : state) {
        startSome();
        world.Frame(kFrame);
    }
    // Read before filling the counters: inserting one allocates.
    double allocated = static_cast<double>(allocations.load() - before);
    state.counters["allocs/frame"] = allocated / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(world.System<TweenManager>().ActiveCount());
}
BENCHMARK(BM_TweenChurnFrame);
}  // namespace

BENCHMARK_MAIN();
