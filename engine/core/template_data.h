#pragma once
// The parsed form of a template: a flat pre-order list of nodes (index 0 is the root, a node's
// parent comes before it) whose components carry their field values as JSON plus what the
// references in them resolved to when the template was checked.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

class Asset;
class Component;
class Node;
struct ComponentType;
struct ComponentOperation;

/// What one node or component reference resolved to: a node (and component) of the template by
/// index, or (clones only) an object outside the cloned tree.
struct TemplateRef {
    int node = -1;
    int component = -1;  ///< index in the node's components; -1 for a node reference
    Ref<Node> externalNode;
    Ref<Component> externalComponent;
};

/// One set of field values for a component: its own, or an override from an enclosing template.
/// Reading its JSON visits references and assets in a fixed order; `refs` and `assets` hold what
/// each of them resolved to, in that order.
struct TemplateFieldLayer {
    std::shared_ptr<const nlohmann::json> fields;  ///< an object of field values
    std::vector<TemplateRef> refs;
    std::vector<std::shared_ptr<Asset>> assets;
};

struct TemplateComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<TemplateFieldLayer> layers;  ///< applied in order
};

struct TemplateNode {
    std::string name = "Node";
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    int layer = 0;
    std::string tag = "Untagged";
    bool active = true;
    int parent = -1;
    std::vector<int> children;
    std::vector<TemplateComponent> components;
};

struct TemplateData {
    std::string file;  ///< names the source in messages
    std::vector<TemplateNode> nodes;

    /// The node at `path` ('/'-separated names, "." and "" the scope itself, ".." the parent) from
    /// node `scope`; -1 when there is none.
    int Resolve(int scope, std::string_view path) const;
};
