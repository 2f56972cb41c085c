/*
 * Runs each mole as a coroutine that borrows a hole from a shared manager. The manager marks a
 * hole as taken when it hands one out and clears the mark when the same position comes back. A
 * mole remembers its hole in hole_, and every way out of its cycle, destruction included, goes
 * through GiveBackHole. Being killed or grabbed ends the cycle.
 */
#include "game/levelscripts/mole_holes.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/levelscripts/mole_out_of_play.h"

namespace {
// One manager per level: it dies with the level, so no hole stays taken by a mole of a level that
// is gone.
Ref<Mogura2Manager> instance;
constexpr float kArrived = 0.001f;
}  // namespace

Mogura2Manager* Mogura2Manager::Instance() {
    return instance.Get();
}

void Mogura2Manager::Awake() {
    // A second manager removes its own node and collects no holes. The check in OnDestroy then
    // keeps it from clearing the first one's registration.
    if (instance && instance.Get() != this) {
        world().Destroy(node());
        return;
    }
    instance = this;
    CollectHoles();
}

void Mogura2Manager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void Mogura2Manager::CollectHoles() {
    holes_.clear();
    for (const auto& child : node()->Children()) {
        // True only for a prefix: "Hole_3" counts, "BigHole_3" does not.
        if (child->Name().rfind("Hole_", 0) != 0) continue;
        const Vec3 p = child->Position();
        // The world Z goes into the vector's y; the height is dropped, since each mole uses its
        // own.
        holes_.push_back({Vec2(p.x, p.z)});
    }
    if (holes_.empty()) Log::Error("Hole座標リストが空です。");
}

std::optional<Vec2> Mogura2Manager::TakeFreeHole() {
    std::vector<size_t> free;
    for (size_t i = 0; i < holes_.size(); ++i)
        if (!holes_[i].taken) free.push_back(i);
    if (free.empty()) {
        Log::Error("利用可能な座標がありません。");
        return std::nullopt;
    }
    Hole& hole = holes_[free[Random::Range(0, static_cast<int>(free.size()))]];
    hole.taken = true;
    return hole.position;
}

void Mogura2Manager::FreeHole(Vec2 position) {
    // Exact comparison works because the mole returns the very value TakeFreeHole gave it. An
    // unknown position changes nothing.
    for (Hole& hole : holes_)
        if (hole.taken && hole.position == position) {
            hole.taken = false;
            return;
        }
}

void Mogura2::Start() {
    enemy_ = GetComponent<Enemy>();
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    // Serves as the sunken height in every hole.
    startHeight_ = node()->Position().y;
    StartRoutine(CoMole());
}

void Mogura2::GiveBackHole() {
    // Emptying hole_ below makes repeated calls harmless, such as the end of CoMole followed by
    // OnDestroy. The manager may already be gone when a level closes.
    if (!hole_) return;
    if (Mogura2Manager* manager = Mogura2Manager::Instance()) manager->FreeHole(*hole_);
    hole_.reset();
}

Routine Mogura2::CoMoveToHeight(float y) {
    for (;;) {
        const Vec3 p = node()->Position();
        if (std::fabs(p.y - y) <= kArrived || MoleOutOfPlay(enemy_.Get())) co_return;
        const float step = moveSpeed * Time::DeltaTime();
        // The last step lands on y instead of passing it: with a step of 0.25 towards 2, a mole at
        // 1 goes to 1.25 and one at 1.9 goes to 2.
        const float next = std::fabs(y - p.y) <= step ? y : p.y + std::copysign(step, y - p.y);
        node()->SetPosition(Vec3(p.x, next, p.z));
        co_yield NextFrame{};
    }
}

Routine Mogura2::CoMole() {
    co_yield WaitSeconds{startDelay};
    while (!MoleOutOfPlay(enemy_.Get())) {
        Mogura2Manager* manager = Mogura2Manager::Instance();
        hole_ = manager ? manager->TakeFreeHole() : std::nullopt;
        // With no hole to take, the mole stays where it is and tries again after moveDelay.
        if (hole_) {
            node()->SetPosition(Vec3(hole_->x, startHeight_, hole_->y));
            co_yield CoMoveToHeight(popUpHeight);
            co_yield WaitSeconds{aoriDelay};
            // Leaving here skips moveDelay, so the hole of a mole caught while it was up is freed
            // at once.
            if (MoleOutOfPlay(enemy_.Get())) break;
            co_yield CoMoveToHeight(startHeight_);
        }
        co_yield WaitSeconds{moveDelay};
        GiveBackHole();
    }
    // Out of play (dead or in the hand): the hole it stood in is free for the others.
    GiveBackHole();
}

void Mogura2::OnDestroy() {
    GiveBackHole();
}

void Mogura2::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("startDelay", startDelay, FieldRange::AtLeast(0));
    v("aoriDelay", aoriDelay, FieldRange::AtLeast(0));
    v("moveDelay", moveDelay, FieldRange::AtLeast(0));
    v("popUpHeight", popUpHeight);
    v("moveSpeed", moveSpeed, FieldRange::AtLeast(0));
}
