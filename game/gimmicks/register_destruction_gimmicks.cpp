/*
 * Enters the destruction gimmicks in the registry under string names and attaches the methods that
 * events can call by operation name. Most operations are plain member pointers; where a method
 * takes no event argument and is wrapped, a lambda drops it. The strings are independent of the
 * C++ names, so a class or method can be renamed while its string stays.
 */
#include "game/gimmicks/register_destruction_gimmicks.h"

#include "engine/core/component_registry.h"
#include "engine/physics/collider.h"
#include "game/gimmicks/black_hole.h"
#include "game/gimmicks/black_hole_range.h"
#include "game/gimmicks/break_gimmick.h"
#include "game/gimmicks/bull_fight.h"
#include "game/gimmicks/common_gimmick.h"
#include "game/gimmicks/death_trigger.h"
#include "game/gimmicks/dismantle_gimmick.h"
#include "game/gimmicks/enemy_remove_trigger.h"
#include "game/gimmicks/explosion.h"
#include "game/gimmicks/explosion_trigger.h"
#include "game/gimmicks/explosive.h"
#include "game/gimmicks/exprode_breakable.h"
#include "game/gimmicks/fire_ball_gimmick.h"
#include "game/gimmicks/heart_steal.h"
#include "game/gimmicks/punch_object.h"
#include "game/gimmicks/re_black_hole.h"
#include "game/gimmicks/remove_object.h"

void RegisterDestructionGimmicks(ComponentRegistry& registry) {
    registry.Register<CommonGimmick>("CommonGimmick");
    registry.Register<DeathTrigger>("DeathTrigger");
    registry.Register<EnemyRemoveTrigger>("EnemyRemoveTrigger");
    // Fed by the contact of the event that calls them; a call from any other event is logged.
    registry.Register<RemoveObject>("RemoveObject")
        .Operation("RemoveObjectOnCollision", &RemoveObject::RemoveObjectOnCollision)
        .Operation("RemoveObjectOnTrigger", &RemoveObject::RemoveObjectOnTrigger);
    // The two operations take different contact types, a Collision and a Collider, so each has to
    // be wired to the matching kind of event.
    registry.Register<PunchObject>("PunchObject")
        .Operation("PunchObjectOnCollision", &PunchObject::PunchObjectOnCollision)
        .Operation("PunchObjectOnTrigger", &PunchObject::PunchObjectOnTrigger);
    registry.Register<Explosion>("Explosion");
    // The operation shares its name with the component registered above, but it is a method of
    // Explosive and not a reference to that entry.
    registry.Register<Explosive>("Explosive").Operation("Explosion", &Explosive::Explosion);
    registry.Register<ExplosionTrigger>("ExplosionTrigger");
    registry.Register<FireBallGimmick>("FireBallGimmick").Operation("Explode", &FireBallGimmick::Explode);
    registry.Register<BreakGimmick>("BreakGimmick").Operation("BreakSelf", &BreakGimmick::BreakSelf);
    registry.Register<DismantleGimmick>("DismantleGimmick")
        .Operation("Dismantle", &DismantleGimmick::Dismantle);
    registry.Register<ExprodeBreakable>("ExprodeBreakable");
    // The lambda ignores the event argument, so Init runs the same way whichever event calls it.
    registry.Register<BlackHole>("BlackHole").Operation("Init", [](BlackHole& b, const EventArgument&) {
        b.Init();
    });
    // RE_BlackHole derives from BlackHole, whose entry stands just above; the Init lambda takes a
    // BlackHole reference and so fits the derived class too.
    registry.Register<RE_BlackHole>("RE_BlackHole").Base("BlackHole");
    registry.Register<BlackHoleRange>("BlackHoleRange");
    registry.Register<BullFight>("BullFight");
    // Two separate operations, so an event can report the grab and the theft independently.
    registry.Register<HeartSteal>("HeartSteal")
        .Operation("EnemyGrabbed", &HeartSteal::EnemyGrabbed)
        .Operation("HeartStolen", &HeartSteal::HeartStolen);
}
