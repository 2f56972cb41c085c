#pragma once
// The newer black hole: what it swallows stops colliding, spins and is pulled in freely, and the
// hole grows a step with each catch up to a size limit.
#include "engine/core/object.h"
#include "game/gimmicks/black_hole.h"

class AudioSource;

class RE_BlackHole : public BlackHole {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    /// The visible hole that grows.
    Ref<Node> blackHoleObject;
    /// Added to every axis of its scale per catch.
    float scaleMultiplier = 1.3f;
    /// Seconds a growth step takes.
    float scaleSpeed = 0.3f;
    /// No growth once its X scale is past this.
    float scaleLimit = 5;
    /// Spin of swallowed bodies (rad/s at most).
    float angularVelocity = 1;
    Ref<AudioSource> audioSource;
    bool isExpanding = false;

protected:
    void OnTouch(Collider& other) override;

private:
    /// No gravity, no mass, no drag, a random spin: it drifts into the hole.
    void Release(Node& root);
    void Grow();
};
