#pragma once
// A tracked pointer as multi-touch gestures read it: positions in pixels and normalised by the
// shorter screen side (1.0 is that side's length).
#include <cstdint>

#include "engine/math/math.h"

namespace Zenlo::HyperCasual {

class IPointer {
public:
    virtual ~IPointer() = default;
    virtual Vec2 ScreenPosition() const = 0;
    virtual Vec2 NormalizedScreenPosition() const = 0;
    virtual Vec2 PrevScreenPosition() const = 0;
    virtual Vec2 PrevNormalizedScreenPosition() const = 0;
    /// Where the pointer was pressed.
    virtual Vec2 DownScreenPosition() const = 0;
    virtual Vec2 DownNormalizedScreenPosition() const = 0;
    /// This frame's movement: current - previous.
    virtual Vec2 ScreenPositionDelta() const = 0;
    virtual Vec2 NormalizedScreenPositionDelta() const = 0;
    /// Movement since the press: current - press position.
    virtual Vec2 DownScreenPositionDelta() const = 0;
    virtual Vec2 DownNormalizedScreenPositionDelta() const = 0;
    virtual bool Down() const = 0;
    /// The event system's pointer id.
    virtual int32_t Id() const = 0;
    /// Unscaled seconds since start of the press.
    virtual double DownTime() const = 0;
    /// Makes the current position the press position.
    virtual void ResetDownPointer() = 0;
};

}  // namespace Zenlo::HyperCasual
