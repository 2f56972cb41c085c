#pragma once
// Every component type that templates can name registers here once: its type name, a factory,
// its callbacks, and the public operations that scene events may call.
//
//   registry.Register<Enemy>("Enemy")
//       .Operation("Kill", [](Enemy& e, const EventArgument&) { e.KillWithEffect(...); })
//       .Operation("ChangeAnimation", [](Enemy& e, const EventArgument& a) {
//           e.ChangeAnimation(std::get<std::string>(a)); });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/scene_event.h"

struct ComponentType {
    using Operation = std::function<void(Component&, const EventArgument&, const EventPayload&)>;

    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    uint32_t callbacks = 0;
    std::map<std::string, Operation, std::less<>> operations;
    /// Type name of a registered base whose operations are inherited ("" for none).
    std::string base;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    class Builder {
    public:
        explicit Builder(ComponentType& type) : type_(type) {}
        Builder& Operation(std::string name, std::function<void(T&, const EventArgument&)> op) {
            type_.operations[std::move(name)] = [op = std::move(op)](Component& c, const EventArgument& a,
                                                                     const EventPayload&) {
                op(static_cast<T&>(c), a);
            };
            return *this;
        }
        /// An operation without argument.
        Builder& Operation(std::string name, void (T::*method)()) {
            type_.operations[std::move(name)] = [method](Component& c, const EventArgument&,
                                                         const EventPayload&) { (static_cast<T&>(c).*method)(); };
            return *this;
        }
        /// An operation fed by the collision of the contact that raised the event.
        Builder& Operation(std::string name, void (T::*method)(const Collision&)) {
            type_.operations[name] = [method, name](Component& c, const EventArgument&, const EventPayload& p) {
                if (p.collision)
                    (static_cast<T&>(c).*method)(*p.collision);
                else
                    ReportMissingPayload(name, "a collision");
            };
            return *this;
        }
        /// An operation fed by the other collider of the trigger contact that raised the event.
        Builder& Operation(std::string name, void (T::*method)(Collider&)) {
            type_.operations[name] = [method, name](Component& c, const EventArgument&, const EventPayload& p) {
                if (p.collider)
                    (static_cast<T&>(c).*method)(*p.collider);
                else
                    ReportMissingPayload(name, "a collider");
            };
            return *this;
        }
        Builder& Base(std::string baseName) {
            type_.base = std::move(baseName);
            return *this;
        }

    private:
        ComponentType& type_;
    };

    /// Registering the same type twice replaces the first entry.
    template <class T>
    Builder<T> Register(std::string name) {
        ComponentType& t = Add(std::type_index(typeid(T)), name);
        t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.callbacks = CallbackMaskOf<T>();
        return Builder<T>(t);
    }

    const ComponentType* Find(std::string_view name) const;
    /// Logs that the operation `name` was called by an event that does not carry `what`.
    static void ReportMissingPayload(std::string_view name, std::string_view what);
    const ComponentType* Find(const Component& component) const;
    /// The operation `method` of the type or one of its registered bases.
    const ComponentType::Operation* FindOperation(const ComponentType& type, std::string_view method) const;
    /// True when `type` is the type named `name` or has it among its registered bases.
    bool Is(const ComponentType& type, std::string_view name) const;

private:
    ComponentType& Add(std::type_index index, const std::string& name);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};
