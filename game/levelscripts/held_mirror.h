#pragma once
// A second fist that copies the player's gestures: it aims through the same pointer with its own
// marker, launches, catches and throws like the player's hand, from its own rest point under this
// node. It has no player rig, so nothing moves it with the camera.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Hand;
class Level;
class Node;

class Mirror : public Component {
public:
    /// Loads the punching hand under this node; Start calls it with the level above, once.
    void Init(Level& lv);
    void Start() override;
    /// The pointer's press, aim and release, fed to the hand.
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Hand* GetHand() const { return hand.Get(); }

    /// Impulse of this hand's throws (N·s).
    static constexpr float kThrowForce = 150;
    /// Radius of the aim's sphere cast.
    static constexpr float kAimRadius = 0.1f;

    /// This hand's aim marker.
    Ref<Node> target;
    Ref<Hand> hand;

private:
    void Aim();

    /// Where the hand is aimed when there is no marker to carry the point.
    Vec3 aim_{0.0f};
};
