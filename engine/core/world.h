#pragma once
// The scene and its frame. One frame (Frame):
//   1. input phase (systems: device events, UI event system)
//   2. while the fixed-step accumulator (scaled time) holds a step: FixedUpdate, fixed-step
//      systems (tweens), the physics step and its contact callbacks, routines waiting for a step
//   3. Update, after-update systems (tweens), routines waiting for a frame, seconds or a condition
//   4. LateUpdate, late systems (tweens, camera rig), destruction of what was destroyed this frame
//   5. render phase (skipped headless)
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/time_state.h"

class RoutineScheduler;

enum class WorldPhase {
    Input,
    FixedBeforeStep,  ///< after FixedUpdate, before the physics step (fixed-step tweens)
    PhysicsStep,      ///< the physics step and its contact callbacks
    AfterUpdate,      ///< after Update, before frame routines (tweens)
    AfterLateUpdate,  ///< after LateUpdate (late tweens, camera rig)
    Render,
    Count
};

/// An engine subsystem that lives with a World (physics, tweens, renderer, input).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(WorldPhase) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the static facades act on (Time, Physics queries, Camera::main, new tweens): one
    /// explicit pointer, as Dear ImGui keeps its current context. A world becomes current when it
    /// is constructed and for the length of each of its frames; SetCurrent switches by hand.
    /// Destroying the current world makes the most recently constructed remaining one current.
    static World* Current();
    static void SetCurrent(World* world);

    /// This world's clock (Time reads the current world's).
    TimeState& Clock() { return clock_; }
    const TimeState& Clock() const { return clock_; }

    Node* CreateNode(std::string name = "Node", Node* parent = nullptr);
    /// Nodes created so far: a spawn (a template instantiated, say) shows as a rise.
    uint64_t NodesCreated() const { return nodesCreated_; }
    /// Destroys the node and its subtree at the end of this frame, or `delay` scaled seconds later.
    void Destroy(Node* node, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    /// Destroys at once. Never call it from a callback of the subtree being destroyed.
    void DestroyImmediate(Node* node);

    /// One frame of `realDeltaSeconds` of real time.
    void Frame(double realDeltaSeconds);
    /// Destroys everything pending destruction now (end of frame does it anyway).
    void FlushDestroyed();

    std::span<const std::unique_ptr<Node>> Roots() const { return roots_; }
    Node* FindRoot(std::string_view name) const;

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    /// The same into `out`, emptied first, so that a caller asking every frame keeps its storage.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (auto& root : roots_) root->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    /// The system of type S, created (S(World&)) on first use.
    template <class S>
    S& System() {
        // Asked for many times a frame: a slot per type, not a look-up by the type's name.
        const size_t slot = SystemSlot<S>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<S&>(*systemSlots_[slot]);
        auto it = systems_.find(std::type_index(typeid(S)));
        if (it == systems_.end()) {
            auto system = std::make_unique<S>(*this);
            systemOrder_.push_back(system.get());
            it = systems_.emplace(std::type_index(typeid(S)), std::move(system)).first;
        }
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1);
        systemSlots_[slot] = it->second.get();
        return static_cast<S&>(*it->second);
    }
    template <class S>
    S* FindSystem() const {
        const size_t slot = SystemSlot<S>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<S*>(systemSlots_[slot]);
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    /// Calls system->OnPhase(phase) each time the frame reaches the phase; lower order first.
    void Subscribe(WorldPhase phase, WorldSystem* system, int order = 0);
    void Unsubscribe(WorldSystem* system);

    RoutineScheduler& Routines() { return *routines_; }

    /// While a construction scope is open, new components wait for Awake / OnEnable until the scope
    /// closes, so that a whole template is wired before any of it wakes.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();

    private:
        World& world_;
    };

    // Called by Node and Component.
    void OnComponentAdded(Component* c);
    void OnActivationChanged(Node* node);
    void OnComponentEnabledChanged(Component* c);

private:
    friend class Node;
    static size_t NewSystemSlot();
    template <class S>
    static size_t SystemSlot() {
        static const size_t slot = NewSystemSlot();
        return slot;
    }
    /// Scaled seconds of this world's clock (Time::SinceStart of it).
    double SinceStart() const;
    void RunFixedStep();
    void RunStarts();
    void Publish(WorldPhase phase);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void Register(Component* c);
    void Unregister(Component* c);
    void DestroyNow(Node* node);
    void DestroyComponentNow(Component* c);
    /// OnDisable (if enabled) and OnDestroy (if awake); the component stops getting callbacks.
    void ShutDown(Component* c);
    void CallOnDestroy(Node* node);
    void ProcessDelayedDestroys();
    template <class F>
    void CallEach(std::vector<Component*>& list, F&& call);
    void CompactCallbackLists();
    void AwakePending();

    NodeList roots_;
    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_;
    std::vector<Component*> starts_;
    std::vector<Ref<Node>> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;
    struct Delayed {
        double time;
        Ref<Node> node;
        Ref<Component> component;
    };
    std::vector<Delayed> delayed_;
    uint64_t nodesCreated_ = 0;
    // Kept storage of the destroy passes.
    std::vector<Delayed> readyScratch_;
    std::vector<Ref<Node>> flushNodes_;
    std::vector<Ref<Component>> flushComponents_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemSlots_;  ///< by SystemSlot, for the systems asked for so far
    std::vector<WorldSystem*> systemOrder_;
    struct Subscription {
        WorldSystem* system;
        int order;
    };
    std::vector<Subscription> phases_[static_cast<int>(WorldPhase::Count)];
    std::unique_ptr<RoutineScheduler> routines_;
    int constructionDepth_ = 0;
    // Pooled: AwakePending moves the list out, so it is rebuilt at every instantiation.
    PooledVector<Ref<Component>> pendingAwake_;
    int walking_ = 0;               // >0 while a callback list is being walked
    bool callbackHoles_ = false;    // a walk left a null in a callback list
    Component* calling_ = nullptr;  // the component whose per-frame callback or Start runs
    double fixedAccumulator_ = 0;
    TimeState clock_;
};
