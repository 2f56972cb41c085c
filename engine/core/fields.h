#pragma once
// Field reflection. A component or record lists its serialised fields once, in declaration order:
//
//   void Enemy::Fields(FieldVisitor& v) {
//       Component::Fields(v);
//       v("deadPower", deadPower);
//       v("head", head);             // Ref<Node>: a path relative to the template root
//       v("mesh", mesh);             // Ref<SkinnedRenderer>: node path, component found by type
//       v("hitClip", hitClip);       // AssetRef<AudioClip>: a resource path
//       v("colors", colors);         // std::vector<T> of any of these, or of structs with Fields
//       v("mass", mass, FieldRange::Above(0));  // numbers may name the values they accept
//   }
//
// The template loader, the cloner and the JSON record writer/reader are visitors.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/field_range.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Node;
class Component;
class SceneEvent;
class FieldVisitor;

/// Names of an enum's members by value, for enums serialised by name. Specialise:
///   template <> struct EnumNames<ThrowableType> { static constexpr std::array names{"Ragdoll", "Object"}; };
template <class E>
struct EnumNames;

template <class T>
concept HasFields = requires(T t, FieldVisitor& v) {
    t.Fields(v);
};

/// Type-erased component reference: accepts a component for which `accepts` returns true.
struct ComponentRefSlot {
    void* ref;  ///< a Ref<T>*
    bool (*accepts)(const Component*);
    void (*assign)(void* ref, Component*);
    Component* (*get)(const void* ref);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    /// True for visitors that write into the fields (template loading, JSON reading).
    virtual bool IsReading() const = 0;

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int32_t& v) = 0;
    virtual void Value(std::string_view name, int64_t& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, double& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vec2& v) = 0;
    virtual void Value(std::string_view name, Vec3& v) = 0;
    virtual void Value(std::string_view name, Vec4& v) = 0;
    /// Quaternions are written as Euler angles in degrees [x, y, z].
    virtual void Value(std::string_view name, Quat& v) = 0;
    /// Colours are [r, g, b, a] or [r, g, b] or "#RRGGBB" / "#RRGGBBAA".
    virtual void Value(std::string_view name, Color& v) = 0;
    /// Enums: written as the integer value; read from an integer or (when names exist) a name.
    virtual void Enum(std::string_view name, int64_t& value, const std::string_view* names, size_t count) = 0;
    virtual void NodeRef(std::string_view name, Ref<Node>& ref) = 0;
    virtual void ComponentRef(std::string_view name, const ComponentRefSlot& slot) = 0;
    virtual void AssetPath(std::string_view name, AssetRefBase& ref) = 0;
    virtual void Event(std::string_view name, SceneEvent& event) = 0;
    /// Nested struct; false when absent (reading) so the struct keeps its defaults.
    virtual bool BeginObject(std::string_view name) = 0;
    virtual void EndObject() = 0;
    /// Array; when reading, `count` is set to the stored length; false when absent.
    virtual bool BeginArray(std::string_view name, size_t& count) = 0;
    virtual void EndArray() = 0;

    template <class T>
    void operator()(std::string_view name, T& value) {
        Visit(name, value);
    }
    /// A number with the values it accepts; a reader keeps the previous value when the new one is outside.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void operator()(std::string_view name,
                                                                                  T& value,
                                                                                  const FieldRange& range) {
        const T before = value;
        Visit(name, value);
        Range(range, static_cast<double>(value));
        if (IsReading() && !range.Contains(static_cast<double>(value))) value = before;
    }

protected:
    /// The field just visited accepts `range`; `value` is what it holds now (readers: what was read).
    virtual void Range(const FieldRange& range, double value) {
        (void)range;
        (void)value;
    }

private:
    template <class T>
    void Visit(std::string_view name, T& value);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void FieldVisitor::Visit(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> ||
                  std::is_same_v<T, Quat> || std::is_same_v<T, Color>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int64_t v = static_cast<int64_t>(value);
        if constexpr (requires { EnumNames<T>::names; }) {
            constexpr auto& raw = EnumNames<T>::names;
            std::array<std::string_view, std::size(raw)> names{};
            for (size_t i = 0; i < names.size(); ++i) names[i] = raw[i];
            Enum(name, v, names.data(), names.size());
        } else {
            Enum(name, v, nullptr, 0);
        }
        value = static_cast<T>(v);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, Node>) {
            NodeRef(name, value);
        } else {
            static_assert(std::is_base_of_v<Component, Target>, "Ref fields hold nodes or components");
            ComponentRefSlot slot{
                &value, [](const Component* c) { return dynamic_cast<const Target*>(c) != nullptr; },
                [](void* r, Component* c) { static_cast<Ref<Target>*>(r)->Reset(dynamic_cast<Target*>(c)); },
                [](const void* r) -> Component* { return static_cast<const Ref<Target>*>(r)->Get(); }};
            ComponentRef(name, slot);
        }
    } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
        AssetPath(name, value);
    } else if constexpr (std::is_same_v<T, SceneEvent>) {
        Event(name, value);
    } else if constexpr (IsVector<T>::value) {
        size_t count = value.size();
        if (BeginArray(name, count)) {
            if (IsReading()) value.resize(count);
            for (size_t i = 0; i < count && i < value.size(); ++i) {
                if constexpr (std::is_same_v<typename T::value_type, bool>) {
                    bool b = value[i];
                    Visit({}, b);
                    value[i] = b;
                } else {
                    Visit({}, value[i]);
                }
            }
            EndArray();
        }
    } else if constexpr (HasFields<T>) {
        if (BeginObject(name)) {
            value.Fields(*this);
            EndObject();
        }
    } else {
        static_assert(sizeof(T) == 0, "field type has no serialised form");
    }
}
