#pragma once
// The new-hand popup's entrance: the group fades in, the hand picture grows, the buttons of the
// active layout appear one after the other; stars bob and a radial glow turns all the while. All of
// it runs on real time, so it moves while the game is paused.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

class CanvasGroup;
class Node;

class NewHandPopupAnimation : public Component {
public:
    void Start() override;
    void Init() {}
    void Play();
    void Stop() {}

    void Fields(FieldVisitor& v) override;

    Ref<CanvasGroup> canvasGroup;
    /// Seconds.
    float canvasGroupFadeInDuration = 0.3f;
    Ease canvasGroupEase = Ease::OutQuad;
    Ref<Node> getButtonA_GetWithAd;
    Ref<Node> closeButtonA_NoThanks;
    Ref<Node> getButtonB_GetWithNoAd;
    Ref<Node> closeButtonB_EquipLater;
    /// Seconds after the fade-in.
    float getButtonActiveDelay = 0.3f;
    float closeButtonActiveDelay = 1.2f;
    std::vector<Ref<Node>> stars;
    /// Canvas units each star rises.
    float starPosYDistance = 20.0f;
    float starDuration = 0.8f;
    Ease starEase = Ease::InOutSine;
    Ref<Node> radialEffect;
    /// Seconds per turn.
    float radialEffectDuration = 6.0f;
    Ref<Node> handImage;
    float handImageScaleSize = 1.0f;
    float handImageScaleDuration = 0.5f;
    AnimationCurve handImageScaleEase = AnimationCurve::Linear(0, 0, 1, 1);
};
