#pragma once
// A fan that sucks bodies along its axis towards itself and, farther than a radius from the axis,
// back towards the axis. Bodies not heading for the fan are stopped dead each step first.
#include "engine/math/math.h"
#include "game/gimmicks/forces/force_field.h"

class PullInFan : public ForceField {
public:
    void Fields(FieldVisitor& v) override;

    /// The fan axis (world space; need not be unit length).
    Vec3 pullDirection{0, 0, 1};
    /// Acceleration towards the fan (m/s², independent of mass).
    float mainPullForce = 0;
    /// Acceleration towards the axis per unit of distance from it, at full strength.
    float pullToCenterForce = 0;
    /// The pull towards the axis grows from nothing at the min radius to full at the max radius.
    float pullToCenterMaxRadius = 0;
    float pullToCenterMinRadius = 0;

protected:
    void Implementation() override;
};
