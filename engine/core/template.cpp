/*
 * Parses templates and builds live node trees from them. Instantiate works in two passes: the
 * first creates all nodes and components, the second fills in field values, since a reference may
 * point to a node later in the list. Cloning a live node takes the same route through a temporary
 * template.
 */
#include "engine/core/template.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <exception>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template_data.h"
#include "engine/core/template_field_reader.h"
#include "engine/core/template_parser.h"
#include "engine/core/world.h"

Template::Template() : data_(std::make_unique<TemplateData>()) {}

Template::~Template() = default;

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& file,
                                          std::string* error) {
    // Errors are collected in a list, so the caller gets them all at once, joined by newlines.
    std::vector<std::string> errors;
    auto data = ParseTemplateData(text, file, errors);
    if (!data) {
        if (error) *error = fmt::format("{}", fmt::join(errors, "\n"));
        return nullptr;
    }
    auto result = std::make_shared<Template>();
    result->data_ = std::move(data);
    return result;
}

Node* Template::Instantiate(World& world, Node* parent) const {
    const auto& nodes = data_->nodes;
    if (nodes.empty()) return nullptr;
    if (parent && &parent->world() != &world) {
        Log::Error("Template {}: the parent \"{}\" lives in another world", data_->file, parent->Name());
        return nullptr;
    }
    // Nothing wakes until every node, component and reference of the tree is in place.
    World::ConstructionScope scope(world);
    // Runs parallel to the template's nodes, so template indices work here too. The null entries
    // let the catch block tell whether the root was created.
    PooledVector<Node*> created(nodes.size(), nullptr);
    try {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TemplateNode& t = nodes[i];
            // Parents come before their children in the list, so created[t.parent] is already set.
            // Only a node without a template parent goes under the caller's parent.
            Node* n = world.CreateNode(t.name, t.parent >= 0 ? created[t.parent] : parent);
            created[i] = n;
            n->SetLocalPose(t.position, t.rotation);
            n->SetLocalScale(t.scale);
            n->SetLayer(t.layer);
            n->SetTag(t.tag);
            for (const TemplateComponent& c : t.components) {
                std::unique_ptr<Component> component = c.type->create();
                component->SetEnabled(c.enabled);
                n->AddComponent(std::move(component), c.type->callbacks);
            }
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            auto components = created[i]->Components();
            for (size_t k = 0; k < nodes[i].components.size(); ++k) {
                // Later layers overwrite earlier ones, which is how an enclosing template's
                // overrides win. Each layer needs its own reader because its refs and assets are
                // consumed from the start.
                for (const TemplateFieldLayer& layer : nodes[i].components[k].layers) {
                    TemplateFieldReader reader(layer, created);
                    reader.Read(*components[k], *layer.fields, "$", true);
                    for (const auto& e : reader.Errors()) Log::Error("{}: {}", data_->file, e);
                }
            }
        }
    } catch (const std::exception& e) {
        Log::Exception(fmt::format("Template {}: instantiation failed: {}", data_->file, e.what()));
        // The other nodes were created beneath the root, so destroying it removes the half-built
        // tree.
        if (created[0]) world.DestroyImmediate(created[0]);
        return nullptr;
    }
    // Still inside the construction scope, so these nodes are inactive before anything wakes.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!nodes[i].active) created[i]->SetActive(false);
    return created[0];
}

Node* Instantiate(World& world, const std::string& path, Node* parent) {
    auto t = Resources::Load<Template>(path);
    if (!t) {
        Log::Error("Instantiate: the template \"{}\" does not load", path);
        return nullptr;
    }
    return t->Instantiate(world, parent);
}

Node* Instantiate(const Node& original, Node* parent) {
    return Template::FromNode(original)->Instantiate(original.world(), parent);
}
