/*
 * Turns template JSON into a flat node list, parents before children, and checks it in two passes.
 * The first builds nodes, copies nested templates in, and moves each component's JSON into a layer
 * noted in a pending list. The second runs when the first found no problem and reads the pending
 * layers into throwaway components; it has to wait because a reference may name a node that comes
 * later in the file. Problems are collected in the caller's error list, and a non-empty list at
 * the end means no result.
 */
#include "engine/core/template_parser.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/json_field_reader.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/template_field_reader.h"

namespace {
using Json = nlohmann::json;

// The root has depth 0 and depth 128 still passes. This bounds the recursion of BuildNode; the
// depth inside a nested template is not added.
constexpr int kMaxDepth = 128;      // node nesting inside one file
constexpr size_t kMaxNesting = 32;  // templates inside templates
// Further problems are dropped, but the list is then non-empty, so the parse fails all the same.
constexpr size_t kMaxErrors = 50;

constexpr const char* kNodeKeys[] = {"name",   "position",   "rotation", "scale",    "layer",    "tag",
                                     "active", "components", "children", "template", "overrides"};
// The keys ReadProperty handles, allowed on a node and in an override alike. A name added here
// needs a branch there, or its value is silently ignored.
constexpr const char* kPropertyKeys[] = {"name", "position", "rotation", "scale", "layer", "tag", "active"};

template <size_t N>
bool OneOf(const std::string& key, const char* const (&keys)[N]) {
    return std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; }) !=
           std::end(keys);
}

std::string Member(const std::string& path, std::string_view key) {
    std::string p = path;
    JsonFieldReader::AppendKey(p, key);
    return p;
}

