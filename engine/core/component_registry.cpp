/*
 * Describes component types and finds them by name or by C++ type. byName_ owns the entries while
 * byType_ only points at them, so Add keeps the two in step whenever a name or type is registered
 * again. Bases are stored as names and looked up at each query, so a base may be registered after
 * the types derived from it.
 */
#include "engine/core/component_registry.h"

#include "engine/core/log.h"

namespace {
// Bounds the walk up registered bases, so a base named after its own descendant cannot loop.
constexpr int kMaxBaseDepth = 16;
}  // namespace

// Built on the first call, so it can be used even while other statics are being initialised.
ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::type_index index, const std::string& name) {
    // A type registered before under another name gives that name up.
    if (auto it = byType_.find(index); it != byType_.end() && it->second->name != name) {
        // Erasing the name destroys the entry, so the type's pointer to it goes too.
        byName_.erase(it->second->name);
        byType_.erase(it);
    }
    // Indexing creates an empty slot for a new name; a filled one means the name is being
    // registered again, perhaps for another type.
    auto& slot = byName_[name];
    if (slot) {
        // The entry object is reused: parsed templates keep pointers to it.
        std::erase_if(byType_, [&](const auto& entry) { return entry.second == slot.get(); });
        *slot = ComponentType{};
    } else {
        slot = std::make_unique<ComponentType>();
    }
    // Set on both paths, since resetting a reused entry also cleared its name.
    slot->name = name;
    byType_[index] = slot.get();
    return *slot;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const Component& component) const {
    // typeid on a reference gives the object's actual class, so an unregistered subclass yields
    // null even when its base is registered.
    auto it = byType_.find(std::type_index(typeid(component)));
    return it == byType_.end() ? nullptr : it->second;
}

const char* DescribeArgument(OperationArgument argument) {
    switch (argument) {
        case OperationArgument::None:
            return "no argument";
        case OperationArgument::Bool:
            return "true or false";
        case OperationArgument::Int:
            return "an integer";
        case OperationArgument::Float:
            return "a number";
        case OperationArgument::String:
            return "a string";
        case OperationArgument::Any:
            // Any shares the final return, which also covers a value outside the enum.
            break;
    }
    return "any argument";
}

const ComponentType::Operation* ComponentRegistry::FindOperation(const ComponentType& type,
                                                                 std::string_view method) const {
    const ComponentType* t = &type;
    for (int depth = 0; t && depth < kMaxBaseDepth; ++depth) {
        // The nearest type wins, so a derived type's operation hides one of the same name in its
        // base.
        if (auto it = t->operations.find(method); it != t->operations.end()) return &it->second;
        // An empty or unregistered base name ends the walk with null.
        t = t->base.empty() ? nullptr : Find(t->base);
    }
    return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> types;
    types.reserve(byName_.size());
    // The pointers still belong to the registry; the caller must not delete them.
    for (const auto& [name, type] : byName_) types.push_back(type.get());
    return types;
}

bool ComponentRegistry::Is(const ComponentType& type, std::string_view name) const {
    const ComponentType* t = &type;
    // The type itself counts as the first step, so at most 15 bases above it are tried.
    for (int depth = 0; t && depth < kMaxBaseDepth; ++depth) {
        // Only registered types are compared: a base that is named but not registered does not
        // match.
        if (t->name == name) return true;
        t = t->base.empty() ? nullptr : Find(t->base);
    }
    return false;
}

void ComponentRegistry::ReportMissingPayload(std::string_view name, std::string_view what) {
    Log::Error("SceneEvent: the operation \"{}\" needs {}; the event that called it carries none", name,
               what);
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(byName_.size());
    for (const auto& [name, type] : byName_) names.push_back(name);
    return names;
}
