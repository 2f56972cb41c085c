/*
 * Reads a component's fields from template JSON in one of two modes, chosen by the constructor.
 * Checking validates the values, resolves node paths and assets, and records the results in the
 * layer; applying takes those records back and writes them to live objects. Both modes are driven
 * by the same Component::Fields visit and match records by order alone, so a change to what one
 * mode records or consumes needs the same change in the other. Problems found while checking are
 * gathered as error messages with their JSON path.
 */
#include "engine/core/template_field_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "engine/core/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/scene_event.h"

namespace {
// Turns a configured JSON argument into the variant a call stores. Whole numbers that fit an int
// stay int; 2.5, or an integer ReadInt refuses such as 3000000000, becomes a float. A missing or
// null value stays unset, which lets the raiser's value take its place when the event fires.
EventArgument ToArgument(const nlohmann::json* j) {
    if (!j || j->is_null()) return {};
    if (j->is_boolean()) return j->get<bool>();
    int64_t i;
    if (j->is_number_integer() && JsonFieldReader::ReadInt(*j, INT_MIN, INT_MAX, i))
        return static_cast<int>(i);
    if (j->is_number()) return j->get<float>();
    if (j->is_string()) return j->get<std::string>();
    return {};
}

/// "Enemy.Kill" -> {"Enemy", "Kill"}; "SetActive" -> {"", "SetActive"}.
std::pair<std::string_view, std::string_view> SplitMethod(std::string_view method) {
    // Splits at the first dot only. The returned views point into the argument, so its text must
    // outlive them.
    size_t dot = method.find('.');
    if (dot == std::string_view::npos) return {{}, method};
    return {method.substr(0, dot), method.substr(dot + 1)};
}

std::string TypeList(const TemplateNode& node) {
    std::string list;
    for (const auto& c : node.components) list += (list.empty() ? "" : ", ") + c.type->name;
    return list.empty() ? "no components" : list;
}
}  // namespace

// Checking mode. The data, prototype function and layer are kept by address and must outlive the
// reader.
TemplateFieldReader::TemplateFieldReader(const TemplateData& data, const PrototypeFn& prototype,
                                         TemplateFieldLayer& layer, std::string_view typeName)
    : checking_(true), data_(&data), prototype_(&prototype), out_(&layer), typeName_(typeName) {}

// Applying mode. The nodes must be in the template's order, since TemplateRef::node indexes
// straight into them.
TemplateFieldReader::TemplateFieldReader(const TemplateFieldLayer& layer, std::span<Node* const> nodes)
    : checking_(false), in_(&layer), nodes_(nodes) {}

void TemplateFieldReader::Read(Component& component, const nlohmann::json& fields, std::string rootPath,
                               bool componentObject) {
    // Kept so that OnObjectDone can recognise the component's own object among nested ones by its
    // address.
    root_ = &fields;
    componentObject_ = componentObject;
    Begin(fields, std::move(rootPath));
    component.Fields(*this);
    Finish();
}

// Hands out the recorded references one at a time. Past the end it returns null, and the field
// callers then leave their reference unchanged.
const TemplateRef* TemplateFieldReader::NextRef() {
    return nextRef_ < in_->refs.size() ? &in_->refs[nextRef_++] : nullptr;
}

// Resolves a path from node 0, the template root. Both kinds of failure report an error and return
// -1, so callers can still record an entry.
int TemplateFieldReader::CheckNodePath(const nlohmann::json& value, std::string_view what) {
    if (!value.is_string()) {
        Fail(fmt::format("expected {} relative to the template root, or null", what));
        return -1;
    }
    const std::string& path = value.get_ref<const std::string&>();
    int index = data_->Resolve(0, path);
    if (index < 0)
        Fail(fmt::format("expected {} relative to the template root; \"{}\" is not in the template", what,
                         path),
             false);
    return index;
}

void TemplateFieldReader::NodeRef(std::string_view name, Ref<Node>& ref) {
    const nlohmann::json* j = Next(name);
    // A key that is absent keeps the field's current value; an explicit null goes on and clears
    // it.
    if (!j) return;
    if (checking_) {
        // Null and a failed path both record -1, so one entry is added either way.
        out_->refs.emplace_back().node = j->is_null() ? -1 : CheckNodePath(*j, "a node path");
        return;
    }
    // A negative index falls back to externalNode, which only clones fill in; for a null in a
    // parsed template it is empty and the reference is cleared.
    if (const TemplateRef* r = NextRef()) ref.Reset(r->node >= 0 ? nodes_[r->node] : r->externalNode.Get());
}

