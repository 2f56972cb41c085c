#pragma once
// Switches an enemy's TweenSetter on on the first frame and off (with every tween of this node)
// once the enemy is killed.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Enemy;
class TweenSetter;

class EnemyTweener : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<TweenSetter> tween;
    /// Leaves the tween off at the start (a level script switches it on).
    bool isNotSetOnAwake = false;
    bool isUnsetTween = false;
    Ref<Enemy> _enemy;
};
