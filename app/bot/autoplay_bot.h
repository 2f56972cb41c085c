#pragma once
// The built-in player. It acts only through the pointer, as a person would: it presses on the
// nearest living enemy it can see, drags a little, releases to launch the fist, waits for the
// catch to come back, then presses and releases again to throw it. With nothing to catch it
// aims at the middle of the level. A weapon lying ready is picked up first: a gun is held on
// the nearest enemy while it fires, a blade is thrown at one. An advert that never closes is left through the
// service's emergency button, tapped like any button.
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

#include <vector>

class Enemy;
class ThrowableObject;

class AutoplayBot final : public WorldSystem {
public:
    explicit AutoplayBot(World& world);
    ~AutoplayBot() override;
    void OnPhase(WorldPhase phase) override;

    /// Presses made so far (launches and throws).
    int Presses() const { return presses_; }

private:
    enum class Phase { Idle, Holding, Waiting };

    void Step();
    /// Taps the advert's emergency button while it shows; true while it is busy with it.
    bool TapEmergencyButton();
    /// Screen point (bottom-left origin) of the nearest visible living enemy; false when none.
    bool FindTarget(Vec2& screen) const;
    /// Screen point of the nearest weapon lying ready to be picked up; false when none.
    bool FindWeapon(Vec2& screen) const;
    void Push(int phase, Vec2 screen) const;

    World& world_;
    Phase phase_ = Phase::Idle;
    Vec2 point_{0.0f};
    int holdFrames_ = 0;
    double waitStart_ = 0;
    double waitSeconds_ = 0;
    int cooldown_ = 0;
    int presses_ = 0;
    bool tapping_ = false;
    /// Holding the pointer down while a gun in the hand fires.
    bool firing_ = false;
    /// The launch being aimed goes for a weapon, not an enemy.
    bool weaponAim_ = false;
    int targetlessFrames_ = 0;
    /// FindWeapon's scratch list, kept so that looking every frame does not allocate.
    mutable std::vector<ThrowableObject*> throwables_;
};
