/*
 * Drives the popup's entrance with tweens. Start launches the endless star and glow loops, while
 * Play belongs to each opening: it kills tweens left from an earlier run, resets the starting
 * state and schedules the fade, the hand's growth and the two buttons of the current layout. The
 * button delays count from the call to Play, so the buttons follow the fade without being chained
 * to it.
 */
#include "game/progress/new_hand_popup_animation.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/owner_scope.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "game/progress/ab_tests.h"

namespace {
void SetShown(const Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// The delayed call is tied to the node through SetTarget, so the KillTweensOf in Play also cancels
// a reveal that is still pending. The captured Ref is tested again because the node may be gone
// when the delay ends.
void ShowLater(const Ref<Node>& node, float delay) {
    if (!node) return;
    Ref<Node> target = node;
    Tween::DelayedCall(
        delay,
        [target] {
            if (target) target->SetActive(true);
        },
        true)
        .SetTarget(target.Get());
}
}  // namespace

void NewHandPopupAnimation::Start() {
    for (const Ref<Node>& star : stars) {
        if (!star) continue;
        // The random delay, at most half the fade-in time (0.15 s by default), keeps the stars
        // from bobbing in step. The move is relative, so each star swings from its own place in
        // the layout.
        Tween::LocalMoveY(star.Get(), starPosYDistance, starDuration)
            .SetRelative()
            .SetEase(starEase)
            .SetDelay(Random::Range(0.0f, canvasGroupFadeInDuration * 0.5f))
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true);
    }
    // A relative full turn at constant speed ends where it began, so restarting the loop shows no
    // jump.
    if (radialEffect)
        Tween::LocalRotate(radialEffect.Get(), Vec3(0, 0, 360), radialEffectDuration,
                           RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart)
            .SetUpdate(true);
}

void NewHandPopupAnimation::Play() {
    OwnerScope owner(this);  // the window asks; the animation is this component's
    // Every Skin other than this one gets the buttons of layout B.
    const bool layoutA = AbTests::Skin == "v028_On_Popup";
    const Ref<Node>& getButton = layoutA ? getButtonA_GetWithAd : getButtonB_GetWithNoAd;
    const Ref<Node>& closeButton = layoutA ? closeButtonA_NoThanks : closeButtonB_EquipLater;
    // All four buttons are reset, not just the current pair, so neither a pending reveal nor the
    // other layout stays on screen. With the default values the get button then appears after 0.6
    // s and the close button after 1.5 s.
    for (const Ref<Node>* button :
         {&getButtonA_GetWithAd, &closeButtonA_NoThanks, &getButtonB_GetWithNoAd, &closeButtonB_EquipLater}) {
        Tween::KillTweensOf(button->Get());
        SetShown(*button, false);
    }
    ShowLater(getButton, canvasGroupFadeInDuration + getButtonActiveDelay);
    ShowLater(closeButton, canvasGroupFadeInDuration + closeButtonActiveDelay);

    if (canvasGroup) {
        CanvasGroup* group = canvasGroup.Get();
        Tween::KillTweensOf(group);
        // Turned on again only when the fade completes; until then a UiButton below this group
        // ignores clicks and presses.
        group->interactable = false;
        group->alpha = 0;
        Ref<CanvasGroup> ref = canvasGroup;
        // This tween works through two lambdas and names no object, so SetTarget is what lets the
        // KillTweensOf above find it on the next Play.
        Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f,
                  canvasGroupFadeInDuration)
            .SetEase(canvasGroupEase)
            .SetUpdate(true)
            .SetTarget(group)
            .OnComplete([ref] {
                if (ref) ref->interactable = true;
            });
    }
    if (handImage) {
        Tween::KillTweensOf(handImage.Get());
        // Without this reset a repeated Play would start from the size reached last time and show
        // no growth.
        handImage->SetLocalScale(Vec3(0.0f));
        Tween::Scale(handImage.Get(), handImageScaleSize, handImageScaleDuration)
            .SetEase(handImageScaleEase)
            .SetUpdate(true);
    }
}

void NewHandPopupAnimation::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("canvasGroup", canvasGroup);
    v("canvasGroupFadeInDuration", canvasGroupFadeInDuration);
    v("canvasGroupEase", canvasGroupEase);
    v("getButtonA_GetWithAd", getButtonA_GetWithAd);
    v("closeButtonA_NoThanks", closeButtonA_NoThanks);
    v("getButtonB_GetWithNoAd", getButtonB_GetWithNoAd);
    v("closeButtonB_EquipLater", closeButtonB_EquipLater);
    v("getButtonActiveDelay", getButtonActiveDelay);
    v("closeButtonActiveDelay", closeButtonActiveDelay);
    v("stars", stars);
    v("starPosYDistance", starPosYDistance);
    v("starDuration", starDuration);
    v("starEase", starEase);
    v("radialEffect", radialEffect);
    v("radialEffectDuration", radialEffectDuration);
    v("handImage", handImage);
    v("handImageScaleSize", handImageScaleSize);
    v("handImageScaleDuration", handImageScaleDuration);
    v("handImageScaleEase", handImageScaleEase);
}
