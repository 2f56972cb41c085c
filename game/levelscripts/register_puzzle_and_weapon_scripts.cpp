/*
 * Enters components under the text that templates use and pairs some of them with methods that
 * events can call by name. The bindings here are plain member pointers, with no lambda to convert
 * an argument. They cover methods that take nothing, such as Slot::StopRoll, as well as ones that
 * take an int, such as Teleport::MoveInstant, so a change to a bound method's parameters also
 * affects the events that call it. No entry names a base type.
 */
#include "engine/core/component_registry.h"
#include "game/levelscripts/effect_aim_views.h"
#include "game/levelscripts/effect_blend_shapes.h"
#include "game/levelscripts/effect_fishing.h"
#include "game/levelscripts/effect_one_shots.h"
#include "game/levelscripts/held_abilities.h"
#include "game/levelscripts/held_attachments.h"
#include "game/levelscripts/held_mirror.h"
#include "game/levelscripts/light_day_and_switch.h"
#include "game/levelscripts/light_hit_paint.h"
#include "game/levelscripts/light_rainbow.h"
#include "game/levelscripts/mole_holes.h"
#include "game/levelscripts/mole_table.h"
#include "game/levelscripts/mole_whack.h"
#include "game/levelscripts/motion_movers.h"
#include "game/levelscripts/motion_one_shots.h"
#include "game/levelscripts/motion_orbits.h"
#include "game/levelscripts/motion_spinners.h"
#include "game/levelscripts/puzzle_breakables.h"
#include "game/levelscripts/puzzle_bridges.h"
#include "game/levelscripts/puzzle_buttons.h"
#include "game/levelscripts/puzzle_clicker.h"
#include "game/levelscripts/puzzle_events.h"
#include "game/levelscripts/puzzle_machines.h"
#include "game/levelscripts/puzzle_moving_hole.h"
#include "game/levelscripts/puzzle_multiply_gate.h"
#include "game/levelscripts/puzzle_props.h"
#include "game/levelscripts/puzzle_slots.h"
#include "game/levelscripts/puzzle_teleport.h"
#include "game/levelscripts/register_level_scripts.h"
#include "game/levelscripts/spawner_enemy_spawner.h"
#include "game/levelscripts/spawner_wipeout.h"
#include "game/levelscripts/weapon_attach.h"
#include "game/levelscripts/weapon_blades.h"
#include "game/levelscripts/weapon_gatling.h"
#include "game/levelscripts/weapon_props.h"

