#pragma once
// Moves its node once the watched enemy is dead (doors that open, props that drop), through a list
// of timed moves. A node with a body is kinematic while each move runs.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

class Enemy;

class DeadListener : public Component {
public:
    struct MoveSetting {
        Vec3 _position{0.0f};
        /// Seconds.
        float _duration = 0;
        Ease _ease = Ease::OutSine;
        /// `_position` is added to where the node stands when the move starts.
        bool _isRelative = false;
        /// Seconds before the move starts.
        float _delay = 0;
        void Fields(FieldVisitor& v);
    };

    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> _target;
    std::vector<MoveSetting> _moveSettings;
};
