// Feeds arbitrary text to the template parser; whatever parses is instantiated, cloned and run
// for a frame. Nested templates resolve against a small asset folder beside this file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/scene_event.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace {
enum class Mode { Idle, Patrol, Chase };
// A field type with fields of its own, used below both inside a list and on its own.
template <class T>
struct Pair {
    T first{};
    T second{};
    void Fields(FieldVisitor& v) {
        v("first", first);
        v("second", second);
    }
};
}  // namespace
// A specialisation has to sit in a namespace enclosing its primary template, so the unnamed
// namespace is closed before it and opened again after.
template <>
struct EnumNames<Mode> {
    // In the same order as the enumerators.
    static constexpr std::array names{"Idle", "Patrol", "Chase"};
};

namespace {
// Holds scalars, vectors, lists, nested records, references, an asset and an event, so that input
// text can reach many kinds of field reader through one component.
class Probe : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Vec2 size{0.0f};
    Vec3 offset{0.0f};
    Vec4 rect{0.0f};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Mode mode = Mode::Idle;
    std::vector<int32_t> ids;
    std::vector<bool> switches;
    std::vector<Pair<float>> ranges;
    std::vector<Ref<Node>> waypoints;
    Pair<std::string> names;
    Ref<Node> target;
    Ref<Probe> partner;
    AssetRef<TextAsset> note;
    SceneEvent onHit;
    // Left out of Fields, so a template cannot set it and a new Probe starts from 0.
    int hits = 0;

    void Fields(FieldVisitor& v) override {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("speed", speed);
        v("precise", precise);
        v("label", label);
        v("size", size);
        v("offset", offset);
        v("rect", rect);
        v("turn", turn);
        v("tint", tint);
        v("mode", mode);
        v("ids", ids);
        v("switches", switches);
        v("ranges", ranges);
        v("waypoints", waypoints);
        v("names", names);
        v("target", target);
        v("partner", partner);
        v("note", note);
        v("onHit", onHit);
    }
    // The count goes up before the event runs, so whatever the event calls already finds it above
    // 0. A Probe that is hit before its first update does not invoke its own event at all.
    void Update() override {
        // Events may point back at this component; one level of recursion is enough.
        if (hits++ == 0) onHit.Invoke();
    }
    void Hit() { ++hits; }
};

// A second registered type, so a template can mix components.
class Tag : public Component {
public:
    int value = 0;
    void Fields(FieldVisitor& v) override { v("value", value); }
};

// Fills process-wide state, namely the resource root, the loaders and the component registry,
// which later inputs reuse.
bool Setup() {
    Log::SetEcho(false);
    Resources::SetRoot(FLING_FUZZ_ASSETS);
    RegisterCoreAssetLoaders();
    auto& registry = ComponentRegistry::Get();
    registry.Register<Probe>("Probe")
        .Operation("Hit", &Probe::Hit)
        .Operation("Add", [](Probe& p, const EventArgument& a) {
            // An argument of another type gives a null pointer here, and the count stays as it is.
            if (auto* i = std::get_if<int>(&a)) p.count += *i;
        });
    registry.Register<Tag>("Tag");
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser, so Setup runs on the first input and is skipped on the rest.
    static bool ready = Setup();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // Text that does not parse is an ordinary outcome and ends the run without an abort.
    auto t = Template::Parse(text, "fuzz.json", &error);
    if (!t) return 0;
    // Each input gets its own world, so no nodes carry over to the next one.
    World world;
    Node* root = t->Instantiate(world);
    if (!root) return 0;
    // Copies the live node tree, a different path from building it out of the parsed template.
    Instantiate(*root, root);
    world.Frame(1.0 / 60.0);
    world.Destroy(root);
    // Runs a frame with the destroy pending, so that removal is exercised before the world itself
    // goes away.
    world.Frame(1.0 / 60.0);
    return 0;
}
