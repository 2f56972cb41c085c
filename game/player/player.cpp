/*
 * Splits the player's frame into two passes. ManualUpdate reads the pointer, casts from the
 * camera, moves the aim marker and hands its position to the hand; ManualLateUpdate moves a
 * resting hand to the virtual camera. Init must come first: without `main` there is no input, and
 * without `mainCamera` neither cast nor shake. The marker doubles as the store of the last aim,
 * written by the cast and read back for the hand's calls. A shake switches the virtual camera off
 * until it completes, so that the two do not move one camera at once.
 */
#include "game/player/player.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/owner_scope.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/enemies/enemy.h"
#include "game/flow/main.h"
#include "game/flow/main_ui.h"
#include "game/flow/manual_coroutine.h"
#include "game/player/hand.h"
#include "game/player/input_manager.h"
#include "game/progress/ab_tests.h"

namespace {
/// Where the marker waits, out of sight, between two aims.
constexpr Vec3 kHiddenTarget{0, 0, -100};
}  // namespace

// Starts from all 32 bits and clears two: with layers 10 and 12 the cleared bits are 0x1400, which
// leaves 0xFFFFEBFF.
uint32_t Player::AimMask() {
    return ~((1u << Layers::EnemyCollider) | (1u << Layers::Grabbed));
}

namespace {
constexpr float kShakeDuration = 0.65f;
constexpr int kShakeVibrato = 30;
}  // namespace

void Player::Init(Main& main, Level&) {
    this->main = &main;
    mainCamera = Camera::Main();
    // Blasts shake the camera, each new shake replacing the last; a chain of them in one frame
    // leaves the replaced ones to be recycled after it, so several find their storage ready.
    Tween::ReserveShakes(world(), 4, kShakeDuration, kShakeVibrato);
}

// The old hand goes before the new one is loaded, so after a failure there is no hand and
// ManualUpdate returns early until a later call succeeds.
void Player::SetHand(const std::string& handName, Level& level) {
    if (hand) world().Destroy(hand->node());
    hand = nullptr;
    Node* instance = Instantiate(world(), "Hands/" + handName, node());
    Hand* created = instance ? instance->GetComponent<Hand>() : nullptr;
    if (!created) {
        if (instance) Log::Error("\"Hands/{}\" has no Hand component", handName);
        return;
    }
    hand = created;
    created->Init(level, node(), throwForce);
}

void Player::ManualUpdate() {
    InputManager* input = main ? main->input.Get() : nullptr;
    if (!input || !hand) return;

    // Handled ahead of the cast, so on the frame of a press the hand gets JustPointerDown before
    // its first PointerDown.
    if (input->justPointerDown) {
        if (main->mainUi) main->mainUi->HideFingerUi();
        hand->JustPointerDown();
        const bool show = targetEnabled && AbTests::CrosshairEnabled;
        if (target) target->SetActive(show);
        if (show && hideTargetCo) {
            StopRoutine(hideTargetCo);
            hideTargetCo = {};
        }
    }

    if (input->pointerDown || input->justPointerDown) {
        RaycastHit hit;
        bool hitSomething = false;
        if (mainCamera) {
            const Ray ray = mainCamera->ScreenPointToRay(Vec2(input->pointerDownPos));
            // Gimmick volumes (blasts, force fields, black-hole ranges) are triggers: the aim goes
            // through them to what is inside.
            hitSomething = Physics::SphereCast(ray, kAimRadius, hit, Physics::Infinity, AimMask(),
                                               QueryTriggerInteraction::Ignore);
        }
        // Leaves the whole method: the marker keeps its last place and the hand gets no
        // PointerDown this frame.
        if (hitSomething && hit.collider && hit.collider->node()->Layer() == Layers::StopAim) return;
        // On a miss the marker stays put, so the hand goes on aiming at the last point hit.
        // `mainCamera` needs no check inside, since a hit is only possible when it exists.
        if (hitSomething && target) {
            target->SetPosition(hit.point);
            target->LookAt(mainCamera->node()->Position());
            if (Enemy* enemy = hit.collider ? hit.collider->node()->GetComponentInParent<Enemy>() : nullptr)
                enemy->coForceLookAt.reset();
        }
        const Vec3 aim = target ? target->Position() : kHiddenTarget;
        hand->PointerDown(aim);
        if (target && hand->GetRigidbody()) {
            const float distance = Math::Distance(hand->GetRigidbody()->Position(), aim);
            // Half the distance, held between 0.5 and 1.5: at 2 units the scale is 1, below 1 unit
            // it stays 0.5, and from 3 units on it stays 1.5.
            target->SetLocalScale(Vec3(Math::Clamp(0.5f * distance, 0.5f, 1.5f)));
        }
    }

    // The hand must read the marker before it is moved away; in the reverse order the release
    // would aim at kHiddenTarget.
    if (input->justPointerUp) {
        hand->JustPointerUp(target ? target->Position() : kHiddenTarget);
        if (target) target->SetPosition(kHiddenTarget);
    }
}

