/*
 * Enters the player-side component types in the registry under string names and attaches some of
 * their methods as named operations. Each Register call returns something that Base and Operation
 * can be chained on, so a type and its operations form one statement. The strings are independent
 * of the C++ identifiers: renaming a class or method leaves them as they are, and whatever looks
 * them up keeps working only while they stay the same.
 */
#include "game/player/register_player_components.h"

#include "engine/core/component_registry.h"
#include "game/player/aim_marker.h"
#include "game/player/arm_stretch.h"
#include "game/player/grab_point.h"
#include "game/player/grab_trigger.h"
#include "game/player/hand.h"
#include "game/player/input_manager.h"
#include "game/player/object_definition.h"
#include "game/player/object_hit_effect.h"
#include "game/player/player.h"
#include "game/player/rigidbody_event.h"
#include "game/player/stick_and_release.h"
#include "game/player/throwable_object.h"

void RegisterPlayerComponents(ComponentRegistry& registry) {
    registry.Register<InputManager>("InputManager").Base("Graphic");
    // ShakeCamera is overloaded, so the cast is needed to pick the version without parameters; a
    // bare &Player::ShakeCamera would be ambiguous.
    registry.Register<Player>("Player")
        .Operation("ShakeCamera", static_cast<void (Player::*)()>(&Player::ShakeCamera))
        .Operation("TestRayCast", &Player::TestRayCast);
    registry.Register<Hand>("Hand");
    // ChangeThrowableLayer takes a layer number, while the other four operations take no
    // arguments.
    registry.Register<ThrowableObject>("ThrowableObject")
        .Operation("ResetObject", &ThrowableObject::ResetObject)
        .Operation("RecalculateGrabPointScale", &ThrowableObject::RecalculateGrabPointScale)
        .Operation("SetGrabbed", &ThrowableObject::SetGrabbed)
        .Operation("KillVelocity", &ThrowableObject::KillVelocity)
        .Operation("ChangeThrowableLayer", &ThrowableObject::ChangeThrowableLayer);
    registry.Register<GrabPoint>("GrabPoint");
    registry.Register<GrabTrigger>("GrabTrigger").Operation("OnGrab", &GrabTrigger::OnGrab);
    registry.Register<ObjectDefinition>("ObjectDefinition");
    registry.Register<ObjectHitEffect>("ObjectHitEffect")
        .Operation("PlayOnSpot", &ObjectHitEffect::PlayOnSpot);
    registry.Register<StickAndRelease>("StickAndRelease")
        .Operation("StickTo", &StickAndRelease::StickTo)
        .Operation("Release", &StickAndRelease::Release);
    registry.Register<RigidbodyEvent>("RigidbodyEvent");
    registry.Register<ArmStretch>("ArmStretch");
    registry.Register<AimMarker>("AimMarker");
}
