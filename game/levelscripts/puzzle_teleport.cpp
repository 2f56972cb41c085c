/*
 * Update follows one press from pointer down to release, remembers where the aim was last seen,
 * and starts the coroutine if that spot was within teleportDist. The coroutine moves the node,
 * waits, moves it on and advances next_. Meanwhile busy_ shuts out new input, and finished_ ends
 * aiming once next_ reaches the end of the list. MoveInstant stands apart: it cancels a running
 * routine and leaves next_ as it was.
 */
#include "game/levelscripts/puzzle_teleport.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/input_manager.h"
#include "game/player/player.h"

namespace {
constexpr float kBlockerAhead = 2;
}  // namespace

std::optional<Vec3> Teleport::AimPosition() const {
    Main* main = Main::instance.Get();
    Level* level = main ? main->level.Get() : nullptr;
    Player* player = level ? level->player.Get() : nullptr;
    const Node* aim = player ? player->Target() : nullptr;
    if (!aim || !aim->ActiveInHierarchy()) return std::nullopt;
    return aim->Position();
}

void Teleport::Update() {
    if (!isAimTrigger || finished_ || busy_) return;
    Main* main = Main::instance.Get();
    const InputManager* input = main ? main->input.Get() : nullptr;
    if (!input) return;
    if (input->justPointerDown) {
        armed_ = true;
        // Forgets the aim of the previous press, so a release with no marker seen during this
        // press does nothing.
        lastAim_.reset();
    }
    if (!armed_) return;
    // The aim marker is put away on release: judge by where it was while the finger was down.
    if (!input->justPointerUp) {
        if (auto aim = AimPosition()) lastAim_ = aim;
        return;
    }
    armed_ = false;
    if (!lastAim_ || Math::Distance(*lastAim_, node()->Position()) > teleportDist) return;
    busy_ = true;
    teleporting_ = StartRoutine(CoTeleport());
}

void Teleport::JumpTo(const Node& point) {
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetPosition(point.Position());
        // Clears the speed built up before the jump, so the body does not carry it on from the new
        // place.
        body->SetVelocity(Vec3(0.0f));
    }
    node()->SetPosition(point.Position());
}

Routine Teleport::CoTeleport() {
    onBeginTeleport.Invoke();
    if (teleportTmp) JumpTo(*teleportTmp);
    co_yield WaitSeconds{teleportDelay};
    // An unset entry leaves the node where it is but still uses up its turn, since next_ advances
    // either way.
    if (next_ < teleportPoints.size() && teleportPoints[next_]) JumpTo(*teleportPoints[next_]);
    ++next_;
    if (blocker) blocker->SetPosition(node()->Position() + Vec3(0, 0, kBlockerAhead));
    onEndTeleport.Invoke();
    if (next_ >= teleportPoints.size()) {
        finished_ = true;
        onFinalTeleport.Invoke();
        onBeginTeleport.RemoveAllListeners();
        onEndTeleport.RemoveAllListeners();
        onFinalTeleport.RemoveAllListeners();
    }
    busy_ = false;
}

void Teleport::MoveInstant(int index) {
    // The stopped routine never reaches its own reset of busy_, so the flag is cleared here;
    // otherwise aiming would stay locked. A bad index still cancels the teleport but moves
    // nothing.
    if (busy_) StopRoutine(teleporting_);
    busy_ = false;
    if (index >= 0 && index < static_cast<int>(teleportPoints.size()) && teleportPoints[index])
        JumpTo(*teleportPoints[index]);
}

void Teleport::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("isAimTrigger", isAimTrigger);
    v("teleportDist", teleportDist, FieldRange::AtLeast(0));
    v("teleportTmp", teleportTmp);
    v("teleportDelay", teleportDelay, FieldRange::AtLeast(0));
    v("teleportPoints", teleportPoints);
    v("blocker", blocker);
    v("onBeginTeleport", onBeginTeleport);
    v("onEndTeleport", onEndTeleport);
    v("onFinalTeleport", onFinalTeleport);
}