std::string Element(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// "ui/menu.v2.json" gives "menu.v2": just the last extension goes. A name whose single dot comes
// first, such as ".json", is kept whole so that the result is not empty.
std::string FileStem(const std::string& file) {
    size_t slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Holds references to the caller's file name, data and error list, so all three must outlive it.
// One object serves one Run.
class Parser {
public:
    Parser(const std::string& file, TemplateData& data, std::vector<std::string>& errors)
        : file_(file), data_(data), errors_(errors) {}

    // The error list has to be empty on entry: an entry already in it would skip the field check
    // and make the result false.
    bool Run(const std::string& text) {
        Json document;
        try {
            document = Json::parse(text);
        } catch (const Json::exception& e) {
            Error("$", "expected valid JSON, " + JsonFieldReader::DescribeError(e));
            return false;
        }
        if (!document.is_object()) {
            Error("$", "expected a node object, found " + JsonFieldReader::Describe(document));
            return false;
        }
        data_.file = file_;
        BuildNode(document, -1, "$", 0);
        // A root without a name takes the file's, but one that nests a template keeps the name
        // copied from there. The list is empty here when that template could not be loaded.
        if (!data_.nodes.empty() && !document.contains("name") && !document.contains("template"))
            data_.nodes[0].name = FileStem(file_);
        // References are resolved by node path, so a tree with failed nodes would add misleading
        // errors about paths that are correct.
        if (errors_.empty()) CheckFields();
        return errors_.empty();
    }

private:
    void Error(const std::string& path, const std::string& expected) {
        if (errors_.size() < kMaxErrors) errors_.push_back(fmt::format("{}: {}: {}", file_, path, expected));
    }
    void AddMessage(const std::string& message) {
        if (errors_.size() < kMaxErrors) errors_.push_back(fmt::format("{}: {}", file_, message));
    }

    // Structure ------------------------------------------------------------------------------------

    void BuildNode(Json& j, int parent, const std::string& path, int depth) {
        if (!j.is_object()) {
            Error(path, "expected a node object, found " + JsonFieldReader::Describe(j));
            return;
        }
        if (depth > kMaxDepth) {
            Error(path, fmt::format("expected at most {} levels of children", kMaxDepth));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!OneOf(it.key(), kNodeKeys))
                Error(Member(path, it.key()),
                      "unknown key; expected one of name, position, rotation, scale, layer, "
                      "tag, active, components, children, template, overrides");

        // Taken before anything is appended, so it is the index of the new node, or of the nested
        // root, which CopyNested appends first. Nodes are addressed by index because the recursion
        // below grows the vector and can move its elements.
        int index = static_cast<int>(data_.nodes.size());
        const TemplateData* nested = nullptr;
        std::shared_ptr<const Template> nestedTemplate;
        if (auto t = j.find("template"); t != j.end()) {
            nestedTemplate = LoadNested(*t, Member(path, "template"));
            if (!nestedTemplate) return;
            nested = &nestedTemplate->Data();
            CopyNested(*nested, parent);
        } else {
            data_.nodes.emplace_back().parent = parent;
        }
        // CopyNested sets the nested root's parent but leaves the parent's child list alone, so
        // both cases are linked here. A failed template returns earlier, which keeps indices
        // without a node out of the list.
        if (parent >= 0) data_.nodes[parent].children.push_back(index);

        // Keys beside "template" overwrite the values copied from the nested root. Overrides come
        // after, so one whose path is "." wins over the same key here.
        ReadProperties(j, index, path);
        if (auto o = j.find("overrides"); o != j.end()) {
            if (nested)
                ReadOverrides(*o, index, *nested, Member(path, "overrides"));
            else
                Error(Member(path, "overrides"), "expected \"overrides\" only beside a \"template\"");
        }
        // Read after the overrides, which therefore see the nested root's own components and not
        // the ones this file adds to it.
        if (auto c = j.find("components"); c != j.end())
            ReadComponents(*c, index, Member(path, "components"));
        if (auto c = j.find("children"); c != j.end()) {
            std::string childrenPath = Member(path, "children");
            if (!c->is_array()) {
                Error(childrenPath, "expected an array of nodes, found " + JsonFieldReader::Describe(*c));
                return;
            }
            for (size_t i = 0; i < c->size(); ++i)
                BuildNode((*c)[i], index, Element(childrenPath, i), depth + 1);
        }
    }

    std::shared_ptr<const Template> LoadNested(const Json& value, const std::string& path) {
        if (!value.is_string()) {
            Error(path,
                  "expected the resource path of a template, found " + JsonFieldReader::Describe(value));
            return nullptr;
        }
        const std::string& resource = value.get_ref<const std::string&>();
        auto& loading = TemplatesBeingLoaded();
        // Must come before the load, which would otherwise go round in circles: while A loads B, a
        // "template" of A inside B is found in the list and refused. The match is on the exact
        // path text.
        if (std::find(loading.begin(), loading.end(), resource) != loading.end()) {
            Error(path,
                  fmt::format("expected a template that does not contain itself; \"{}\" does", resource));
            return nullptr;
        }
        if (loading.size() >= kMaxNesting) {
            Error(path, fmt::format("expected templates nested at most {} deep", kMaxNesting));
            return nullptr;
        }
        if (!Resources::Exists<Template>(resource)) {
            Error(path,
                  fmt::format("expected the resource path of a template; \"{}\" does not exist", resource));
            return nullptr;
        }
        auto nested = Resources::Load<Template>(resource);
        if (!nested)
            Error(path,
                  fmt::format("expected a template that loads; \"{}\" has errors (logged above)", resource));
        return nested;
    }

    /// Appends the nested template's nodes; its root becomes a child of `parent`.
    void CopyNested(const TemplateData& nested, int parent) {
        // Indices in the source count from its own root, so they shift by the nodes already
        // present. With 5 nodes here, a source node with parent 0 and child 2 gets parent 5 and
        // child 7.
        int offset = static_cast<int>(data_.nodes.size());
        for (const TemplateNode& source : nested.nodes) {
            TemplateNode& n = data_.nodes.emplace_back(source);
            n.parent = n.parent >= 0 ? n.parent + offset : parent;
            for (int& c : n.children) c += offset;
            for (auto& component : n.components)
                for (auto& layer : component.layers)
                    for (auto& ref : layer.refs)
                        if (ref.node >= 0) ref.node += offset;
        }
    }

    void ReadProperties(const Json& j, int index, const std::string& path) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (OneOf(it.key(), kPropertyKeys))
                ReadProperty(it.key(), it.value(), index, Member(path, it.key()));
    }

    void ReadProperty(const std::string& key, const Json& v, int index, const std::string& path) {
        TemplateNode& node = data_.nodes[index];
        auto found = [&] { return ", found " + JsonFieldReader::Describe(v); };
        if (key == "name" || key == "tag") {
            if (!v.is_string()) return Error(path, "expected a string" + found());
            (key == "name" ? node.name : node.tag) = v.get<std::string>();
        } else if (key == "position" || key == "scale") {
            Vec3& target = key == "position" ? node.position : node.scale;
            // Fills three floats starting at x, which relies on y and z following it in memory.
            if (!JsonFieldReader::ReadFloats(v, &target.x, 3)) Error(path, "expected [x, y, z]" + found());
        } else if (key == "rotation") {
            Vec3 euler;
            if (!JsonFieldReader::ReadFloats(v, &euler.x, 3))
                return Error(path, "expected Euler angles in degrees [x, y, z]" + found());
            node.rotation = Math::Euler(euler);
        } else if (key == "active") {
            if (!v.is_boolean()) return Error(path, "expected true or false" + found());
            node.active = v.get<bool>();
        } else if (key == "layer") {
            // A name resolves to its number, with a negative result for an unknown one; a number
            // has to lie in 0 to 31. The node is written after one of these succeeds.
            int64_t layer = -1;
            if (v.is_string()) {
                layer = Layers::NameToLayer(v.get_ref<const std::string&>());
                if (layer < 0)
                    return Error(
                        path,
                        fmt::format("expected a layer number 0-31 or a layer name; \"{}\" is not a layer",
                                    v.get_ref<const std::string&>()));
            } else if (!JsonFieldReader::ReadInt(v, 0, 31, layer)) {
                return Error(path, "expected a layer number 0-31 or a layer name" + found());
            }
            node.layer = static_cast<int>(layer);
        }
    }

    void ReadComponents(Json& list, int index, const std::string& path) {
        if (!list.is_array())
            return Error(path, "expected an array of components, found " + JsonFieldReader::Describe(list));
        const ComponentRegistry& registry = ComponentRegistry::Get();
        for (size_t i = 0; i < list.size(); ++i) {
            Json& c = list[i];
            std::string cpath = Element(path, i);
            if (!c.is_object()) {
                Error(cpath,
                      "expected a component object {\"type\": ...}, found " + JsonFieldReader::Describe(c));
                continue;
            }
            auto type = c.find("type");
            if (type == c.end() || !type->is_string()) {
                Error(Member(cpath, "type"), "expected the component's type name");
                continue;
            }
            const ComponentType* t = registry.Find(type->get_ref<const std::string&>());
            if (!t) {
                Error(Member(cpath, "type"),
                      fmt::format("expected a registered component type; \"{}\" is not one",
                                  type->get_ref<const std::string&>()));
                continue;
            }
            TemplateComponent component;
            component.type = t;
            if (auto e = c.find("enabled"); e != c.end()) {
                if (e->is_boolean())
                    component.enabled = e->get<bool>();
                else
                    Error(Member(cpath, "enabled"),
                          "expected true or false, found " + JsonFieldReader::Describe(*e));
            }
            // The document is thrown away after parsing: its component objects move into the template.
            component.layers.emplace_back().fields = std::make_shared<const Json>(std::move(c));
            // `c` and `type` must not be read from here on, as the object they refer to has just
            // been moved away.
            auto& components = data_.nodes[index].components;
            components.push_back(std::move(component));
            // Indices, not pointers, as both vectors can still grow. Layer 0 is the component's
            // own object, and the final flag tells the reader that "type" and "enabled" in it are
            // not fields.
            pending_.push_back({index, static_cast<int>(components.size()) - 1, 0, cpath, true});
        }
    }

    void ReadOverrides(Json& overrides, int nestedRoot, const TemplateData& nested, const std::string& path) {
        if (!overrides.is_object())
            return Error(path,
                         "expected an object of node paths, found " + JsonFieldReader::Describe(overrides));
        const ComponentRegistry& registry = ComponentRegistry::Get();
        // Keys name nodes as the nested template has them, before any of these renames apply.
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            std::string opath = Member(path, it.key());
            int local = nested.Resolve(0, it.key());
            if (local < 0) {
                Error(opath, fmt::format("expected a node path inside \"{}\"; \"{}\" is not in it",
                                         nested.file, it.key()));
                continue;
            }
            if (!it->is_object()) {
                Error(opath, "expected an object of overrides, found " + JsonFieldReader::Describe(*it));
                continue;
            }
            // CopyNested keeps the order of the nodes, so local node 2 under a nested root at 5 is
            // node 7.
            int target = nestedRoot + local;
            for (auto o = it->begin(); o != it->end(); ++o) {
                std::string kpath = Member(opath, o.key());
                if (OneOf(o.key(), kPropertyKeys)) {
                    ReadProperty(o.key(), o.value(), target, kpath);
                    continue;
                }
                const ComponentType* type = registry.Find(o.key());
                if (!type) {
                    Error(kpath,
                          "unknown key; expected active, name, layer, tag, position, rotation, scale or a "
                          "component type of the node");
                    continue;
                }
                auto& components = data_.nodes[target].components;
                // The first component of exactly this type is taken, and failing that the first
                // one the registry counts as this type, so a base type's name can reach a derived
                // component. An exact match wins even when a derived component stands earlier.
                auto c = std::find_if(components.begin(), components.end(),
                                      [&](const TemplateComponent& tc) { return tc.type == type; });
                if (c == components.end())
                    c = std::find_if(components.begin(), components.end(), [&](const TemplateComponent& tc) {
                        return registry.Is(*tc.type, o.key());
                    });
                if (c == components.end()) {
                    std::string list;
                    for (const auto& tc : components) list += (list.empty() ? "" : ", ") + tc.type->name;
                    Error(kpath, fmt::format("expected a component of the node; \"{}\" has {}",
                                             data_.nodes[target].name, list.empty() ? "none" : list));
                    continue;
                }
                if (!o->is_object()) {
                    Error(kpath,
                          "expected an object of field values, found " + JsonFieldReader::Describe(*o));
                    continue;
                }
                // An override becomes a further layer instead of changing the ones below, whose
                // JSON is shared with the nested template. A component that arrives with layers 0
                // and 1 gets this one as layer 2.
                c->layers.emplace_back().fields = std::make_shared<const Json>(std::move(*o));
                pending_.push_back({target, static_cast<int>(c - components.begin()),
                                    static_cast<int>(c->layers.size()) - 1, kpath, false});
            }
        }
    }

    // Fields ---------------------------------------------------------------------------------------

    const Component* Prototype(const ComponentType& type) {
        // One instance per type, made on first request and owned by the parser, so the pointer
        // stays valid while fields are checked. A type whose creation throws gives null and is
        // tried again next time.
        auto& slot = prototypes_[&type];
        if (!slot) {
            try {
                slot = type.create();
            } catch (const std::exception&) {
                return nullptr;
            }
        }
        return slot.get();
    }

    /// Reads every field layer this file wrote into a throwaway component, checking values and
    /// resolving references against the finished tree.
    void CheckFields() {
        TemplateFieldReader::PrototypeFn prototype = [this](const ComponentType& t) { return Prototype(t); };
        // Layers copied from nested templates are absent from this list, as they were checked when
        // their own file was parsed.
        for (const Pending& p : pending_) {
            TemplateComponent& component = data_.nodes[p.node].components[p.component];
            TemplateFieldLayer& layer = component.layers[p.layer];
            try {
                // A new component per layer, so an override is read over default values and not on
                // top of the layers below it.
                std::unique_ptr<Component> probe = component.type->create();
                TemplateFieldReader reader(data_, prototype, layer, component.type->name);
                reader.Read(*probe, *layer.fields, p.path, p.componentObject);
                for (const auto& e : reader.Errors()) AddMessage(e);
            } catch (const std::exception& e) {
                Error(p.path, fmt::format("expected fields that {} can read; reading them failed: {}",
                                          component.type->name, e.what()));
            }
        }
    }

    // Locates one layer by its indices in the tree; `path` is where its JSON stood, for messages.
    struct Pending {
        int node;
        int component;
        int layer;
        std::string path;
        bool componentObject;
    };

    const std::string& file_;
    TemplateData& data_;
    std::vector<std::string>& errors_;
    std::vector<Pending> pending_;
    std::map<const ComponentType*, std::unique_ptr<Component>> prototypes_;
};
}  // namespace

