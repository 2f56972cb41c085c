/*
 * Enters the physics component types into a component registry, each under a string equal to its
 * class name. Some types also get named operations, which tie a string to a member function or a
 * small adapter, so that a caller can trigger them by name.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/keypad.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/push_button.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Operation("WakeUp", &Rigidbody::WakeUp)
        .Operation("Sleep", &Rigidbody::Sleep);
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<FixedJoint>("FixedJoint");
    registry.Register<HingeJoint>("HingeJoint");
    registry.Register<CharacterJoint>("CharacterJoint");
    registry.Register<ConfigurableJoint>("ConfigurableJoint");
    registry.Register<PushButton>("PushButton").Operation("Press", &PushButton::Press);
    registry.Register<Keypad>("Keypad")
        .Operation("PressDigit",
                   [](Keypad& k, const EventArgument& a) {
                       // The argument is a variant: get_if yields null unless it holds an int, so
                       // an event with any other kind of argument presses nothing.
                       if (const int* digit = std::get_if<int>(&a)) k.PressDigit(*digit);
                   })
        .Operation("Clear", &Keypad::Clear);
}
