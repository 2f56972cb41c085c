#pragma once
// Deals its enemy every clip under "Animations/" in random order, one per second call, without
// repeats until the deck is nearly used up.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"

class AnimationClip;
class Animator;
class AnimatorOverrideController;

class SetRandomEnemyAnimation : public Component {
public:
    /// The one clip never dealt.
    static constexpr const char* kSkippedClip = "Nakayubi";

    void Start() override;
    /// Every other call (starting with the second) turns the enemy round and plays the next clip.
    void SetNextAnimation();

private:
    std::shared_ptr<const AnimationClip> Deal();
    Animator* animator_ = nullptr;
    std::shared_ptr<AnimatorOverrideController> override_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::set<size_t> used_;
    bool armed_ = false;
};
