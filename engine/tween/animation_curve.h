#pragma once
// A curve of keyframes with Hermite tangents: authored easing for tweens ("a custom curve") and
// animation values that templates configure. Outside its keys the curve holds its end values.
#include <vector>

class FieldVisitor;

struct Keyframe {
    float time = 0;
    float value = 0;
    /// Slopes (value per unit time) arriving at and leaving the key.
    float inTangent = 0;
    float outTangent = 0;

    void Fields(FieldVisitor& v);
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    bool Empty() const { return keys.empty(); }
    /// Time of the last key (0 without keys).
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }

    void Fields(FieldVisitor& v);

    /// Sorted by time (the constructor and template loading sort them).
    std::vector<Keyframe> keys;
};
