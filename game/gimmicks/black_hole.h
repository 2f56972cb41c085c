#pragma once
// A black hole: pulls the bodies its capture zone hands it towards its centre (stopping any that
// move away), and swallows enemies and throwable objects that touch it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Rigidbody;
class SphereCollider;

class BlackHole : public Component {
public:
    /// Called once it is placed (by the black hit reaction): reads its radii and layers.
    virtual void Init();
    /// One more pull on `item` every step (a body may be listed, and pulled, several times).
    virtual void AddRigidbodyToList(Rigidbody* item);

    void OnTriggerEnter(Collider& other) override { OnTouch(other); }
    void FixedUpdate() override { Pull(); }
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Rigidbody>> rbs;
    /// Pull acceleration (m/s²).
    float power = 10;
    /// Its own sphere.
    Ref<SphereCollider> col;
    /// The capture zone's sphere.
    Ref<SphereCollider> range;
    float maxDist = 0;
    int32_t enemyLayer = 0;
    int32_t partsLayer = 0;

protected:
    /// What touching the hole does.
    virtual void OnTouch(Collider& other);
    /// The pull of one physics step.
    virtual void Pull();
    bool IsSwallowLayer(int layer) const { return layer == enemyLayer || layer == partsLayer; }
};
