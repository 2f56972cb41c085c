#pragma once
// A scripted demolition: after a delay the listed objects shatter, the view shakes and a blast
// plays; a moment later the enemy looks up again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Enemy;
class ParticleSystem;
class SimpleShake;

class ExprodeBreakable : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> breakables;
    /// Scaled seconds before the demolition.
    float explotionDelayDuration = 0;
    /// Scaled seconds from the demolition to the enemy looking up.
    float setLookDelayDuration = 0;
    /// Shakes the player's view.
    Ref<SimpleShake> playerShake;
    Ref<ParticleSystem> explosionParticle;
    Ref<Enemy> _enemy;

private:
    Routine CoDemolish();
};
