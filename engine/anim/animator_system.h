#pragma once
// Advances every enabled Animator once a frame, after Update and the frame's tweens, before
// LateUpdate.
#include <vector>

#include "engine/core/world.h"

class Animator;

class AnimatorSystem final : public WorldSystem {
public:
    /// Runs after the tween runner in the same phase.
    static constexpr int kPhaseOrder = 10;

    explicit AnimatorSystem(World& world);
    void OnPhase(WorldPhase phase) override;
    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    std::vector<Animator*> animators_;
    bool walking_ = false;
};