void RegisterPuzzleAndWeaponScripts(ComponentRegistry& registry) {
    registry.Register<Bees>("Bees");
    // Dash and Stop are separate operations on one entry. Stop is also bound for
    // RotateAroundTarget and Timer below, so the component, not the operation name alone, settles
    // which method runs.
    registry.Register<DashToPlayer>("DashToPlayer")
        .Operation("Dash", &DashToPlayer::Dash)
        .Operation("Stop", &DashToPlayer::Stop);
    registry.Register<SpiralPlacement>("SpiralPlacement");
    registry.Register<RotationFixer>("RotationFixer");
    registry.Register<ConstantMove>("ConstantMove");
    registry.Register<RotateAroundTarget>("RotateAroundTarget").Operation("Stop", &RotateAroundTarget::Stop);
    // This is a separate type from Carousel in the device group; a template has to name the one it
    // means.
    registry.Register<CarouselMovement>("CarouselMovement");
    registry.Register<ShakePosition>("ShakePosition");
    registry.Register<Dish>("Dish");
    registry.Register<Drill>("Drill");
    registry.Register<ToiletPaper>("ToiletPaper");
    registry.Register<RotateCylinder>("RotateCylinder");
    registry.Register<RotateCylinderPusher>("RotateCylinderPusher");
    registry.Register<RotateController>("RotateController");
    registry.Register<ObjectMoveController>("ObjectMoveController")
        .Operation("GoingCar", &ObjectMoveController::GoingCar);
    registry.Register<FreezeRotation>("FreezeRotation");
    // The operation is called Turn, but the method behind it is TurnToContact. It is the one
    // binding in this function where the two names differ, so a search for the operation's name
    // will not lead straight to the method.
    registry.Register<Turner>("Turner").Operation("Turn", &Turner::TurnToContact);
    registry.Register<Scale>("Scale");
    registry.Register<Train>("Train");
    registry.Register<Cage>("Cage").Operation("Fall", &Cage::Fall);
    registry.Register<EatByTRex>("EatByTRex").Operation("OnTrigger", &EatByTRex::OnTrigger);

    registry.Register<MoguraTable>("MoguraTable");
    // The capital letter sets this entry apart from mogura in the device group, and Mogura2 below
    // is a third class. A search that ignores case finds them all, so check which one is meant
    // before editing a string.
    registry.Register<Mogura>("Mogura").Operation("OnKilled", &Mogura::OnKilled);
    registry.Register<WhackAMole>("WhackAMole");
    registry.Register<Mogura2Manager>("Mogura2Manager");
    registry.Register<Mogura2>("Mogura2");

    registry.Register<Clicker>("Clicker");
    // An event can stop a reel through StopRoll; raising it twice in one roll has no further
    // effect, because the method returns early once stopped. BeginRoll is not offered as an
    // operation: it runs from Start and from the machine after a lost round.
    registry.Register<Slot>("Slot").Operation("StopRoll", &Slot::StopRoll);
    // Reels with a machine set call AddStoppedSlot themselves after settling. An event that raises
    // it as well adds one more to the count: with three slots, two reels and one such event would
    // already close the round.
    registry.Register<SlotMachine>("SlotMachine").Operation("AddStoppedSlot", &SlotMachine::AddStoppedSlot);
    registry.Register<MultiplyObject>("MultiplyObject");
    registry.Register<SwitchGimmick>("SwitchGimmick").Operation("PushLever", &SwitchGimmick::PushLever);
    registry.Register<ButtonGimmick>("ButtonGimmick")
        .Operation("PushButton", &ButtonGimmick::PushButton)
        .Operation("OpenPin", &ButtonGimmick::OpenPin);
    registry.Register<SpringButton>("SpringButton").Operation("OnPushed", &SpringButton::OnPushed);
    registry.Register<MissileButtonCover>("MissileButtonCover")
        .Operation("OnGrab", &MissileButtonCover::OnGrab);
    // Break is an operation on both Egg and Puchi, while the device group has a component called
    // Break. The pointer names its class in full, so each binding reaches its own method.
    registry.Register<Egg>("Egg").Operation("Break", &Egg::Break);
    registry.Register<Puchi>("Puchi").Operation("Break", &Puchi::Break);
    registry.Register<Drop>("Drop").Operation("BeginDrop", &Drop::BeginDrop);
    registry.Register<Dynamite>("Dynamite")
        .Operation("ExplodeImmediately", &Dynamite::ExplodeImmediately)
        .Operation("Explode", &Dynamite::Explode);
    registry.Register<Timer>("Timer").Operation("Stop", &Timer::Stop);
    registry.Register<TriggerEventer>("TriggerEventer");
    registry.Register<Squish>("Squish").Operation("Play", &Squish::Play);
    // The spelling AnimtionEvent runs through the class, the method and both strings. The C++
    // names can change alone, but altering the strings also means altering the data that holds
    // them.
    registry.Register<AnimtionEvent>("AnimtionEvent")
        .Operation("OnAnimtionEvent", &AnimtionEvent::OnAnimtionEvent);
    registry.Register<HitableChest>("HitableChest").Operation("OnHit", &HitableChest::OnHit);
    registry.Register<SpiderWeb>("SpiderWeb").Operation("AttackSpider", &SpiderWeb::AttackSpider);
    registry.Register<NinjaTatami>("NinjaTatami");
    registry.Register<PlaceInBox>("PlaceInBox").Operation("Execute", &PlaceInBox::Execute);
    registry.Register<GrowingHole>("GrowingHole");
    registry.Register<MergeBall>("MergeBall");
    registry.Register<RespawnBalls>("RespawnBalls").Operation("Spawn", &RespawnBalls::Spawn);
    registry.Register<FindRespawn>("FindRespawn").Operation("Respawn", &FindRespawn::Respawn);
    registry.Register<Elevator>("Elevator").Operation("Call", &Elevator::Call);
    // Registering Elevator does not cover this type, so it has its own entry, with no operation
    // chained on.
    registry.Register<ElevatorButton>("ElevatorButton");
    // Launch is bound straight to the method here. Launcher in the hazard group has an operation
    // of the same name that goes through a lambda to turn an int into a float.
    registry.Register<MissileSystem>("MissileSystem").Operation("Launch", &MissileSystem::Launch);
    // BridgeBrick and BrickBridge use the same words in reverse order but share no operation name,
    // so mixing them up asks for an operation that the entry does not list.
    registry.Register<BridgeBrick>("BridgeBrick")
        .Operation("EnabledRenderer", &BridgeBrick::EnabledRenderer)
        .Operation("SetEnabledBrick", &BridgeBrick::SetEnabledBrick);
    registry.Register<BrickBridge>("BrickBridge")
        .Operation("DisenabledBricks", &BrickBridge::DisenabledBricks);
    registry.Register<Puzzle>("Puzzle");
    // The index counts from 0: with three points set, 0 to 2 jump, while 3 or -1 only cancels a
    // teleport under way. The portal's own place in the list is unchanged, so the next aimed
    // teleport carries on from there.
    registry.Register<Teleport>("Teleport").Operation("MoveInstant", &Teleport::MoveInstant);
    registry.Register<EnemySpawner>("EnemySpawner");

    registry.Register<Mirror>("Mirror");
    registry.Register<PlayerAbility>("PlayerAbility");
    registry.Register<PlayerGrabAbilitySetter>("PlayerGrabAbilitySetter");
    registry.Register<AdjustOnGrabbedPosition>("AdjustOnGrabbedPosition");
    registry.Register<StickOnCollision>("StickOnCollision");
    registry.Register<Octopus>("Octopus");
    registry.Register<Dragon>("Dragon");
    registry.Register<Fat>("Fat")
        .Operation("AddBlend", &Fat::AddBlend)
        .Operation("ResetBlend", &Fat::ResetBlend);
    registry.Register<DummyImage>("DummyImage");
    registry.Register<Sniper>("Sniper").Operation("SetZoom", &Sniper::SetZoom);
    registry.Register<Fishing>("Fishing");
    registry.Register<GoalDetector>("GoalDetector");
    registry.Register<EffectTrigger>("EffectTrigger");
    registry.Register<BearEffect>("BearEffect").Operation("CatchBear", &BearEffect::CatchBear);
    registry.Register<HevensDoor>("HevensDoor").Operation("ToHeven", &HevensDoor::ToHeven);
    registry.Register<WalkWithImpluse>("WalkWithImpluse");
    registry.Register<RingBell>("RingBell").Operation("RingingBell", &RingBell::RingingBell);
    registry.Register<EnemyWipeoutActiveHandler>("EnemyWipeoutActiveHandler");

    registry.Register<OnChangePosition>("OnChangePosition");

    registry.Register<DaySetter>("DaySetter");
    // Off and on are two operations, so an event chooses the state by the name it calls.
    registry.Register<LightSwitcher>("LightSwitcher")
        .Operation("SetOff", &LightSwitcher::SetOff)
        .Operation("SetOn", &LightSwitcher::SetOn);
    registry.Register<Rainbow>("Rainbow");
    registry.Register<MultiHitColorOnHit>("MultiHitColorOnHit");

    registry.Register<Gatling>("Gatling");
    registry.Register<GatlingBullet>("GatlingBullet");
    registry.Register<ThrowingKnife>("ThrowingKnife");
    registry.Register<ShurikenController>("ShurikenController")
        .Operation("ShurikenStings", &ShurikenController::ShurikenStings);
    registry.Register<DeathGrandma>("DeathGrandma").Operation("DenturesShot", &DeathGrandma::DenturesShot);
    registry.Register<AttachToHead>("AttachToHead");
    registry.Register<AttachToHand>("AttachToHand");
    registry.Register<FireIgnition>("FireIgnition");
    // TVglass below offers GlassBroken too, bound through its own class, so an event has to
    // address the right component as well as the right name.
    registry.Register<BreakableGlass>("BreakableGlass")
        .Operation("GlassBroken", &BreakableGlass::GlassBroken);
    registry.Register<TVglass>("TVglass").Operation("GlassBroken", &TVglass::GlassBroken);
    registry.Register<CocoSpread>("CocoSpread").Operation("Spread", &CocoSpread::Spread);
}
