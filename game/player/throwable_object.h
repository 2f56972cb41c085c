#pragma once
// A loose physics object the hand can catch and throw. At start it puts a grab point under each
// node of `grabPointRootList`, sized the same in the world whatever the object's scale.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "game/player/ithrowable_object.h"

class Collider;
class GrabPoint;
class Rigidbody;

class ThrowableObject final : public Component, public IThrowableObject {
public:
    /// World size of a grab point, as a local scale at total scale 1.
    static constexpr float kGrabPointScale = 2.3444f;

    ThrowableType Type() const override { return ThrowableType::Object; }
    ThrowableState GetThrowableState() const override { return throwableState; }
    GrabPoint* GetNearestGrabPoint(Vec3 hitPosition) override;
    void Throw(Vec3 hitPos, Vec3 forceDir, float force) override;
    /// Held: colliders to layer 12 (out of the aim cast), bodies unconstrained.
    void SetGrabbed() override;
    void KillVelocity() override;

    /// Puts the node of every enabled collider of `colliderList` on `layer`.
    void ChangeThrowableLayer(int layer);
    /// Back to Idle (level scripts that re-arm an object).
    void ResetObject() { throwableState = ThrowableState::Idle; }
    /// Every grab point's scale from the object's own x scale (after a script rescaled it).
    void RecalculateGrabPointScale();
    Rigidbody* GetRigidbody() const { return rigidbody.Get(); }

    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// Upper end of the scale chain for the grab point size (optional).
    Ref<Node> root;
    Ref<Rigidbody> rigidbody;
    /// Bodies that are freed, pushed and stopped with the object.
    std::vector<Ref<Rigidbody>> rigidbodyList;
    std::vector<Ref<Node>> grabPointRootList;
    /// Extra acceleration along world up every physics step (m/s²).
    float gravity = -29.8f;
    ThrowableState throwableState = ThrowableState::Idle;

    // Set at start.
    std::vector<Ref<GrabPoint>> grabPointList;
    std::shared_ptr<Template> grabPointprefab;
    std::vector<Ref<Collider>> colliderList;

private:
    Routine CoRestoreLayer();
};
