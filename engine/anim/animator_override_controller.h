#pragma once
// A controller whose slots play other clips: `override.Set("Default", walk)` makes every state of
// the "Default" slot play `walk`. Overriding an override starts from the clips it already swapped.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> controller);

    const AnimatorController& Controller() const override { return *base_; }
    const std::shared_ptr<const AnimationClip>& ClipForSlot(size_t slot) const override {
        return clips_[slot];
    }

    /// Replaces the clip of slot `name` (null restores the controller's own); false (logged) for an
    /// unknown slot.
    bool Set(std::string_view name, std::shared_ptr<const AnimationClip> clip);
    /// The clip slot `name` plays now, or null.
    const AnimationClip* Get(std::string_view name) const;

private:
    std::shared_ptr<const AnimatorController> base_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
};
