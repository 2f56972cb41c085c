// Cost of morphing a mesh by its blend shapes on the CPU, as a renderer does once per frame while
// its weights move: the level blob (two shapes) and a dense sphere of about 10,000 vertices.
//
//   build/<dir>/bench/bench_blend_shapes
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/resources.h"
#include "engine/render/blend_shapes.h"
#include "engine/render/mesh.h"
#include "engine/render/render_registration.h"

namespace {
// Both loops include their end value, giving 101 x 101 = 10,201 vertices: the seam (s = 0 and s =
// 100) and the poles hold duplicates. Only vertex data is filled in, no triangles.
std::shared_ptr<Mesh> DenseSphere() {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kRings = 100, kSegments = 100;
    for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = Math::Pi * float(r) / kRings, phi = 2 * Math::Pi * float(s) / kSegments;
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh->positions.push_back(n * 0.5f);
            mesh->normals.push_back(n);
        }
    for (const char* name : {"Bulge", "Squash"}) {
        BlendShape shape{name, {}, {}};
        // Deltas run parallel to the vertices, one per normal, so the normals must be complete
        // before this loop.
        for (const Vec3& n : mesh->normals) {
            shape.deltaPositions.push_back(n * 0.2f);
            shape.deltaNormals.push_back(Vec3(0, n.y * 0.1f, 0));
        }
        mesh->blendShapes.push_back(shape);
    }
    return mesh;
}

// The clone is made once, outside the timed loop, and overwritten by each pass; `base` stays
// unchanged. The two weights match meshes with two blend shapes.
void Morph(benchmark::State& state, const Mesh& base) {
    auto out = base.Clone();
    float weights[2] = {0, 0};
    float t = 0;
    for (auto _ : state) {
        t += 1.0f;
        // The weights differ from one pass to the next and sum to 100: t = 1 gives 1 and 99, t =
        // 100 gives 0 and 100.
        weights[0] = std::fmod(t, 100.0f);
        weights[1] = 100.0f - weights[0];
        BlendShapes::Apply(base, weights, *out);
        benchmark::DoNotOptimize(out->positions.data());
    }
    state.counters["vertices"] = double(base.positions.size());
}

void BM_MorphLevelBlob(benchmark::State& state) {
    Resources::SetRoot(FLING_ASSET_DIR);
    RegisterRenderAssetLoaders();
    const auto blob = Resources::Load<Mesh>("Levels/Meshes/Blob");
    if (!blob) {
        // SkipWithError does not leave the function, so the return keeps the null mesh from being
        // dereferenced.
        state.SkipWithError("Levels/Meshes/Blob did not load");
        return;
    }
    Morph(state, *blob);
}
BENCHMARK(BM_MorphLevelBlob);

void BM_MorphDenseSphere(benchmark::State& state) {
    // The temporary pointer lives until the full expression ends, so the mesh outlasts the call.
    Morph(state, *DenseSphere());
}
BENCHMARK(BM_MorphDenseSphere);
}  // namespace

BENCHMARK_MAIN();
