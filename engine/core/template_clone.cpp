// Template::FromNode: a template of a live tree. Field values are written by a visitor; references
// to objects inside the tree are kept as template indices (so the copy points at its own parts),
// references to anything outside stay as they are.
#include <nlohmann/json.hpp>

#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/core/json_field_writer.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_event.h"
#include "engine/core/template.h"
#include "engine/core/template_data.h"

namespace {
// Maps live objects to their place in the template; a component maps to its node index and its
// index within that node. AddTree fills it completely before the first CloneWriter runs, so
// references to later nodes resolve too.
struct TreeIndex {
    std::unordered_map<const Node*, int> nodes;
    std::unordered_map<const Component*, std::pair<int, int>> components;
};

// Writes one component's fields as JSON and its references and assets into the layer's side lists.
// TemplateFieldReader takes those entries back purely by order, so each visited reference must
// push exactly one entry, even when it is null.
class CloneWriter final : public BasicJsonFieldWriter<nlohmann::json> {
public:
    CloneWriter(const TreeIndex& index, TemplateFieldLayer& layer)
        : BasicJsonFieldWriter(false), index_(index), layer_(layer) {}

    void NodeRef(std::string_view name, Ref<Node>& ref) override {
        // The reader takes an entry from refs only when it finds the key, so the null placeholder
        // has to be written.
        Put(name, nullptr);
        layer_.refs.push_back(RefTo(ref.Get()));
    }
    void ComponentRef(std::string_view name, const ComponentRefSlot& slot) override {
        Put(name, nullptr);
        TemplateRef r;
        // A null component leaves r at its defaults, which read back as null.
        if (Component* c = slot.get(slot.ref)) {
            if (auto it = index_.components.find(c); it != index_.components.end())
                std::tie(r.node, r.component) = it->second;
            else
                r.externalComponent = c;
        }
        layer_.refs.push_back(std::move(r));
    }
    void AssetPath(std::string_view name, AssetRefBase& ref) override {
        Put(name, ref.Path());
        // The reader restores the asset from this pointer, not from the path, so a clone needs no
        // second load.
        layer_.assets.push_back(ref.Untyped());
    }
    void Event(std::string_view name, SceneEvent& event) override {
        size_t count = event.Calls().size();
        BeginArray(name, count);
        for (const SceneEvent::Call& call : event.Calls()) {
            BeginObject({});
            Put("target", nullptr);
            // Gives "Enemy.Kill", or just "SetActive" when the component is empty; SplitMethod
            // undoes this when the copy is built.
            Put("method", call.component.empty() ? call.method : call.component + "." + call.method);
            // An unset argument becomes JSON null, which ToArgument turns back into an unset one.
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                        Put("argument", nullptr);
                    else
                        Put("argument", v);
                },
                call.argument);
            EndObject();
            layer_.refs.push_back(RefTo(call.target.Get()));
        }
        EndArray();
    }

private:
    TemplateRef RefTo(Node* node) const {
        TemplateRef r;
        if (!node) return r;
        if (auto it = index_.nodes.find(node); it != index_.nodes.end())
            r.node = it->second;
        else
            r.externalNode = node;
        return r;
    }

    const TreeIndex& index_;
    TemplateFieldLayer& layer_;
};

// Appends the node, then its subtree, depth first: a root with children A and B, where A has a
// child C, gets the order root 0, A 1, C 2, B 3. Instantiate relies on parents coming first.
void AddTree(const Node& node, int parent, TemplateData& data, TreeIndex& index,
             std::vector<Component*>& live) {
    int self = static_cast<int>(data.nodes.size());
    // This reference holds only until the recursion below grows data.nodes, which may move the
    // elements. Anything after that must go through data.nodes[self].
    TemplateNode& t = data.nodes.emplace_back();
    t.name = node.Name();
    t.position = node.LocalPosition();
    t.rotation = node.LocalRotation();
    t.scale = node.LocalScale();
    t.layer = node.Layer();
    t.tag = node.Tag();
    t.active = node.ActiveSelf();
    t.parent = parent;
    index.nodes[&node] = self;
    if (parent >= 0) data.nodes[parent].children.push_back(self);
    const ComponentRegistry& registry = ComponentRegistry::Get();
    for (const auto& c : node.Components()) {
        const ComponentType* type = registry.Find(*c);
        if (!type) {
            Log::Warning("Instantiate: a component of \"{}\" is not registered and is not copied",
                         node.Name());
            // With no index entry, a reference to the skipped component counts as external and
            // keeps pointing at the original.
            continue;
        }
        auto& components = data.nodes[self].components;
        // The size before the append is the index the new component will get.
        index.components[c.get()] = {self, static_cast<int>(components.size())};
        TemplateComponent& copy = components.emplace_back();
        copy.type = type;
        copy.enabled = c->Enabled();
        live.push_back(c.get());
    }
    for (const auto& child : node.Children()) AddTree(*child, self, data, index, live);
}
}  // namespace

std::shared_ptr<Template> Template::FromNode(const Node& node) {
    auto result = std::make_shared<Template>();
    TemplateData& data = *result->data_;
    data.file = "copy of " + node.Name();
    TreeIndex index;
    std::vector<Component*> live;  // in the order of the template's components
    AddTree(node, -1, data, index, live);
    size_t next = 0;
    for (TemplateNode& t : data.nodes) {
        for (TemplateComponent& c : t.components) {
            TemplateFieldLayer& layer = c.layers.emplace_back();
            CloneWriter writer(index, layer);
            // AddTree pushed to live in the same node and component order as these loops, so next
            // stays in step with c.
            live[next++]->Fields(writer);
            layer.fields = std::make_shared<const nlohmann::json>(std::move(writer.Result()));
        }
    }
    return result;
}
