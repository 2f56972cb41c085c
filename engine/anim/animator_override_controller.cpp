/*
 * Keeps a base state machine and a clip table with one entry per slot in the same order, so an
 * index found in the base also picks the clip here. The base's own slots are left untouched, which
 * is what lets Set bring back the original clip when given null.
 */
#include "engine/anim/animator_override_controller.h"

#include "engine/core/log.h"

AnimatorOverrideController::AnimatorOverrideController(
    std::shared_ptr<const RuntimeAnimatorController> controller) {
    // Copies the inner table instead of chaining to it, so base_ is a plain controller and later
    // changes to the inner override do not show here.
    if (auto inner = std::dynamic_pointer_cast<const AnimatorOverrideController>(controller)) {
        base_ = inner->base_;
        clips_ = inner->clips_;
    } else if (auto plain = std::dynamic_pointer_cast<const AnimatorController>(controller)) {
        base_ = plain;
        for (const AnimationSlot& slot : plain->slots) clips_.push_back(slot.clip);
    } else {
        // Nothing to override: an empty controller keeps the animator harmless.
        base_ = std::make_shared<AnimatorController>();
    }
    if (controller) SetPath(controller->Path());
}

bool AnimatorOverrideController::Set(std::string_view name, std::shared_ptr<const AnimationClip> clip) {
    int slot = base_->FindSlot(name);
    if (slot < 0) {
        Log::Warning("AnimatorOverrideController: \"{}\" has no clip slot \"{}\"", base_->Path(), name);
        return false;
    }
    clips_[static_cast<size_t>(slot)] = clip ? std::move(clip) : base_->slots[static_cast<size_t>(slot)].clip;
    return true;
}

const AnimationClip* AnimatorOverrideController::Get(std::string_view name) const {
    int slot = base_->FindSlot(name);
    return slot < 0 ? nullptr : clips_[static_cast<size_t>(slot)].get();
}
