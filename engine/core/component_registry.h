#pragma once
// Every component type that templates can name registers here once: its type name, a factory,
// its callbacks, and the public operations that scene events may call.
//
//   registry.Register<Enemy>("Enemy")
//       .Operation("StopAnimation", &Enemy::StopAnimation)      // no argument
//       .Operation("ChangeAnimation", &Enemy::ChangeAnimation)  // a string, deduced from the method
//       .Operation("Kill", [](Enemy& e, float power) { e.Kill(power, ...); });
//
// The argument type (bool, int, float or string) is deduced from the method or the lambda; the
// template loader rejects a call whose argument has another type. A lambda taking the raw
// `const EventArgument&` is called with whatever the template holds and checks it itself.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_event.h"

/// What an operation takes from a scene event. `Any`: the raw argument, checked by the operation.
enum class OperationArgument { None, Bool, Int, Float, String, Any };

/// "no argument", "true or false", "an integer", "a number", "a string", "any argument".
const char* DescribeArgument(OperationArgument argument);

/// The types an operation's argument may have.
template <class A>
concept OperationArgumentType = std::is_same_v < std::remove_cvref_t<A>,
bool > || std::is_same_v<std::remove_cvref_t<A>, int> || std::is_same_v<std::remove_cvref_t<A>, float> ||
    std::is_same_v<std::remove_cvref_t<A>, std::string> ||
    std::is_same_v<std::remove_cvref_t<A>, EventArgument>;

template <class A>
constexpr OperationArgument OperationArgumentOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return OperationArgument::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return OperationArgument::Int;
    else if constexpr (std::is_same_v<D, float>)
        return OperationArgument::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return OperationArgument::String;
    else if constexpr (std::is_same_v<D, EventArgument>)
        return OperationArgument::Any;
    else
        static_assert(sizeof(D) == 0, "operations take bool, int, float, std::string or EventArgument");
}

/// The argument as the operation's type; absent, it is the type's zero value (false, 0, "").
template <class A>
std::remove_cvref_t<A> OperationArgumentAs(const EventArgument& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, EventArgument>) {
        return a;
    } else if constexpr (std::is_same_v<D, float>) {
        if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        const float* f = std::get_if<float>(&a);
        return f ? *f : 0.0f;
    } else {
        const D* v = std::get_if<D>(&a);
        return v ? *v : D{};
    }
}

struct ComponentOperation {
    std::function<void(Component&, const EventArgument&, const EventPayload&)> call;
    OperationArgument argument = OperationArgument::Any;

    void operator()(Component& component, const EventArgument& a, const EventPayload& payload = {}) const {
        call(component, a, payload);
    }
};

namespace component_registry_detail {
template <class F>
struct LambdaArgument;
template <class C, class R, class T>
struct LambdaArgument<R (C::*)(T&) const> {
    using Type = void;
};
template <class C, class R, class T, class A>
struct LambdaArgument<R (C::*)(T&, A) const> {
    using Type = A;
};
}  // namespace component_registry_detail

struct ComponentType {
    using Operation = ComponentOperation;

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
        /// The raw form: the operation gets the argument as the template holds it, unchecked.
        Builder& Operation(std::string name, std::function<void(T&, const EventArgument&)> op) {
            type_.operations[std::move(name)] = {
                [op = std::move(op)](Component& c, const EventArgument& a, const EventPayload&) {
                    op(static_cast<T&>(c), a);
                },
                OperationArgument::Any};
            return *this;
        }
        /// A lambda `(T&)` or `(T&, A)`: the argument type A is deduced.
        template <class F>
        requires requires { &F::operator(); }
        Builder& Operation(std::string name, F op) {
            using A = typename component_registry_detail::LambdaArgument<decltype(&F::operator())>::Type;
            if constexpr (std::is_void_v<A>) {
                type_.operations[std::move(name)] = {
                    [op = std::move(op)](Component& c, const EventArgument&, const EventPayload&) {
                        op(static_cast<T&>(c));
                    },
                    OperationArgument::None};
            } else {
                type_.operations[std::move(name)] = {
                    [op = std::move(op)](Component& c, const EventArgument& a, const EventPayload&) {
                        op(static_cast<T&>(c), OperationArgumentAs<A>(a));
                    },
                    OperationArgumentOf<A>()};
            }
            return *this;
        }
        /// A member function without argument; whatever it returns is dropped.
        template <class R, class U>
        requires std::is_base_of_v<U, T> Builder& Operation(std::string name, R (U::*method)()) {
            type_.operations[std::move(name)] = {
                [method](Component& c, const EventArgument&, const EventPayload&) {
                    (static_cast<T&>(c).*method)();
                },
                OperationArgument::None};
            return *this;
        }
        /// A member function of one argument, its type deduced; whatever it returns is dropped.
        template <class R, class U, class A>
        requires(std::is_base_of_v<U, T>&& OperationArgumentType<A>) Builder& Operation(std::string name,
                                                                                        R (U::*method)(A)) {
            type_.operations[std::move(name)] = {
                [method](Component& c, const EventArgument& a, const EventPayload&) {
                    (static_cast<T&>(c).*method)(OperationArgumentAs<A>(a));
                },
                OperationArgumentOf<A>()};
            return *this;
        }
        /// An operation fed by the collision of the contact that raised the event (no argument).
        Builder& Operation(std::string name, void (T::*method)(const Collision&)) {
            type_.operations[name] = {
                [method, name](Component& c, const EventArgument&, const EventPayload& p) {
                    if (p.collision)
                        (static_cast<T&>(c).*method)(*p.collision);
                    else
                        ReportMissingPayload(name, "a collision");
                },
                OperationArgument::None};
            return *this;
        }
        /// An operation fed by the other collider of the trigger contact that raised the event (no argument).
        Builder& Operation(std::string name, void (T::*method)(Collider&)) {
            type_.operations[name] = {
                [method, name](Component& c, const EventArgument&, const EventPayload& p) {
                    if (p.collider)
                        (static_cast<T&>(c).*method)(*p.collider);
                    else
                        ReportMissingPayload(name, "a collider");
                },
                OperationArgument::None};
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
    /// Every registered type name, sorted.
    std::vector<std::string> TypeNames() const;
    /// Logs that the operation `name` was called by an event that does not carry `what`.
    static void ReportMissingPayload(std::string_view name, std::string_view what);
    const ComponentType* Find(const Component& component) const;
    /// The operation `method` of the type or one of its registered bases.
    const ComponentType::Operation* FindOperation(const ComponentType& type, std::string_view method) const;
    /// True when `type` is the type named `name` or has it among its registered bases.
    bool Is(const ComponentType& type, std::string_view name) const;
    /// Every registered type, by name.
    std::vector<const ComponentType*> Types() const;

private:
    ComponentType& Add(std::type_index index, const std::string& name);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};
