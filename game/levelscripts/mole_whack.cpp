/*
 * Moves a node through a rise, wait, drop and wait cycle in a coroutine that Start launches last,
 * once the body, enemy and start position it reads are in place. Both heights derive from that
 * start position, so repeated cycles don't drift in Y. The cycle ends when MoleOutOfPlay reports
 * true for the enemy.
 */
#include "game/levelscripts/mole_whack.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/levelscripts/mole_out_of_play.h"

void WhackAMole::Start() {
    body_ = GetComponent<Rigidbody>();
    enemy_ = GetComponent<Enemy>();
    if (body_) body_->SetIsKinematic(true);
    start_ = node()->Position();
    StartRoutine(CoWhack());
}

Routine WhackAMole::CoWhack() {
    // Each move goes through the body so the physics sees a kinematic push, not a teleport.
    auto moveTo = [this](Vec3 at) {
        if (body_)
            body_->MovePosition(at);
        else
            node()->SetPosition(at);
    };
    while (!MoleOutOfPlay(enemy_.Get())) {
        const Vec3 here = node()->Position();
        moveTo(Vec3(here.x, start_.y + popUpHeight, here.z));
        co_yield WaitSeconds{popUpDuration};
        // The enemy may have gone out of play during the wait; stopping here leaves the mole
        // raised instead of dropping it elsewhere.
        if (MoleOutOfPlay(enemy_.Get())) break;
        moveTo(Vec3(Random::Range(moveRangeX.x, moveRangeX.y), start_.y, here.z));
        co_yield WaitSeconds{moveDelay};
    }
}

void WhackAMole::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("popUpHeight", popUpHeight);
    v("popUpDuration", popUpDuration, FieldRange::AtLeast(0));
    v("moveRangeX", moveRangeX);
    v("moveDelay", moveDelay, FieldRange::AtLeast(0));
}
