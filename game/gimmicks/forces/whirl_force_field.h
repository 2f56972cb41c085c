#pragma once
// Fields that whirl bodies around the Z axis through their position: each body is pushed at a
// right angle to its offset in the X-Y plane. The tornado and the washing machine's drum share
// the rule and differ only in how levels dress them.
#include "game/gimmicks/forces/force_field.h"

class WhirlForceField : public ForceField {
public:
    void Fields(FieldVisitor& v) override;

    /// Force (N) of the push, so heavy bodies whirl slower.
    float power = 10;

protected:
    void Implementation() override;
};

class TornadoForceField : public WhirlForceField {};

class WashingMachineInside : public WhirlForceField {};
