// Engine core: the cost of one frame of a large scene, and of building a template instance.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {
/// Counts its angle every frame and, when asked, turns its node (which dirties the subtree's
/// transforms as well).
class Spinner : public Component {
public:
    float degreesPerSecond = 90.0f;
    float angle = 0;
    bool turnNode = false;
    void Update() override {
        angle += degreesPerSecond * Time::DeltaTime();
        if (turnNode) node()->SetLocalRotation(Math::Euler(0, angle, 0));
    }
};

/// Has no per-frame callback: must cost nothing per frame.
class Inert : public Component {
public:
    int value = 0;
};

/// A typical template component: numbers, a vector, a string and references.
class Part : public Component {
public:
    float mass = 1;
    Vec3 offset{0.0f};
    std::string label;
    Ref<Node> anchor;
    Ref<Part> next;
    void Fields(FieldVisitor& v) override {
        v("mass", mass);
        v("offset", offset);
        v("label", label);
        v("anchor", anchor);
        v("next", next);
    }
};

void BM_WorldFrame10kNodes1kUpdates(benchmark::State& state) {
    World world;
    int made = 0;
    // Every tenth node turns; the rest carry a component without callbacks.
    auto equip = [&](Node* n) {
        if (made++ % 10 == 0)
            n->AddComponent<Spinner>()->turnNode = state.range(0) != 0;
        else
            n->AddComponent<Inert>();
    };
    for (int r = 0; r < 100; ++r) {
        Node* root = world.CreateNode("Root");
        equip(root);
        Node* parent = root;
        for (int c = 0; c < 99; ++c) {
            // Chains of ten under each root, so transforms have depth.
            Node* n = world.CreateNode("N", c % 10 == 0 ? root : parent);
            equip(n);
            parent = n;
        }
    }
    world.Frame(1.0 / 60.0);  // Start runs once, outside the measurement
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.counters["nodes"] = made;
    state.counters["updates"] = static_cast<double>(world.FindObjectsOfType<Spinner>().size());
    state.SetLabel(state.range(0) ? "updates turn their nodes" : "updates count only");
}
BENCHMARK(BM_WorldFrame10kNodes1kUpdates)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::string TemplateJson(int nodes) {
    // A root with limbs of ten nodes each; every node has a Part referring to its limb's first
    // node and to the Part of its parent.
    std::string json = R"({"name": "Big", "components": [{"type": "Part", "label": "root"}], "children": [)";
    int count = 1;
    for (int limb = 0; count < nodes; ++limb) {
        std::string limbName = fmt::format("L{}", limb);
        std::string parentPath = ".";
        std::string path = limbName;
        std::string close;
        if (limb) json += ",";
        for (int depth = 0; depth < 10 && count < nodes; ++depth, ++count) {
            std::string name = depth ? fmt::format("B{}", depth) : limbName;
            if (depth) {
                parentPath = path;
                path += "/" + name;
                json += R"(, "children": [)";
                close += "}]";
            }
            json += fmt::format(
                R"({{"name": "{}", "position": [0, 0.1, 0], "components": [{{"type": "Part", "mass": 2, )"
                R"("offset": [0, 1, 0], "label": "{}", "anchor": "{}", "next": "{}"}}])",
                name, name, limbName, parentPath);
        }
        json += close + "}";
    }
    return json + "]}";
}

void RegisterBenchComponents() {
    ComponentRegistry::Get().Register<Part>("Part");
    Log::SetEcho(false);
}

void BM_ParseTemplate300(benchmark::State& state) {
    RegisterBenchComponents();
    std::string json = TemplateJson(300);
    for (auto _ : state) {
        auto t = Template::Parse(json, "Bench.json", nullptr);
        if (!t) state.SkipWithError("the template does not parse");
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ParseTemplate300)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate300(benchmark::State& state) {
    RegisterBenchComponents();
    std::string error;
    auto t = Template::Parse(TemplateJson(300), "Bench.json", &error);
    if (!t) {
        state.SkipWithError(error.c_str());
        return;
    }
    World world;
    size_t nodes = 0;
    for (auto _ : state) {
        Node* n = t->Instantiate(world);
        state.PauseTiming();
        nodes = n->GetComponentsInChildren<Part>().size();
        world.Destroy(n);
        world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_InstantiateTemplate300)->Unit(benchmark::kMicrosecond);

void BM_CloneNode300(benchmark::State& state) {
    RegisterBenchComponents();
    auto t = Template::Parse(TemplateJson(300), "Bench.json", nullptr);
    if (!t) {
        state.SkipWithError("the template does not parse");
        return;
    }
    World world;
    Node* original = t->Instantiate(world);
    for (auto _ : state) {
        Node* copy = Instantiate(*original);
        state.PauseTiming();
        world.Destroy(copy);
        world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneNode300)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
