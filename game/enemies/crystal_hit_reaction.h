#pragma once
// A freezing volume: bodies that enter stop where they are (never the hand or what it holds), and
// an enemy that enters dies frozen.
#include "engine/core/component.h"

class CrystalHitReaction : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};
