#pragma once
// Moves a body of the arm rig sideways to the holding point when the hand catches something, and
// back when it throws.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Hand;
class Node;
class Player;
class Rigidbody;

class ArmHelper : public Component {
public:
    void Start() override;
    void OnDestroy() override;

    void OnGrab();
    void OnThrow();

    void Fields(FieldVisitor& v) override;

    Ref<Player> player;
    /// Its x is where the arm body goes on a catch.
    Ref<Node> grabbingPosition;
    /// The arm body to move.
    Ref<Rigidbody> rigidbody;
    Vec3 startPosition{0.0f};

private:
    Ref<Hand> hand_;
    int grabId_ = 0;
    int throwId_ = 0;
};
