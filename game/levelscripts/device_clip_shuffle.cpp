/*
 * Loads the clips found under Animations into a deck, gives the animator its own override
 * controller, and puts a randomly dealt clip into the Default state on every second call. The
 * used_ set holds the indices dealt since the last reshuffle. Start makes the first call itself,
 * which only arms the toggle, so the next call from outside already plays a clip.
 */
#include "game/levelscripts/device_clip_shuffle.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_override_controller.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"

void SetRandomEnemyAnimation::Start() {
    for (const std::string& path : Resources::PathsIn<AnimationClip>("Animations"))
        if (auto clip = Resources::Load<AnimationClip>(path)) clips_.push_back(clip);
    animator_ = GetComponent<Animator>();
    if (!animator_) animator_ = node()->GetComponentInChildren<Animator>();
    if (animator_ && animator_->RuntimeController()) {
        override_ = std::make_shared<AnimatorOverrideController>(animator_->RuntimeController());
        animator_->SetRuntimeController(override_);
    }
    SetNextAnimation();
}

std::shared_ptr<const AnimationClip> SetRandomEnemyAnimation::Deal() {
    // The extra one leaves room for the skipped clip, which never enters used_. With five clips
    // including that one, four are dealt and then 4 + 1 >= 5 clears the set; without the addition,
    // the fifth deal would find no candidate. A reshuffle can deal the same clip twice running.
    if (clips_.size() > 1 && used_.size() + 1 >= clips_.size()) used_.clear();
    std::vector<size_t> candidates;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (!used_.count(i) && clips_[i]->Name() != kSkippedClip) candidates.push_back(i);
    if (candidates.empty()) return nullptr;
    const size_t pick =
        candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    used_.insert(pick);
    Log::Info("_animationClipsCount:{} selectedIndexCount:{}", clips_.size(), used_.size());
    return clips_[pick];
}

void SetRandomEnemyAnimation::SetNextAnimation() {
    armed_ = !armed_;
    if (armed_) return;
    // This is an absolute yaw, so repeated calls keep the same facing instead of flipping it back.
    node()->SetEulerAngles(Vec3(0, 180, 0));
    std::shared_ptr<const AnimationClip> clip = Deal();
    if (!clip) {
        Log::Error("アニメーションたちがロードされてないよ");
        clip = Resources::Load<AnimationClip>("Animations/Walk");
    }
    if (!animator_ || !override_ || !clip) return;
    override_->Set("Default", clip);
    animator_->Play("Default", 0, 0);
}
