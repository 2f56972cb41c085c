#pragma once
// Base of the volumes that push bodies every physics step. A ForceFieldRegistrator decides which
// bodies are in the set; the derived field decides how they are pushed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Rigidbody;

class ForceField : public Component {
public:
    /// Adds `rb` once (a second registration of the same body is ignored).
    void RegisterRigidbody(Rigidbody* rb);
    void UnregisterRigidbody(Rigidbody* rb);

    void FixedUpdate() override;

    /// Bodies acted on, in registration order (so runs repeat); destroyed bodies are dropped.
    std::vector<Ref<Rigidbody>> influencedRigidbodySet;

protected:
    /// Pushes every body of the set; runs once per physics step.
    virtual void Implementation() {}
};
