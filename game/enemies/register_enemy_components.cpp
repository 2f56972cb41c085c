/*
 * Fills the component registry with the enemy, its container and their companion components, each
 * under a string name equal to its class name. Where a component has methods to be reached by
 * name, Operation calls are chained onto its registration, pairing a string with a member function
 * pointer. The function keeps no state of its own; everything goes into the registry passed in.
 */
#include "game/enemies/register_enemy_components.h"

#include "engine/core/component_registry.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/attach_scene_texture_to_enemy.h"
#include "game/enemies/capture_scene_camera.h"
#include "game/enemies/collision_event_handlers_broadcast.h"
#include "game/enemies/dead_listener.h"
#include "game/enemies/do_not_use_ragdoll_collider.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_aliving_particle_controller.h"
#include "game/enemies/enemy_eye_renderers_cache.h"
#include "game/enemies/enemy_impact_detection.h"
#include "game/enemies/enemy_parent.h"
#include "game/enemies/enemy_transform_synchronizer.h"
#include "game/enemies/eye_material_replacer.h"
#include "game/enemies/plane_covering_enemy.h"

void RegisterEnemyComponents(ComponentRegistry& registry) {
    // The strings are independent of the C++ identifiers: renaming a method here breaks the build
    // at the pointer, but leaves the registered name as it was. Data that refers to the old string
    // would not be caught by the compiler.
    registry.Register<Enemy>("Enemy")
        .Operation("ChangeAnimation", &Enemy::ChangeAnimation)
        .Operation("SetDead", &Enemy::SetDead)
        .Operation("SetLookBool", &Enemy::SetLookBool)
        .Operation("SetLookWhenOtherDead", &Enemy::SetLookWhenOtherDead)
        .Operation("SwitchFreePoseMode", &Enemy::SwitchFreePoseMode)
        .Operation("SetDefaultMaterial", &Enemy::SetDefaultMaterial)
        .Operation("StopAnimation", &Enemy::StopAnimation);
    registry.Register<EnemyParent>("EnemyParent");
    registry.Register<EnemyImpactDetection>("EnemyImpactDetection");
    registry.Register<ABTestHitReaction>("ABTestHitReaction");
    registry.Register<DeadListener>("DeadListener");
    // The spelling matches the class name, so a correction in one place only would split the two.
    registry.Register<EnemyAlivingParticleController>("EnemyAlivingParticleController")
        .Operation("Hide", &EnemyAlivingParticleController::Hide);
    registry.Register<EyeMaterialReplacer>("EyeMaterialReplacer")
        .Operation("ReplaceMaterial", &EyeMaterialReplacer::ReplaceMaterial);
    registry.Register<EnemyEyeRenderersCache>("EnemyEyeRenderersCache")
        .Operation("ManualUpdateReplacer", &EnemyEyeRenderersCache::ManualUpdateReplacer);
    registry.Register<DoNotUseRagdollCollider>("DoNotUseRagdollCollider")
        .Operation("OnKill", &DoNotUseRagdollCollider::OnKill);
    registry.Register<CollisionEventHandlersBroadcast>("CollisionEventHandlersBroadcast")
        .Operation("Initialize", &CollisionEventHandlersBroadcast::Initialize);
    registry.Register<EnemyTransformSynchronizer>("EnemyTransformSynchronizer");
    // No operations are needed here: this component works through Awake and Update and takes its
    // settings from Fields.
    registry.Register<PlaneCoveringEnemy>("PlaneCoveringEnemy");
    registry.Register<CaptureSceneCamera>("CaptureSceneCamera")
        .Operation("CacheMainCamera", &CaptureSceneCamera::CacheMainCamera);
    registry.Register<AttachSceneTextureToEnemy>("AttachSceneTextureToEnemy");
}
