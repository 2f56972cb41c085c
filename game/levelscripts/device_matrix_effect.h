#pragma once
// Tints the enemies, their eyes and the hand in one screen colour, fixed or running round the
// colour wheel.
#include "engine/math/math.h"
#include "game/levelscripts/device_visual_targets.h"

class MatrixEffectVisualManager : public VisualEffectTargets {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    bool autoTransitionHSVEnabled = false;
    float transitionInitialHue = 0;
    float transitionHueSpeed = 1;
    float transitionSaturation = 1;
    float transitionValue = 1;
    Color screenColor = Color::White();

    /// The colour `elapsed` seconds after the start.
    Color ColorAfter(double elapsed) const;

private:
    void Apply();

    double startTime_ = 0;
};
