/*
 * Turns the pointer's press, drag and release into calls on a hand that is loaded under this node.
 * Start looks for the level above and passes it to Init, and Update does nothing until both that
 * hand and the input manager exist. Within a frame the order is press, aim, release, so a release
 * goes to the point aimed at last. That point lives in the marker's position, or in aim_ when no
 * marker is set.
 */
#include "game/levelscripts/held_mirror.h"

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/hand.h"
#include "game/player/input_manager.h"

namespace {
const char* const kHandResource = "Hands/HandPunch";
}  // namespace

void Mirror::Init(Level& lv) {
    // A repeated call keeps the first hand, so Init may run before Start without loading a second
    // one.
    if (hand) return;
    Node* instance = Instantiate(world(), kHandResource, node());
    Hand* created = instance ? instance->GetComponent<Hand>() : nullptr;
    if (!created) {
        if (instance) Log::Error("Mirror: \"{}\" has no Hand component", kHandResource);
        return;
    }
    hand = created;
    created->Init(lv, nullptr, kThrowForce);
}

void Mirror::Start() {
    if (hand) return;
    if (Level* lv = node()->GetComponentInParent<Level>())
        Init(*lv);
    else
        Log::Error("Mirror \"{}\": no Level above it, so no hand", node()->Name());
}

void Mirror::Update() {
    InputManager* input = Main::instance ? Main::instance->input.Get() : nullptr;
    if (!input || !hand) return;
    if (input->justPointerDown) {
        hand->JustPointerDown();
        if (target) target->SetActive(true);
    }
    // The press is tested too, so its own frame aims even if pointerDown is not set yet.
    if (input->pointerDown || input->justPointerDown) Aim();
    if (input->justPointerUp) {
        hand->JustPointerUp(target ? target->Position() : aim_);
        // Like the player's marker, it is not left lying where the last aim was.
        if (target) target->SetActive(false);
    }
}

void Mirror::Aim() {
    const Camera* camera = Camera::Main();
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(Vec2(Main::instance->input->pointerDownPos));
        RaycastHit hit;
        // Unlike the player's aim this one sees held bodies; triggers are seen through all the same.
        if (Physics::SphereCast(ray, kAimRadius, hit, Physics::Infinity, ~(1u << Layers::EnemyCollider),
                                QueryTriggerInteraction::Ignore) &&
            hit.collider) {
            Node* hitNode = hit.collider->node();
            // A surface on this layer still ends the cast, so nothing behind it is aimed at, but
            // the marker stays at its last point.
            if (hitNode->Layer() != Layers::StopAim) {
                aim_ = hit.point;
                if (target) {
                    target->SetPosition(hit.point);
                    target->LookAt(camera->node()->Position());
                }
            }
            // A stamp left by the player's hand would make this hand skip the enemy as caught already.
            if (Enemy* enemy = hitNode->GetComponentInParent<Enemy>()) enemy->punchId = 0;
        }
    }
    // Reached even when the cast hits nothing: the hand is then fed the previous point again.
    const Vec3 at = target ? target->Position() : aim_;
    hand->PointerDown(at);
    if (target && hand->GetRigidbody()) {
        const float distance = Math::Distance(hand->GetRigidbody()->Position(), at);
        // Half the distance, held between 0.5 and 1.5: a hand 2 m away gives scale 1, anything
        // nearer than 1 m gives 0.5 and anything beyond 3 m gives 1.5.
        target->SetLocalScale(Vec3(Math::Clamp(0.5f * distance, 0.5f, 1.5f)));
    }
}

void Mirror::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
}
