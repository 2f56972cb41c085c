#pragma once
// Templates: node trees stored as JSON under the asset root, parsed and checked once, then
// instantiated any number of times. The format:
//
//   { "name": "Crate", "position": [0, 1, 0], "rotation": [0, 45, 0], "scale": [1, 1, 1],
//     "layer": 0 | "RagDoll", "tag": "Untagged", "active": true,
//     "components": [ { "type": "Rigidbody", "mass": 2 }, ... ],
//     "children": [ { ...node... },
//                   { "template": "Prefabs/GrabPoint", "name": "GrabPoint", "position": [0, 0.5, 0],
//                     "overrides": { "": { "GrabPoint": { "size": 0.2 } }, "Fixer": { "active": false } } } ]
//                     }
//
// References to nodes and components are paths relative to the template root ("." is the root);
// a component reference takes the node's first component of the field's type, or with "path#n" its
// n-th (from 0);
// references to assets are resource paths; scene events are lists of
// { "target": path, "method": "Type.Operation" | "SetActive", "argument": value }.
// A component object may say "enabled": false. A node that names a "template" may also carry
// "components" and "children" (added to the nested root) and "overrides": keys are node paths inside
// the nested template as it is written there; values set "name", "position", "rotation", "scale",
// "layer", "tag", "active" or, under a component type name, fields. References written in this file
// (overrides included) are relative to this file's root. Checking a template builds each component
// once without a node, so constructors and destructors must not reach for their node.
#include <memory>
#include <string>

#include "engine/core/asset.h"

class Node;
class World;
struct TemplateData;

class Template final : public Asset {
public:
    Template();
    ~Template() override;

    /// Parses and checks JSON text; `file` names the source in error messages. On failure returns
    /// null and sets `error` ("Levels/Bad.json: $.children[2].components[0].mass: expected a number").
    static std::shared_ptr<Template> Parse(const std::string& text, const std::string& file,
                                           std::string* error);
    /// A template of a live node tree (references inside the tree follow the copy, others stay).
    static std::shared_ptr<Template> FromNode(const Node& node);

    /// Creates the tree under `parent` (null: a root of `world`) with the template's local placement.
    /// Awake / OnEnable run once the whole tree is wired.
    Node* Instantiate(World& world, Node* parent = nullptr) const;

    const TemplateData& Data() const { return *data_; }

private:
    std::unique_ptr<TemplateData> data_;
};

/// Instantiates a template asset by path; null (and logged) when it does not load.
Node* Instantiate(World& world, const std::string& path, Node* parent = nullptr);
/// Clones a live node (its current state, not its template) under `parent`, keeping local placement.
Node* Instantiate(const Node& original, Node* parent = nullptr);
/// Registers the Template and TextAsset loaders with Resources.
void RegisterCoreAssetLoaders();
