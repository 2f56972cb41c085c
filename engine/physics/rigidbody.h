#pragma once
// A rigid body on a node. Colliders on the node and on descendants without a body of their own
// make up its shape. Angular quantities are in radians per second, as the common engine has them.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

struct BodyState;

enum class ForceMode {
    Force,           ///< N, applied over the next step
    Acceleration,    ///< m/s², applied over the next step, mass ignored
    Impulse,         ///< N·s, applied at the next step
    VelocityChange,  ///< m/s, applied at the next step, mass ignored
};

/// Degrees of freedom the solver may not move, per world axis.
enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(bits)) != 0;
}

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    /// kg, > 0.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear drag: each step v *= 1 / (1 + drag * dt).
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    /// A kinematic body is moved by code only (MovePosition / MoveRotation) and pushes others.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// rad/s; default 7.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float value) { maxAngularVelocity_ = std::max(0.0f, value); }
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    /// Mass-normalised kinetic energy below which the body may fall asleep (default 0.005).
    float SleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);
    int SolverIterations() const { return solverIterations_; }
    void SetSolverIterations(int iterations);
    int SolverVelocityIterations() const { return solverVelocityIterations_; }
    void SetSolverVelocityIterations(int iterations);

    /// Centre of mass in the node's local space (scale included).
    Vec3 CenterOfMass() const;
    /// Sets the centre of mass and turns the automatic one off.
    void SetCenterOfMass(Vec3 local);
    bool AutomaticCenterOfMass() const { return automaticCenterOfMass_; }
    /// true: the centre of mass follows the colliders again.
    void SetAutomaticCenterOfMass(bool automatic);
    void ResetCenterOfMass() { SetAutomaticCenterOfMass(true); }
    Vec3 WorldCenterOfMass() const;
    /// Principal moments of inertia (kg·m²).
    Vec3 InertiaTensor() const;
    /// Fixes the principal moments (kg·m², each > 0), which then no longer follow the colliders or
    /// the mass; zero on every axis gives the automatic ones back.
    void SetInertiaTensor(Vec3 tensor);

    /// m/s.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// rad/s.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    /// Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    /// The body's node pose as physics has it (may be ahead of the node until the next step).
    Vec3 Position() const;
    Quat Rotation() const;
    /// Teleports the body (no velocity from the jump); the node follows after the next step.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    /// Kinematic bodies travel there during the next step, pushing what is in the way; other
    /// bodies are teleported at the next step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Force in the node's local axes.
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    /// Pushes away from `position` with `force` scaled by 1 - distance / radius (no falloff with
    /// radius 0); a body farther than a positive radius is untouched. `upwardsModifier` lowers the
    /// centre used for the direction only, so the push lifts.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// Internal: the Bullet side, null while the body is not simulated.
    BodyState* State() const { return state_.get(); }

private:
    friend struct PhysicsWorldImpl;
    void AddAcceleration(Vec3 linear, Vec3 velocityChange);
    void WakeForPush(bool pushed);
    /// A body frozen on every axis moves only when it is placed, as a kinematic one does: Bullet
    /// gets it as kinematic, so it joins no island and its joints to other such bodies cost nothing.
    bool KinematicInBullet() const { return isKinematic_ || constraints_ == RigidbodyConstraints::FreezeAll; }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    float sleepThreshold_ = 0.005f;
    int solverIterations_ = 6;
    int solverVelocityIterations_ = 1;
    bool automaticCenterOfMass_ = true;
    Vec3 centerOfMass_{0.0f};
    /// Zero: from the colliders.
    Vec3 inertiaTensor_{0.0f};
    // Values set before the body is simulated.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    std::unique_ptr<BodyState> state_;
};