// Walks the path part by part from `scope`, which itself is the result for an empty path. Empty
// parts and "." are skipped, so "a//b/" equals "a/b" and a leading slash does not jump to the
// root. "../Door" goes to the parent and then to its child Door.
int TemplateData::Resolve(int scope, std::string_view path) const {
    if (scope < 0 || scope >= static_cast<int>(nodes.size())) return -1;
    int n = scope;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going above the root fails, as its parent is -1; the check must come before n is
            // used as an index again.
            n = nodes[n].parent;
            if (n < 0) return -1;
            continue;
        }
        int next = -1;
        // Sibling names may repeat; the first in child order is taken.
        for (int c : nodes[n].children)
            if (nodes[c].name == part) {
                next = c;
                break;
            }
        if (next < 0) return -1;
        n = next;
    }
    return n;
}

// One list for the whole program, made on first use and returned by reference so that callers
// share its entries.
std::vector<std::string>& TemplatesBeingLoaded() {
    static std::vector<std::string> loading;
    return loading;
}

std::unique_ptr<TemplateData> ParseTemplateData(const std::string& text, const std::string& file,
                                                std::vector<std::string>& errors) {
    auto data = std::make_unique<TemplateData>();
    Parser parser(file, *data, errors);
    if (!parser.Run(text)) return nullptr;
    return data;
}
