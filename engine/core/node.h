#pragma once
// Scene node: name, tag, layer, active flag, transform and an ordered list of children and
// components. A node owns its children and components.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class World;
class Node;

// Pooled: hit effects, fragments and spawns build and drop small trees all through play.
using NodeList = PooledVector<std::unique_ptr<Node>>;

class Node final : public Object {
public:
    ~Node() override;

    World& world() const { return *world_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer 0-31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnEnable / OnDisable (and a first Awake) in the subtree when its activation changes.
    void SetActive(bool active);
    /// True once World::Destroy was called on it or an ancestor (it still exists until frame end).
    bool IsDestroying() const { return destroying_; }

    // Hierarchy
    Node* Parent() const { return parent_; }
    /// Moves under a new parent (null: a root). worldPositionStays keeps the world pose.
    void SetParent(Node* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return children_[index].get(); }
    std::span<const std::unique_ptr<Node>> Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Descendant by a '/'-separated path of names ("Hips/Spine/Head"); "" is this node.
    Node* Find(std::string_view path) const;
    /// First descendant (depth first, this node included) with that name.
    Node* FindDeep(std::string_view name);
    Node* Root();
    bool IsChildOf(const Node* ancestor) const;
    /// Path of names from `ancestor` down to this node ("" for the node itself; from the root when
    /// unrelated).
    std::string PathFrom(const Node* ancestor) const;

    // Transform (local values relative to the parent; world values cached)
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 LocalEulerAngles() const { return Math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Math::Euler(degrees)); }
    void SetLocalPose(Vec3 position, Quat rotation);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);
    Vec3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Math::Euler(degrees)); }
    /// World scale as the product of local scales (exact only without skew).
    Vec3 LossyScale() const;
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;

    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    /// Rotation only.
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
    /// Rotation and scale.
    Vec3 TransformVector(Vec3 v) const;
    Vec3 InverseTransformVector(Vec3 v) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));
    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    /// Set whenever this node's world pose changes (also through an ancestor); cleared by its reader.
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) {
        hasChanged_ = changed;
        if (changed && changeFlag_) *changeFlag_ |= kPoseChanged;
    }
    /// Bits of a change flag.
    static constexpr uint8_t kPoseChanged = 1;
    static constexpr uint8_t kScaleChanged = 2;  ///< the lossy scale may have changed
    /// The reader's flag: kPoseChanged is set whenever HasChanged becomes true (and now, if it
    /// is), kScaleChanged whenever a local scale or parent of the node or an ancestor is set, so
    /// the reader visits only the nodes that changed instead of every node it follows. One reader
    /// per node; it must outlive the setting or take it back (null) first.
    void SetChangeFlag(uint8_t* flag) {
        changeFlag_ = flag;
        if (flag && hasChanged_) *flag |= kPoseChanged | kScaleChanged;
    }
    uint8_t* ChangeFlag() const { return changeFlag_; }

    // Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c), CallbackMaskOf<T>());
        return raw;
    }
    /// Adds a component built elsewhere (the template loader); `callbacks` from CallbackMaskOf.
    Component* AddComponent(std::unique_ptr<Component> component, uint32_t callbacks);
    std::span<const std::unique_ptr<Component>> Components() const { return components_; }
    /// The callbacks (kCalls... bits) that any of the components overrides.
    uint32_t ComponentCallbacks() const { return componentCallbacks_; }

    /// The component as a T, or null. Lookups run over every component many times a frame, and
    /// dynamic_cast is dear: for a final T comparing the dynamic type is enough, and for another
    /// component type the answer is kept per dynamic type.
    template <class T>
    static T* As(Component* c) {
        if constexpr (!std::is_base_of_v<Component, T>) {
            return dynamic_cast<T*>(c);
        } else if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            // A small open table per thread: no heap, and worlds on other threads never share it.
            // Past its probes (more types than it holds) the answer is simply asked again.
            struct Known {
                const std::type_info* type;
                bool isT;
            };
            constexpr size_t kSlots = 64, kProbes = 8;
            thread_local std::array<Known, kSlots> known{};
            const std::type_info* type = &typeid(*c);
            size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
            for (size_t probe = 0; probe < kProbes; ++probe, slot = (slot + 1) % kSlots) {
                Known& k = known[slot];
                if (!k.type) k = {type, dynamic_cast<T*>(c) != nullptr};
                if (k.type == type) return k.isT ? static_cast<T*>(c) : nullptr;
            }
            return dynamic_cast<T*>(c);
        }
    }
    /// Whether a component of type T can be on this node: one overrides at least T's callbacks,
    /// so a node none of whose components overrides them all holds no T, and its components are
    /// not looked at (they are scattered in memory: searches over whole trees pay per component).
    template <class T>
    bool MayHold() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            constexpr uint32_t mask = CallbackMaskOf<T>();
            return (componentCallbacks_ & mask) == mask;
        } else {
            return true;
        }
    }
    template <class T>
    T* GetComponent() const {
        if (!MayHold<T>()) return nullptr;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        if (!MayHold<T>()) return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// This node first, then descendants depth first; inactive nodes only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// This node first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent() const {
        std::vector<T*> out;
        for (const Node* n = this; n; n = n->parent_) n->GetComponents(out);
        return out;
    }
    /// Same as World::Destroy(component): removed at the end of the frame.
    void RemoveComponent(Component* component);

private:
    friend class World;
    Node(World& world, std::string name);

    void MarkTransformDirty();
    void MarkScaleChanged();
    void UpdateWorldCache() const;
    void UpdateActiveInHierarchy(bool parentActive);
    void NotifyParentChanged();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool hasChanged_ = true;
    Node* parent_ = nullptr;
    uint8_t* changeFlag_ = nullptr;
    NodeList children_;
    PooledVector<std::unique_ptr<Component>> components_;
    uint32_t componentCallbacks_ = 0;

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable bool worldDirty_ = true;
    mutable Mat4 localToWorld_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
};

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}
