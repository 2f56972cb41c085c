/*
 * Casts a thin sphere from the main camera through the pointer and, while it hits something on the
 * EnemyBeforePunch layer, moves this node away from the hit point. Start wraps the animator's
 * controller in an override, which lets PlayClip swap the clip behind the Default state. The
 * running_ flag makes a clip start only when fleeing begins or ends, not on every frame. The two
 * marker spheres are created in Start and destroyed with the component.
 */
#include "game/levelscripts/device_chase.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_override_controller.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/main.h"
#include "game/player/input_manager.h"

void Chase::Start() {
    animator_ = GetComponent<Animator>();
    if (!animator_) animator_ = node()->GetComponentInChildren<Animator>();
    if (animator_ && animator_->RuntimeController()) {
        // The override belongs to this runner alone, so swapping its clip leaves other users of
        // the base controller untouched.
        override_ = std::make_shared<AnimatorOverrideController>(animator_->RuntimeController());
        animator_->SetRuntimeController(override_);
    }
    aimMarker_ = Marker("ChaseAim");
    runnerMarker_ = Marker("ChaseRunner");
}

Node* Chase::Marker(const char* name) {
    Node* marker = world().CreateNode(name);
    marker->SetLocalScale(Vec3(0.2f));
    marker->AddComponent<MeshFilter>()->primitive = PrimitiveType::Sphere;
    marker->AddComponent<MeshRenderer>();
    return marker;
}

void Chase::OnDestroy() {
    // The markers are this runner's: they go with it.
    if (aimMarker_) world().Destroy(aimMarker_.Get());
    if (runnerMarker_) world().Destroy(runnerMarker_.Get());
}

void Chase::PlayClip(const std::string& name) {
    if (!animator_ || !override_) return;
    // If the clip does not load, the previous override stays and Default restarts with it.
    if (auto clip = Resources::Load<AnimationClip>("Animations/" + name)) override_->Set("Default", clip);
    animator_->speed = 1;
    animator_->Play("Default", 0, 0);
}

void Chase::Update() {
    const InputManager* input =
        Main::instance && Main::instance->input ? Main::instance->input.Get() : nullptr;
    if (!input || !input->pointerDown) return;
    bool aimed = false;
    Vec3 aim(0.0f);
    if (const Camera* cam = Camera::Main()) {
        RaycastHit hit;
        // Inverting the single layer bit keeps every layer except EnemyCollider, so those
        // colliders cannot stop the cast before it reaches the layer tested below.
        const uint32_t allButEnemyColliders = ~(1u << Layers::EnemyCollider);
        if (Physics::SphereCast(cam->ScreenPointToRay(Vec2(input->pointerDownPos)), kAimRadius, hit,
                                Physics::Infinity, allButEnemyColliders) &&
            hit.collider && hit.collider->node()->Layer() == Layers::EnemyBeforePunch) {
            aimed = true;
            aim = hit.point;
        }
    }
    Rigidbody* body = GetComponent<Rigidbody>();
    const Vec3 here = body ? body->Position() : node()->Position();
    if (aimed) {
        if (!running_) PlayClip(chaseAnimationName);
        running_ = true;
        Vec3 away = here - aim;
        // Dropping the height keeps the flight level, wherever on the body the player aims.
        away.y = 0;
        // The vector is not normalized, so the step grows with the distance from the aim. With the
        // runner at (3, 0, 0), the aim at (1, 1, 0), speed 1 and a 0.02 s frame, away is (2, 0, 0)
        // and the runner moves 0.04 along x.
        const Vec3 next = here + speed * away * Time::DeltaTime();
        if (body)
            body->MovePosition(next);
        else
            node()->SetPosition(next);
        if (aimMarker_) aimMarker_->SetPosition(aim);
    } else if (running_) {
        running_ = false;
        PlayClip(idleAnimationName);
    }
    // Uses the position read before this frame's move, so the marker trails a moving runner by one
    // step.
    if (runnerMarker_) runnerMarker_->SetPosition(here);
}

void Chase::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("speed", speed);
    v("chaseAnimationName", chaseAnimationName);
    v("idleAnimationName", idleAnimationName);
}