void TemplateFieldReader::ComponentRef(std::string_view name, const ComponentRefSlot& slot) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    if (checking_) {
        TemplateRef r;
        // "path#n": the n-th (from 0) component of the field's type on that node.
        nlohmann::json path = *j;
        size_t nth = 0;
        if (j->is_string()) {
            const std::string& text = j->get_ref<const std::string&>();
            // Only digits after the last '#' count as an index: "Arm#2" gives path "Arm" and nth
            // 2, while "Arm#" and "Arm#left" are looked up whole as node paths.
            size_t hash = text.rfind('#');
            if (hash != std::string::npos && hash + 1 < text.size() &&
                text.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
                nth = std::stoul(text.substr(hash + 1));
                path = text.substr(0, hash);
            }
        }
        if (!j->is_null()) r.node = CheckNodePath(path, "the path of a node with the component");
        if (r.node >= 0) {
            const TemplateNode& node = data_->nodes[r.node];
            // Prototypes stand in for live components, since whether the field accepts a type is
            // asked of an object. Because of the short circuit, seen counts accepted components
            // only. With types A, B, A, a field of type A and nth 1, index 0 raises seen to 1, B
            // is passed over and index 2 matches. The stored value is that index among all the
            // node's components, not nth.
            for (size_t i = 0, seen = 0; i < node.components.size() && r.component < 0; ++i) {
                const Component* proto = (*prototype_)(*node.components[i].type);
                if (proto && slot.accepts(proto) && seen++ == nth) r.component = static_cast<int>(i);
            }
            if (r.component < 0)
                Fail(fmt::format(
                         "expected the path of a node with a component of the field's type; \"{}\" has {}",
                         j->get_ref<const std::string&>(), TypeList(node)),
                     false);
        }
        out_->refs.push_back(std::move(r));
        return;
    }
    const TemplateRef* r = NextRef();
    if (!r) return;
    Component* c = r->externalComponent.Get();
    if (r->node >= 0 && r->component >= 0) {
        auto components = nodes_[r->node]->Components();
        // A live node with fewer components than the template recorded yields null instead of an
        // access past the end.
        c = static_cast<size_t>(r->component) < components.size() ? components[r->component].get() : nullptr;
    }
    // Runs for null as well, so a reference recorded as empty clears the field.
    slot.assign(slot.ref, c);
}

void TemplateFieldReader::AssetPath(std::string_view name, AssetRefBase& ref) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    if (!checking_) {
        // Uses the asset loaded while checking, so instantiating does not look up the path again.
        ref.SetUntyped(nextAsset_ < in_->assets.size() ? in_->assets[nextAsset_++] : nullptr);
        return;
    }
    std::shared_ptr<Asset> asset;
    // An empty path is treated like null: no asset and no error.
    if (j->is_string() && !j->get_ref<const std::string&>().empty()) {
        const std::string& path = j->get_ref<const std::string&>();
        if (ref.Load(path))
            asset = ref.Untyped();
        else
            Fail(fmt::format("expected the resource path of an existing asset; \"{}\" does not load", path),
                 false);
    } else if (!j->is_null() && !j->is_string()) {
        Fail("expected a resource path or null");
    }
    // Pushed after a failure too, keeping one entry per visited asset field.
    out_->assets.push_back(std::move(asset));
}

// Checks that a call's method exists and that its target can run it, and returns the operation so
// that its argument can be checked next. Null means there is nothing more to check: SetActive, a
// reported error, or a bare operation name whose target is unknown. When the target path already
// failed, target is null and only the type and operation are checked.
const ComponentOperation* TemplateFieldReader::CheckCall(const TemplateNode* target,
                                                         const std::string& method) {
    auto [component, operation] = SplitMethod(method);
    if (component.empty() && operation == "SetActive") return nullptr;
    const ComponentRegistry& registry = ComponentRegistry::Get();
    if (!component.empty()) {
        const ComponentType* type = registry.Find(component);
        const ComponentOperation* op = type ? registry.FindOperation(*type, operation) : nullptr;
        if (!type) {
            Fail(fmt::format(
                     "expected \"Type.Operation\" of a registered component type; \"{}\" is not registered",
                     component),
                 false);
        } else if (!op) {
            Fail(fmt::format("expected an operation of {}; it has no \"{}\"", component, operation), false);
        } else if (target) {
            bool found = false;
            // The same Is test SceneEvent applies when it runs the call, so both accept the same
            // components.
            for (const auto& c : target->components) found = found || registry.Is(*c.type, component);
            if (!found)
                Fail(fmt::format("expected a target with a {} component; \"{}\" has {}", component,
                                 target->name, TypeList(*target)),
                     false);
        }
        return op;
    }
    if (!target) return nullptr;
    // Takes the first component that has the operation, the order in which SceneEvent searches at
    // run time.
    for (const auto& c : target->components)
        if (const ComponentOperation* op = registry.FindOperation(*c.type, operation)) return op;
    Fail(fmt::format(
             "expected \"Type.Operation\" or \"SetActive\"; no component of \"{}\" has the operation \"{}\"",
             target->name, operation),
         false);
    return nullptr;
}

