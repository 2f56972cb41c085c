/*
 * Evaluates the registered animators in the order they were added, and lets an Evaluate call add
 * or remove animators on the way. A removal during the walk leaves a null in the list, and the
 * nulls are swept out afterwards.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/time.h"

AnimatorSystem::AnimatorSystem(World& world) {
    world.Subscribe(WorldPhase::AfterUpdate, this, kPhaseOrder);
}

void AnimatorSystem::OnPhase(WorldPhase) {
    walking_ = true;
    size_t count = animators_.size();  // animators enabled during the walk start next frame
    // Goes by index because an Add during the walk may reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                      : Time::DeltaTime());
    }
    walking_ = false;
    std::erase(animators_, nullptr);
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // Erasing now would shift the next animator into this place and make the walk skip it.
    if (walking_)
        *it = nullptr;
    else
        animators_.erase(it);
}