void Player::ManualLateUpdate() {
    if (Main::game && (Main::game->rewardData || Main::game->selectHandData)) return;
    // A punching hand is left alone, as moving it to the camera would undo its reach.
    if (hand && !hand->Punching() && virtualCamera)
        hand->node()->SetPosition(virtualCamera->node()->Position());
}

void Player::ShakeCamera() {
    ShakeCamera(kShakeDuration, Vec3(0, 0, AbTests::ShakePower), kShakeVibrato);
}

void Player::ShakeCamera(float duration, Vec3 strength, int vibrato) {
    if (!mainCamera) return;
    // Its handlers use this player, whichever component asked for the shake.
    OwnerScope owner(this);
    // The kill handler puts the camera back where the previous shake found it.
    _shakeCameraTweener.Kill(false);
    if (virtualCamera) virtualCamera->SetEnabled(false);
    Node* camera = mainCamera->node();
    // Read after the Kill, whose handler has put the camera back. Read earlier, it would take a
    // shaken offset for the rest position, and chained shakes would make the camera drift.
    shakeRestPosition_ = camera->LocalPosition();
    // The rotation turns `strength` from camera space into world space: (0, 0, 0.75) under a
    // camera turned 90° about y becomes (0.75, 0, 0).
    _shakeCameraTweener =
        Tween::ShakePosition(camera, duration, camera->Rotation() * strength, vibrato, 90.0f, false, true)
            .SetUpdate(true)
            .OnKill([this] {
                if (mainCamera) mainCamera->node()->SetLocalPosition(shakeRestPosition_);
            })
            .OnComplete([this] {
                if (virtualCamera) virtualCamera->SetEnabled(true);
            });
}

// Casts one ray as a sphere and then as a line, so the log shows what the radius adds. Unlike
// ManualUpdate it passes no trigger setting, so the default applies.
void Player::TestRayCast() {
    if (!mainCamera) return;
    const Ray ray = mainCamera->ScreenPointToRay(Vec2(testPointer));
    RaycastHit hit;
    Log::Info("xx - SphereCast");
    if (Physics::SphereCast(ray, kAimRadius, hit, Physics::Infinity, AimMask()) && hit.collider &&
        hit.collider->node()->Layer() != Layers::StopAim)
        Log::Info("xx - " + hit.collider->node()->Name());
    Log::Info("xx - RayCast");
    if (Physics::Raycast(ray, hit, Physics::Infinity, AimMask()) && hit.collider &&
        hit.collider->node()->Layer() != Layers::StopAim)
        Log::Info("xx - " + hit.collider->node()->Name());
}

void Player::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("hand", hand);
    v("target", target);
    v("virtualCamera", virtualCamera);
    v("targetEnabled", targetEnabled);
    v("throwForce", throwForce);
    v("testPointer", testPointer);
}