void TemplateFieldReader::CheckArgument(const ComponentOperation& op, const nlohmann::json* argument,
                                        const std::string& method) {
    // A missing argument passes for every operation, because the event may supply a value when it
    // is raised.
    if (op.argument == OperationArgument::Any || !argument || argument->is_null()) return;
    bool fits = false;
    switch (op.argument) {
        case OperationArgument::None:
            // fits stays false: an argument that is present and not null is an error for an
            // operation that takes none.
            break;
        case OperationArgument::Bool:
            fits = argument->is_boolean();
            break;
        case OperationArgument::Int: {
            int64_t i;
            // Only the range check matters here; the value read into i is dropped.
            fits = ReadInt(*argument, INT_MIN, INT_MAX, i);
            break;
        }
        case OperationArgument::Float:
            fits = argument->is_number();
            break;
        case OperationArgument::String:
            fits = argument->is_string();
            break;
        case OperationArgument::Any:
            fits = true;
            break;
    }
    if (fits) return;
    if (op.argument == OperationArgument::None)
        Fail(fmt::format("expected no argument, {} takes none", method));
    else
        Fail(fmt::format("expected {}, the argument of {}", DescribeArgument(op.argument), method));
}

// Reads a list of calls. Checking records one target per call and validates the method and
// argument; applying rebuilds the event's calls from the JSON and the recorded targets.
void TemplateFieldReader::Event(std::string_view name, SceneEvent& event) {
    size_t count = 0;
    if (!BeginArray(name, count)) return;
    // The new list replaces the old one, so an override layer that sets an event drops the calls
    // of the layers before it.
    if (!checking_) event.Calls().clear();
    for (size_t i = 0; i < count; ++i) {
        if (!BeginObject({})) {
            if (checking_) out_->refs.push_back({});
            continue;
        }
        const nlohmann::json* target = Next("target");
        if (checking_) {
            int index = -1;
            // Unlike a node field, a target may not be null here, as CheckNodePath accepts strings
            // only. Clones do write null targets, but FromNode builds its layers without this
            // check.
            if (target)
                index = CheckNodePath(*target, "the target node path");
            else
                Fail("expected the target node path of the call");
            const nlohmann::json* method = Next("method");
            bool setActive = false;
            const ComponentOperation* op = nullptr;
            if (!method || !method->is_string()) {
                Fail("expected the method: \"Type.Operation\" or \"SetActive\"");
            } else {
                setActive = method->get_ref<const std::string&>() == "SetActive";
                op = CheckCall(index >= 0 ? &data_->nodes[index] : nullptr,
                               method->get_ref<const std::string&>());
            }
            const nlohmann::json* argument = Next("argument");
            // SetActive has no registered operation, so its argument is checked here. The chain
            // reports at most one error per argument, and its last branch may read method because
            // op is set only when method is a string.
            if (setActive && (!argument || !argument->is_boolean()))
                Fail("expected true or false, the argument of SetActive");
            else if (argument && !argument->is_null() && !argument->is_boolean() && !argument->is_number() &&
                     !argument->is_string())
                Fail("expected a boolean, number or string argument");
            else if (op)
                CheckArgument(*op, argument, method->get_ref<const std::string&>());
            // Recorded even when the path failed, with -1 as the index.
            out_->refs.emplace_back().node = index;
        } else {
            const nlohmann::json* method = Next("method");
            const nlohmann::json* argument = Next("argument");
            const TemplateRef* r = NextRef();
            SceneEvent::Call call;
            if (r) call.target.Reset(r->node >= 0 ? nodes_[r->node] : r->externalNode.Get());
            if (method && method->is_string()) {
                auto [component, operation] = SplitMethod(method->get_ref<const std::string&>());
                // Copied into the call's own strings, since the views point into the JSON text.
                call.component = component;
                call.method = operation;
            }
            call.argument = ToArgument(argument);
            event.Calls().push_back(std::move(call));
        }
        EndObject();
    }
    EndArray();
}

// Reports the keys of a finished object that no field asked for, so a misspelt field name becomes
// an error instead of being ignored. Applying skips this, as the template was checked before.
void TemplateFieldReader::OnObjectDone(const nlohmann::json& object,
                                       std::span<const std::string_view> asked) {
    if (!checking_) return;
    bool root = &object == root_;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // These two keys describe the component itself rather than its fields. They are accepted
        // only on the root object, and only when the caller said it is a whole component object.
        if (root && componentObject_ && (key == "type" || key == "enabled")) continue;
        if (std::find(asked.begin(), asked.end(), key) != asked.end()) continue;
        // A field may be asked for more than once; the message names each one once, in the order
        // first asked.
        std::vector<std::string_view> known;
        for (auto k : asked)
            if (std::find(known.begin(), known.end(), k) == known.end()) known.push_back(k);
        std::string where = ClosingPath();
        AppendKey(where, key);
        // Only the root object belongs to the component type; a nested one is called "this
        // object".
        std::string owner = root && !typeName_.empty() ? std::string(typeName_) : std::string("this object");
        if (known.empty())
            AddError(fmt::format("{}: unknown field; {} has no fields", where, owner));
        else
            AddError(fmt::format("{}: unknown field; expected one of the fields of {}: {}", where, owner,
                                 fmt::join(known, ", ")));
    }
}
