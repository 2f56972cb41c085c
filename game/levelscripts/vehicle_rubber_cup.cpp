/*
 * The manager keeps one cup loaded in `item` and moves itself to the palm each frame. A cup that
 * touches an enemy only remembers it, and LateUpdate then attaches it to the nearest ragdoll body;
 * other accepted contacts attach it at once. Both paths end in Stick, which clears the manager's
 * `item` so that the next grab loads a new cup. The cup finds its manager through its parents, so
 * it has to be created beneath it.
 */
#include "game/levelscripts/vehicle_rubber_cup.h"

#include <limits>

#include "engine/anim/springy_bone.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"
#include "game/player/hand.h"
#include "game/player/player.h"

void RubberCupManager::Start() {
    Log::Info("[RubberCupManager.Start]");
    player = node()->GetComponentInParent<Player>();
    if (!player || !prefab) return;
    // The first cup is loaded without waiting for a grab.
    Load();
    Listen();
}

void RubberCupManager::Listen() {
    // Called every frame, so it does nothing until the player's hand is a different one; then the
    // listener moves from the old hand to the new. A `grabListener_` of 0 means none is
    // registered.
    if (hand_ == player->hand) return;
    if (hand_ && grabListener_) hand_->onGrab.Remove(grabListener_);
    grabListener_ = 0;
    hand_ = player->hand;
    if (hand_) grabListener_ = hand_->onGrab.Add([this] { OnGrab(); });
}

void RubberCupManager::LateUpdate() {
    // The loaded cup rides at the hand's palm; the hand itself is made at run time (and remade
    // when the player picks another), so the dispenser follows it instead of sitting inside it.
    if (!player || !prefab) return;
    Listen();
    if (!player->hand) return;
    if (Rigidbody* palm = player->hand->node()->GetComponentInChildren<Rigidbody>())
        node()->SetPositionAndRotation(palm->node()->Position(), palm->node()->Rotation());
}

void RubberCupManager::OnDestroy() {
    // The listener captures `this`, so it must not outlive the manager.
    if (hand_ && grabListener_) hand_->onGrab.Remove(grabListener_);
    grabListener_ = 0;
}

void RubberCupManager::OnGrab() {
    Log::Info("[RubberCupManager.OnGrab] {}", item ? item->Name() : std::string("null"));
    if (!item) Load();
}

void RubberCupManager::Load() {
    // `prefab` is not checked here: Start checks it first, and the grab listener is added only
    // past the same check.
    Node* cup = prefab->Instantiate(world(), node());
    if (!cup) return;
    // Position and scale are reset so that values saved in the template do not shift or resize the
    // cup in the hand.
    cup->SetLocalPosition(Vec3(0.0f));
    cup->SetLocalScale(Vec3(1.0f));
    item = cup;
}

void RubberCupManager::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("prefab", prefab);
    v("item", item);
}

void RubberCup::Start() {
    // Looked up now because sticking moves the cup out from under the manager, where this search
    // would no longer find it.
    manager = node()->GetComponentInParent<RubberCupManager>();
    springyBone_ = node()->GetComponentInChildren<SpringyBone>(true);
    if (springyBone_) springyBone_->SetEnabled(false);
}

void RubberCup::OnTriggerEnter(Collider& other) {
    // Once an enemy is chosen, later contacts are ignored, so a wall touched in the same frame
    // cannot take the cup.
    if (stuck_ || target_ || other.node()->Name() == "Ground") return;
    if (other.node()->GetComponentInParent<Player>()) return;
    if (RubberCup* cup = other.node()->GetComponentInParent<RubberCup>(); cup && cup != this) return;
    if (Enemy* enemy = other.node()->GetComponentInParent<Enemy>()) {
        // Sticks after this frame's updates, to the body nearest by then.
        target_ = enemy;
        return;
    }
    node()->SetParent(other.node());
    Log::Info("OnTriggerEnter: ${}", other.node()->Name());
    Stick();
}

void RubberCup::LateUpdate() {
    if (!target_ || stuck_) return;
    Rigidbody* nearest = nullptr;
    // Starting at infinity lets the first body found win. Squared distances order the same way as
    // real ones: 2 and 3 units compare as 4 and 9.
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<Rigidbody>& body : target_->GetRagdollRigidbodies()) {
        if (!body) continue;
        const float d = Math::SqrLength(body->node()->Position() - node()->Position());
        if (d < best) {
            best = d;
            nearest = body.Get();
        }
    }
    // `target_` stays set, so the search runs again next frame.
    if (!nearest) return;
    node()->SetParent(nearest->node());
    node()->SetPosition(nearest->node()->Position());
    Stick();
}

void RubberCup::Stick() {
    stuck_ = true;
    if (audioSource && audioClip) {
        audioSource->pitch = Random::Range(0.9f, 1.1f);
        audioSource->PlayOneShot(audioClip.Shared());
    }
    if (springyBone_) springyBone_->SetEnabled(true);
    if (manager) manager->item = nullptr;
}

void RubberCup::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("audioSource", audioSource);
    v("audioClip", audioClip);
}
