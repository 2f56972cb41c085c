/*
 * Adds named components with two things beyond plain entries: some types name a base, and the
 * launch operations share one converter. The converter turns an event's argument into a float, so
 * the lambdas that use it call their method whatever type arrived. Entries that give a member
 * pointer leave the argument to the registry's own binding.
 */
#include "engine/core/component_registry.h"
#include "game/levelscripts/hazard_enemy_behaviours.h"
#include "game/levelscripts/hazard_force_props.h"
#include "game/levelscripts/hazard_kill_devices.h"
#include "game/levelscripts/hazard_reaction_chain.h"
#include "game/levelscripts/register_level_scripts.h"

namespace {
/// A number typed in a template may be read as an int.
float FloatArgument(const EventArgument& a) {
    // The float is tried first and the int second, so 2.5f passes through and 3 becomes 3.0f.
    if (const float* f = std::get_if<float>(&a)) return *f;
    if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    // Reached when the argument holds neither type. The caller still runs, so Launch is called
    // with 0 rather than skipped, unlike AddScale in the device group, which ignores such an
    // argument.
    return 0.0f;
}
}  // namespace

void RegisterEnemyAndHazardScripts(ComponentRegistry& registry) {
    // Enemy behaviours.
    registry.Register<HandTouchGlance>("HandTouchGlance");
    registry.Register<ForceSetConstraintsNone>("ForceSetConstraintsNone");
    registry.Register<DeathTimer>("DeathTimer").Operation("StartTimer", &DeathTimer::StartTimer);
    registry.Register<EnemyMover>("EnemyMover");
    registry.Register<EnemyReaction>("EnemyReaction").Operation("Reaction", &EnemyReaction::Reaction);
    registry.Register<IceKid>("IceKid").Operation("SadEnemy", &IceKid::SadEnemy);
    // UnlockConstraints is also an operation of ConstraintsUnlocker in the device group and of
    // GroupConstraintsObject below. Each is bound in its own chain, so editing one binding leaves
    // the other two as they were.
    registry.Register<EnemyConstraintsUnlocker>("EnemyConstraintsUnlocker")
        .Operation("UnlockConstraints", &EnemyConstraintsUnlocker::UnlockConstraints);
    registry.Register<Death>("Death");
    registry.Register<EnemyDeathEvent>("EnemyDeathEvent");
    registry.Register<EnemyDeadEvent>("EnemyDeadEvent");
    registry.Register<DeadWithSpark>("DeadWithSpark");
    registry.Register<EnemyTrigger>("EnemyTrigger");
    registry.Register<EnemyDeadCarEvent>("EnemyDeadCarEvent");
    registry.Register<Chira>("Chira");
    registry.Register<Landing>("Landing");
    registry.Register<EnemyWipeoutAnimatorHandler>("EnemyWipeoutAnimatorHandler");
    // The member's address is taken outside the class, so OnGrab has to stay accessible from here;
    // making it private would stop the build. The same holds for the other methods bound by
    // pointer.
    registry.Register<Hen>("Hen").Operation("OnGrab", &Hen::OnGrab);
    registry.Register<AngerEnemy>("AngerEnemy").Operation("GetAngry", &AngerEnemy::GetAngry);
    registry.Register<AngerStage>("AngerStage").Operation("AngerAll", &AngerStage::AngerAll);
    registry.Register<Charge>("Charge").Operation("OnEndCharge", &Charge::OnEndCharge);
    registry.Register<Shield>("Shield");
    // Two operations are chained on one entry, so an event picks either by name. Death here is a
    // method of GokiEvent, not the Death component registered above.
    registry.Register<GokiEvent>("GokiEvent")
        .Operation("Death", &GokiEvent::Death)
        .Operation("Lost", &GokiEvent::Lost);
    registry.Register<HotAirBalloonBird>("HotAirBalloonBird")
        .Operation("SetDead", &HotAirBalloonBird::SetDead);

    // Kill devices.
    registry.Register<KillOnTrigger>("KillOnTrigger");
    registry.Register<KillObject>("KillObject");
    registry.Register<CarTrunkRoom>("CarTrunkRoom");
    registry.Register<RespawningCore>("RespawningCore")
        .Operation("OnCoreDeath", &RespawningCore::OnCoreDeath);
    registry.Register<Trolley>("Trolley").Operation("MoveTrolley", &Trolley::MoveTrolley);
    registry.Register<MeatGrinder>("MeatGrinder");
    registry.Register<HotAirBalloon>("HotAirBalloon").Operation("Explode", &HotAirBalloon::Explode);
    registry.Register<CookieDuplicate>("CookieDuplicate").Operation("Duplicate", &CookieDuplicate::Duplicate);

    // The reaction chain.
    registry.Register<ReactionObject>("ReactionObject")
        .Operation("Reaction", [](ReactionObject& r, const EventArgument&) { r.Reaction(); });
    // The base is given by its registered name, and ReactionObject is registered before the types
    // that name it. The seven entries from here to ReactionEnemy chain no operation of their own;
    // Reaction is bound once, on the base entry. As the base is a string, the compiler does not
    // check it against the class's real parent.
    registry.Register<ReactionActive>("ReactionActive").Base("ReactionObject");
    registry.Register<ReactionConstraintsUnlocker>("ReactionConstraintsUnlocker").Base("ReactionObject");
    registry.Register<ReactionAnimator>("ReactionAnimator").Base("ReactionObject");
    registry.Register<ReactionExplode>("ReactionExplode").Base("ReactionObject");
    registry.Register<ReactionMaterials>("ReactionMaterials").Base("ReactionObject");
    registry.Register<ReactionProp>("ReactionProp").Base("ReactionObject");
    registry.Register<ReactionEnemy>("ReactionEnemy").Base("ReactionObject");
    // Unlike the entries just above, this one names no base, and its operation is OnDeath rather
    // than Reaction.
    registry.Register<ReactionCounter>("ReactionCounter").Operation("OnDeath", &ReactionCounter::OnDeath);
    registry.Register<GroupConstraintsObject>("GroupConstraintsObject")
        .Operation("UnlockConstraints", &GroupConstraintsObject::UnlockConstraints);

    // Forces and physics props.
    registry.Register<Trampoline>("Trampoline");
    registry.Register<FloorMove>("FloorMove");
    registry.Register<SpringPad>("SpringPad");
    registry.Register<UpdraftFountain>("UpdraftFountain");
    // The four operations share FloatArgument, so 5 and 5.0f give the same result. An event
    // without a number reaches them as 0, SetSpeed included.
    registry.Register<Launcher>("Launcher")
        .Operation("Launch", [](Launcher& l, const EventArgument& a) { l.Launch(FloatArgument(a)); })
        .Operation("LaunchUp", [](Launcher& l, const EventArgument& a) { l.LaunchUp(FloatArgument(a)); })
        .Operation("LaunchWithAcceleration",
                   [](Launcher& l, const EventArgument& a) { l.LaunchWithAcceleration(FloatArgument(a)); })
        .Operation("SetSpeed", [](Launcher& l, const EventArgument& a) { l.SetSpeed(FloatArgument(a)); });
    registry.Register<ContinuousRotation>("ContinuousRotation");
    registry.Register<InitialAngularVelocity>("InitialAngularVelocity");
    registry.Register<AddForceOnCollision>("AddForceOnCollision");
    // ForceField is given only as a base name here; this function does not register it as a
    // component.
    registry.Register<HoverRotator>("HoverRotator").Base("ForceField");
    registry.Register<CraneBall>("CraneBall");
    registry.Register<TennisRacket>("TennisRacket");
    registry.Register<Pipe>("Pipe");
    registry.Register<BeltConveyor>("BeltConveyor");
    registry.Register<GimicEvents>("GimicEvents")
        .Operation("ObjAddForce", &GimicEvents::ObjAddForce)
        .Operation("ObjAppear", &GimicEvents::ObjAppear);
    registry.Register<CarMove>("CarMove").Operation("StartCar", &CarMove::StartCar);
    registry.Register<GravitationManager>("GravitationManager");
    registry.Register<GravityBall>("GravityBall");
    registry.Register<CarAccident>("CarAccident");
    // BlackHole likewise appears only as a base name. BlackHoleReceiver below begins with the same
    // words but names no base.
    registry.Register<BlackHoleOrigin>("BlackHoleOrigin").Base("BlackHole");
    registry.Register<PullRange>("PullRange");
    registry.Register<BlackHoleReceiver>("BlackHoleReceiver");
}
