#pragma once
// A mole leaves its table's cycle once it is dead or in the hand: moving it then would pull it out of
// the hand or drag its ragdoll.
#include "game/enemies/enemy.h"

inline bool MoleOutOfPlay(const Enemy* enemy) {
    return enemy && (enemy->killed || enemy->isGrabbed);
}
