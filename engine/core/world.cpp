/*
 * Runs a scene: owns its nodes, wakes and shuts down their components, and drives their callbacks
 * and the subscribed systems through each frame. Activating a component enters it in the per-frame
 * lists its callback mask asks for and queues its Start; deactivating takes it out again. Destroy
 * only marks and queues, and the memory goes in FlushDestroyed near the end of the frame, so
 * callbacks can destroy objects while lists are being walked. An std::exception thrown by a
 * component callback or a system's phase handler is logged and the frame goes on.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/time_state.h"

namespace {
World* current = nullptr;
// In order of construction, so the back is the newest world still alive.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> live;
    return live;
}
constexpr double kStepTolerance = 1e-7;
}  // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>()) {
    // Room for a crowded level's deaths (each leaves delayed destroys), so they find it kept.
    constexpr size_t kDestroys = 256;
    for (auto* list : {&delayed_, &readyScratch_}) list->reserve(kDestroys);
    for (auto* list : {&destroyNodes_, &flushNodes_}) list->reserve(kDestroys);
    for (auto* list : {&destroyComponents_, &flushComponents_}) list->reserve(kDestroys);
    LiveWorlds().push_back(this);
    current = this;
}

World::~World() {
    // Components may reach systems in OnDestroy, so nodes go first.
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    // These two lists hold plain pointers to systems that systems_ owns, so they are emptied
    // before it.
    systemOrder_.clear();
    systemSlots_.clear();
    systems_.clear();
    // The world leaves the list before a successor is picked, or back() could return the one being
    // destroyed.
    std::erase(LiveWorlds(), this);
    if (current == this) current = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

size_t World::NewSystemSlot() {
    // One counter serves all worlds: a system type has the same slot in each of them, and a
    // world's slot table holds null for types it has not been asked for. Relaxed order is enough
    // because only the uniqueness of the number matters.
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

World* World::Current() {
    return current;
}

double World::SinceStart() const {
    return clock_.inFixedStep ? clock_.fixedTime : clock_.time;
}
void World::SetCurrent(World* world) {
    current = world;
}

// The parent, or the root list, owns the node; the returned pointer does not. A child takes over
// its parent's active state, so a node made under an inactive parent does not wake its components.
Node* World::CreateNode(std::string name, Node* parent) {
    ++nodesCreated_;
    auto node = std::unique_ptr<Node>(new Node(*this, std::move(name)));
    Node* raw = node.get();
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(node));
    } else {
        roots_.push_back(std::move(node));
    }
    return raw;
}

Node* World::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->Name() == name) return r.get();
    return nullptr;
}

// Lifecycle ---------------------------------------------------------------------------------------

void World::OnComponentAdded(Component* c) {
    if (constructionDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    // On an inactive node not even Awake runs; it waits until OnActivationChanged finds the node
    // active.
    if (c->node_->ActiveInHierarchy()) ActivateComponent(c);
}

void World::OnActivationChanged(Node* node) {
    if (constructionDepth_ > 0) return;
    // Index loop: a callback may add components to this node.
    for (size_t i = 0; i < node->components_.size(); ++i) {
        Component* c = node->components_[i].get();
        if (c->destroying_) continue;
        if (node->activeInHierarchy_)
            ActivateComponent(c);
        else
            DeactivateComponent(c);
        if (node->activeInHierarchy_ != node->ActiveInHierarchy()) break;
    }
}

// Disabling leaves the component's routines running; only DeactivateComponent and ShutDown stop
// them. onEnableCalled_ is cleared before OnDisable, so a callback that causes another disable
// does not get a second OnDisable.
void World::OnComponentEnabledChanged(Component* c) {
    if (constructionDepth_ > 0 || c->destroying_ || !c->node_->ActiveInHierarchy()) return;
    if (c->enabled_)
        ActivateComponent(c);
    else if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        Unregister(c);
        OwnerScope scope(c);
        try {
            c->OnDisable();
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        }
    }
}

void World::ActivateComponent(Component* c) {
    // Awake may destroy its own component, so the reference is tested before the members are
    // touched again.
    Ref<Component> alive(c);
    OwnerScope scope(c);
    try {
        if (!c->awoken_) {
            // Set before the call, so Awake runs once even if it throws. In that case OnEnable is
            // skipped now and comes with the next activation.
            c->awoken_ = true;
            c->Awake();
            if (!alive || c->destroying_) return;
        }
        // Tested after Awake, which may have disabled the component, deactivated its node, or
        // already enabled it through a nested call.
        if (c->enabled_ && c->node_->ActiveInHierarchy() && !c->onEnableCalled_) {
            c->onEnableCalled_ = true;
            Register(c);
            if (!c->started_ && !c->startQueued_) {
                // Start is only queued here and runs in the next RunStarts. If the component is
                // disabled before that, Unregister empties the entry and clears the flag, so
                // enabling it again queues a new one.
                c->startQueued_ = true;
                starts_.push_back(c);
            }
            c->OnEnable();
        }
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    }
}

void World::DeactivateComponent(Component* c) {
    // Comes before the early return because a disabled component can still have routines running.
    routines_->StopAll(c);
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    Unregister(c);
    OwnerScope scope(c);
    try {
        c->OnDisable();
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    }
}

void World::Register(Component* c) {
    if (c->callbacks_ & kCallsUpdate) updates_.push_back(c);
    if (c->callbacks_ & kCallsFixedUpdate) fixedUpdates_.push_back(c);
    if (c->callbacks_ & kCallsLateUpdate) lateUpdates_.push_back(c);
}

void World::Unregister(Component* c) {
    auto drop = [&](std::vector<Component*>& list) {
        auto it = std::find(list.begin(), list.end(), c);
        if (it == list.end()) return;
        // Erasing during a walk would shift the later entries. If C, at index 2 of A, B, C, D,
        // disabled itself, D would move to index 2 while the walk went on at 3, past the end of
        // the list.
        if (walking_ > 0) {
            *it = nullptr;  // compacted once the walk ends
            callbackHoles_ = true;
        } else
            list.erase(it);
    };
    if (c->callbacks_ & kCallsUpdate) drop(updates_);
    if (c->callbacks_ & kCallsFixedUpdate) drop(fixedUpdates_);
    if (c->callbacks_ & kCallsLateUpdate) drop(lateUpdates_);
    if (c->startQueued_) {
        auto it = std::find(starts_.begin(), starts_.end(), c);
        // Emptied rather than erased, since RunStarts may be going through this list by index; it
        // clears the whole list when done.
        if (it != starts_.end()) *it = nullptr;
        c->startQueued_ = false;
    }
}

World::ConstructionScope::ConstructionScope(World& world) : world_(world) {
    ++world_.constructionDepth_;
}

World::ConstructionScope::~ConstructionScope() {
    // Scopes nest, and only the closing of the outermost one wakes the components, including those
    // gathered by the inner ones.
    if (--world_.constructionDepth_ == 0) world_.AwakePending();
}

void World::AwakePending() {
    // Awake may open a scope of its own, which fills pendingAwake_ and comes back here; moving the
    // list out keeps that from disturbing this loop.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (c && !c->destroying_ && c->node_->ActiveInHierarchy()) ActivateComponent(c);
    }
}

// Destruction -------------------------------------------------------------------------------------

void World::Destroy(Node* node, float delay) {
    if (!node) return;
    if (delay > 0.0f) {
        // The node is not marked yet, so it goes on getting callbacks until the delay is over.
        delayed_.push_back({SinceStart() + delay, node, nullptr});
        return;
    }
    if (node->destroying_) return;
    struct Mark {
        // The whole subtree is marked because CallEach looks only at a component's own node, not
        // at its ancestors. Callbacks of the per-frame lists thus stop at once, though the nodes
        // live on until the flush.
        static void Apply(Node* n) {
            n->destroying_ = true;
            for (auto& c : n->children_) Apply(c.get());
        }
    };
    Mark::Apply(node);
    destroyNodes_.push_back(node);
}

void World::Destroy(Component* component, float delay) {
    if (!component) return;
    if (delay > 0.0f) {
        delayed_.push_back({SinceStart() + delay, nullptr, component});
        return;
    }
    if (component->destroying_) return;
    component->destroying_ = true;
    destroyComponents_.push_back(component);
}

void World::DestroyImmediate(Node* node) {
    if (!node) return;
#if FLING_ASSERTS
    for (Node* n = calling_ ? calling_->node_ : nullptr; n; n = n->parent_)
        FLING_ASSERT(n != node, "DestroyImmediate of the node whose callback is running; use Destroy");
#endif
    DestroyNow(node);
}

void World::ShutDown(Component* c) {
    c->destroying_ = true;
    routines_->StopAll(c);
    OwnerScope scope(c);
    try {
        if (c->onEnableCalled_) {
            c->onEnableCalled_ = false;
            Unregister(c);
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    }
    // Runs whatever happened above: the callback lists hold plain pointers, and none may remain
    // once the component is freed.
    Unregister(c);
}

// Shuts down a node's components before those of its children, and all of them before DestroyNow
// frees the subtree. The loops go by index and read the size again each turn, because callbacks
// may add to either list.
void World::CallOnDestroy(Node* node) {
    for (size_t i = 0; i < node->components_.size(); ++i) ShutDown(node->components_[i].get());
    for (size_t i = 0; i < node->children_.size(); ++i) CallOnDestroy(node->children_[i].get());
}

void World::DestroyNow(Node* node) {
    Ref<Node> alive(node);
    node->destroying_ = true;
    CallOnDestroy(node);
    // A callback may already have destroyed this node through a nested call.
    if (!alive) return;
    auto& list = node->parent_ ? node->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == node; });
    if (it == list.end()) return;
    // Taken out of its list before it is freed, so destructors that look at the parent or the
    // roots do not meet a half-destroyed entry.
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

void World::DestroyComponentNow(Component* c) {
    Node* node = c->node_;
    ShutDown(c);
    auto& list = node->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    // Rebuilt from the remaining components, since another one on the node may use the same
    // callback.
    node->componentCallbacks_ = 0;
    for (const auto& left : list) node->componentCallbacks_ |= left->callbacks_;
}

void World::ProcessDelayedDestroys() {
    if (delayed_.empty()) return;
    double now = SinceStart();
    // The due ones leave in order, into a kept list (a nested call uses its own), off the heap.
    std::vector<Delayed> ready;
    ready.swap(readyScratch_);
    // Entries not yet due are packed to the front in their order. With times 5, 2, 7 and now 3,
    // the 2 goes to ready, 7 moves to index 1, and the list is cut to two.
    size_t kept = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        if (delayed_[i].time > now) {
            if (kept != i) delayed_[kept] = std::move(delayed_[i]);
            ++kept;
        } else {
            ready.push_back(std::move(delayed_[i]));
        }
    }
    delayed_.resize(kept);
    for (auto& d : ready) {
        // A target that has died in the meantime gives null and is skipped. Destroy only queues
        // here; FlushDestroyed, next in the frame, does the freeing.
        if (Node* n = d.node.Get()) Destroy(n);
        if (Component* c = d.component.Get()) Destroy(c);
    }
    ready.clear();
    readyScratch_.swap(ready);
}

void World::FlushDestroyed() {
    // The pending lists trade places with kept ones (a nested call takes its own), so that
    // destroying does not reach the heap. OnDestroy may destroy more: loop until nothing is left.
    std::vector<Ref<Component>> components;
    std::vector<Ref<Node>> nodes;
    components.swap(flushComponents_);
    nodes.swap(flushNodes_);
    while (!destroyComponents_.empty() || !destroyNodes_.empty()) {
        components.swap(destroyComponents_);
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        components.clear();
        nodes.swap(destroyNodes_);
        // A child queued along with its parent is freed once: whichever goes first, the other's
        // reference is either still valid or empty.
        for (auto& ref : nodes)
            if (Node* n = ref.Get()) DestroyNow(n);
        nodes.clear();
    }
    flushComponents_.swap(components);
    flushNodes_.swap(nodes);
}

// Frame -------------------------------------------------------------------------------------------

template <class F>
void World::CallEach(std::vector<Component*>& list, F&& call) {
    ++walking_;
    size_t count = list.size();  // components added during the walk wait for the next one
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Passes over holes, components whose Start has not run yet, and anything marked for
        // destruction earlier in the same walk.
        if (!c || !c->started_ || c->destroying_ || c->node_->destroying_) continue;
        Component* outer = std::exchange(calling_, c);
        OwnerScope scope(c);
        try {
            call(c);
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        }
        calling_ = outer;
    }
    // Walks can nest, and only the outermost may compact, as an outer one still relies on its
    // indices.
    if (--walking_ == 0) CompactCallbackLists();
}

void World::CompactCallbackLists() {
    // Most walks leave no hole: the lists are not scanned for one then.
    if (!callbackHoles_) return;
    callbackHoles_ = false;
    std::erase(updates_, nullptr);
    std::erase(fixedUpdates_, nullptr);
    std::erase(lateUpdates_, nullptr);
}

void World::RunStarts() {
    if (starts_.empty()) return;
    ++walking_;
    // Start may enable more components; they are appended and run in this same pass.
    for (size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i];
        if (!c) continue;
        starts_[i] = nullptr;
        c->startQueued_ = false;
        if (c->started_ || c->destroying_ || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not repeated and the component still gets
        // its per-frame callbacks.
        c->started_ = true;
        Component* outer = std::exchange(calling_, c);
        OwnerScope scope(c);
        try {
            c->Start();
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        }
        calling_ = outer;
    }
    starts_.clear();
    if (--walking_ == 0) CompactCallbackLists();
}

void World::Publish(WorldPhase phase) {
    auto& subs = phases_[static_cast<int>(phase)];
    for (size_t i = 0; i < subs.size(); ++i) {
        try {
            subs[i].system->OnPhase(phase);
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        }
    }
}

void World::Subscribe(WorldPhase phase, WorldSystem* system, int order) {
    auto& subs = phases_[static_cast<int>(phase)];
    // Inserts before the first higher order, so equal orders keep the order of subscription: with
    // 0 and 10 present, a new 0 lands between them.
    auto it = std::find_if(subs.begin(), subs.end(), [&](const Subscription& s) { return s.order > order; });
    subs.insert(it, {system, order});
}

void World::Unsubscribe(WorldSystem* system) {
    for (auto& subs : phases_) std::erase_if(subs, [&](const Subscription& s) { return s.system == system; });
}

void World::RunFixedStep() {
    TimeState& t = clock_;
    // While this is set, Time::DeltaTime and Time::SinceStart give the step's values, so the same
    // component code works in FixedUpdate and Update.
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    // Components enabled since the last pass get Start here and so take part in this very step.
    RunStarts();
    CallEach(fixedUpdates_, [](Component* c) { c->FixedUpdate(); });
    Publish(WorldPhase::FixedBeforeStep);
    Publish(WorldPhase::PhysicsStep);
    routines_->Resume(RoutineScheduler::Point::FixedStep);
    t.inFixedStep = false;
}

void World::Frame(double realDeltaSeconds) {
    // The facades read this world while its frame runs, whichever world was current before.
    World* outer = std::exchange(current, this);
    TimeState& t = clock_;
    double real = std::max(0.0, realDeltaSeconds);
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(real);
    t.unscaledTime += real;
    // Caps the catching up after a long stall. With the defaults and an empty accumulator, a frame
    // of 1 s gives a deltaTime of 0.333 and 16 steps of 0.02, leaving about 0.013; unscaledTime
    // still grows by the full second.
    double clamped = std::min(real, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(clamped * t.timeScale);
    t.time += t.deltaTime;

    Publish(WorldPhase::Input);
    RunStarts();

    // Fed with scaled time: at a time scale of 0 no steps run, while Update is still called with a
    // delta of 0.
    fixedAccumulator_ += t.deltaTime;
    while (fixedAccumulator_ + kStepTolerance >= t.fixedDeltaTime) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        RunFixedStep();
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // Components enabled during the physics steps start before this Update. Those enabled in
    // Update itself wait for the next frame's first pass, and CallEach leaves them out of
    // LateUpdate until then.
    RunStarts();
    CallEach(updates_, [](Component* c) { c->Update(); });
    Publish(WorldPhase::AfterUpdate);
    routines_->Resume(RoutineScheduler::Point::Frame);

    CallEach(lateUpdates_, [](Component* c) { c->LateUpdate(); });
    Publish(WorldPhase::AfterLateUpdate);
    // Goes before the flush, so what falls due now is gone before the render phase.
    ProcessDelayedDestroys();
    FlushDestroyed();

    Publish(WorldPhase::Render);
    // The earlier world may have been destroyed during the frame, so its pointer is compared with
    // the live ones and never followed. If none was current before, nothing is restored.
    if (std::find(LiveWorlds().begin(), LiveWorlds().end(), outer) != LiveWorlds().end()) current = outer;
}
