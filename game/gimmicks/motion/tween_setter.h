#pragma once
// A tween switched on and off from outside: by PathMover, or by EnemyTweener while its enemy lives.
#include "engine/core/component.h"

class TweenSetter : public Component {
public:
    virtual void SetTween() {}
    virtual void UnSetTween() {}
};
