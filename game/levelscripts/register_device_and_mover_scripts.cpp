#include "engine/core/component_registry.h"
#include "game/levelscripts/device_camera_follow.h"
#include "game/levelscripts/device_contact_kills.h"
#include "game/levelscripts/device_movers.h"
#include "game/levelscripts/device_pendulum.h"
#include "game/levelscripts/device_physics_helpers.h"
#include "game/levelscripts/device_scene_switches.h"
#include "game/levelscripts/register_level_scripts.h"

void RegisterDeviceAndMoverScripts(ComponentRegistry& registry) {
    registry.Register<KillOnContact>("KillOnContact");
    registry.Register<ArmedKillGimmick>("ArmedKillGimmick")
        .Operation("SetActiveCheckFlag", &ArmedKillGimmick::SetActiveCheckFlag);
    registry.Register<PunchKillTrigger>("PunchKillTrigger");
    registry.Register<EnemyContactEvent>("EnemyContactEvent");
    registry.Register<Jump>("Jump");

    registry.Register<GravityEnableEvent>("GravityEnableEvent")
        .Operation("SetGravityEnable", &GravityEnableEvent::SetGravityEnable);
    registry.Register<SetActiveEvent>("SetActiveEvent").Operation("ActiveEvent", &SetActiveEvent::ActiveEvent);
    registry.Register<KillCountEvent>("KillCountEvent");
    registry.Register<ConstraintsUnlocker>("ConstraintsUnlocker")
        .Operation("UnlockConstraints", &ConstraintsUnlocker::UnlockConstraints);
    registry.Register<GimiicButton>("GimiicButton").Operation("OnPushed", &GimiicButton::OnPushed);

    registry.Register<ClockHandSpinner>("ClockHandSpinner").Operation("Kill", &ClockHandSpinner::Kill);
    registry.Register<UFO>("UFO");
    registry.Register<Carousel>("Carousel");
    registry.Register<OrbitingEnemy>("OrbitingEnemy");
    registry.Register<Conveyor>("Conveyor");
    registry.Register<HoleGroundJumpingEnemy>("HoleGroundJumpingEnemy");

    registry.Register<CameraFollow>("CameraFollow");
    registry.Register<CameraLookAt>("CameraLookAt");

    registry.Register<RigidbodySettings>("RigidbodySettings");
    registry.Register<PhysicsIgnore>("PhysicsIgnore");
    registry.Register<Pendulum>("Pendulum");
}
