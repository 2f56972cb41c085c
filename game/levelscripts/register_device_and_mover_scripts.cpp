/*
 * Fills the registry with named component types and, where one is chained on, operations that can
 * be called by name. An operation is either a member function given directly or a small lambda
 * that first unpacks the EventArgument. Each chain ends at its semicolon, so an operation belongs
 * to the type that opened the chain. The full class headers are included because taking a member's
 * address needs the complete class definition.
 */
#include "engine/core/component_registry.h"
#include "game/levelscripts/device_animation_helpers.h"
#include "game/levelscripts/device_breakaways.h"
#include "game/levelscripts/device_camera_follow.h"
#include "game/levelscripts/device_chase.h"
#include "game/levelscripts/device_clip_shuffle.h"
#include "game/levelscripts/device_contact_kills.h"
#include "game/levelscripts/device_fight.h"
#include "game/levelscripts/device_loops.h"
#include "game/levelscripts/device_matrix_effect.h"
#include "game/levelscripts/device_movers.h"
#include "game/levelscripts/device_pendulum.h"
#include "game/levelscripts/device_performers.h"
#include "game/levelscripts/device_physics_helpers.h"
#include "game/levelscripts/device_ratio_shader.h"
#include "game/levelscripts/device_scene_switches.h"
#include "game/levelscripts/device_searchlight.h"
#include "game/levelscripts/device_sequences.h"
#include "game/levelscripts/device_spawners.h"
#include "game/levelscripts/device_triggers.h"
#include "game/levelscripts/register_level_scripts.h"

void RegisterDeviceAndMoverScripts(ComponentRegistry& registry) {
    registry.Register<KillOnContact>("KillOnContact");
    // The operation's string and its member pointer are separate. Renaming the method in C++ needs
    // only the pointer changed, while changing the string breaks data that uses the old name.
    registry.Register<ArmedKillGimmick>("ArmedKillGimmick")
        .Operation("SetActiveCheckFlag", &ArmedKillGimmick::SetActiveCheckFlag);
    registry.Register<PunchKillTrigger>("PunchKillTrigger");
    registry.Register<EnemyContactEvent>("EnemyContactEvent");
    registry.Register<Jump>("Jump");
    registry.Register<FireTrigger1>("FireTrigger1");
    registry.Register<Break>("Break");
    registry.Register<TicTacToe>("TicTacToe");
    registry.Register<UnkinematicTrigger>("UnkinematicTrigger");
    registry.Register<Clock>("Clock");
    registry.Register<Fountain>("Fountain");
    registry.Register<TriggerTrain>("TriggerTrain");
    registry.Register<PortalA>("PortalA");
    registry.Register<PortalB>("PortalB");
    registry.Register<EnemyPortal>("EnemyPortal");
    registry.Register<BalloonBehavior>("BalloonBehavior");
    registry.Register<PulleyController>("PulleyController")
        .Operation("OnGimmick", &PulleyController::OnGimmick);
    registry.Register<Car>("Car");
    registry.Register<IceController>("IceController");
    registry.Register<WindowWallController>("WindowWallController");
    registry.Register<CannonHuman>("CannonHuman");
    registry.Register<RespawnOnHandTouch>("RespawnOnHandTouch");
    registry.Register<RatioShaderController>("RatioShaderController");
    registry.Register<SearchLight>("SearchLight");
    registry.Register<SearchLightVisualManager>("SearchLightVisualManager");

    registry.Register<GravityEnableEvent>("GravityEnableEvent")
        .Operation("SetGravityEnable", &GravityEnableEvent::SetGravityEnable);
    registry.Register<SetActiveEvent>("SetActiveEvent")
        .Operation("ActiveEvent", &SetActiveEvent::ActiveEvent);
    registry.Register<KillCountEvent>("KillCountEvent");
    registry.Register<ConstraintsUnlocker>("ConstraintsUnlocker")
        .Operation("UnlockConstraints", &ConstraintsUnlocker::UnlockConstraints);
    // The strings are plain literals that the compiler does not check against the class or method,
    // so a slip in one still builds and shows up only when the name is looked up.
    registry.Register<GimiicButton>("GimiicButton").Operation("OnPushed", &GimiicButton::OnPushed);
    // Both operations take a number but accept different types: AddNumber an int, AddScale a float
    // or an int.
    registry.Register<TextAndScaleTweener>("TextAndScaleTweener")
        .Operation("AddNumber",
                   [](TextAndScaleTweener& t, const EventArgument& a) {
                       // get_if gives null unless the argument holds an int, so 5 adds 5, while
                       // 5.0f changes nothing.
                       if (const int* n = std::get_if<int>(&a)) t.AddNumber(*n);
                   })
        .Operation("AddScale", [](TextAndScaleTweener& t, const EventArgument& a) {
            // A whole number such as 2 can arrive as an int and is passed on as 2.0f; without the
            // second branch it would be dropped. Other types are ignored.
            if (const float* s = std::get_if<float>(&a))
                t.AddScale(*s);
            else if (const int* i = std::get_if<int>(&a))
                t.AddScale(static_cast<float>(*i));
        });
    registry.Register<PlayAnimation>("PlayAnimation").Operation("DelayAndPlay", &PlayAnimation::DelayAndPlay);
    registry.Register<Buzzer>("Buzzer").Operation("OnBuzzer", &Buzzer::OnBuzzer);
    registry.Register<Pitcher>("Pitcher").Operation("OnAction", &Pitcher::OnAction);
    registry.Register<PlayAnimatorState>("PlayAnimatorState").Operation("Play", &PlayAnimatorState::Play);
    registry.Register<DemoAnimationSelector>("DemoAnimationSelector")
        .Operation("SwitchAnimation", [](DemoAnimationSelector& s, const EventArgument& a) {
            // A float is ignored rather than rounded, so 1.0f does not select animation 1. The
            // range of the index is not checked here.
            if (const int* index = std::get_if<int>(&a)) s.SwitchAnimation(*index);
        });

    // Kill is also an operation of Ring and Doge below, so the name identifies a method only
    // together with its component.
    registry.Register<ClockHandSpinner>("ClockHandSpinner").Operation("Kill", &ClockHandSpinner::Kill);
    registry.Register<UFO>("UFO");
    registry.Register<Carousel>("Carousel");
    registry.Register<OrbitingEnemy>("OrbitingEnemy");
    registry.Register<Conveyor>("Conveyor");
    registry.Register<HoleGroundJumpingEnemy>("HoleGroundJumpingEnemy");
    registry.Register<Ring>("Ring").Operation("Kill", &Ring::Kill);
    registry.Register<Doge>("Doge").Operation("Kill", &Doge::Kill);
    registry.Register<BigHead>("BigHead");
    registry.Register<Sit>("Sit");
    // Case matters here: the puzzle group registers Mogura as a different class, and the two names
    // differ only in their first letter.
    registry.Register<mogura>("mogura");
    registry.Register<DogezaFrog>("DogezaFrog");
    registry.Register<JumpChick>("JumpChick");
    registry.Register<GoodByeDeathPerson>("GoodByeDeathPerson");
    registry.Register<SwingWhileAlive>("SwingWhileAlive");
    registry.Register<Factory>("Factory");
    registry.Register<CraneBehavior>("CraneBehavior");
    registry.Register<Chase>("Chase");
    // The component and its operation are spelled differently, CartainBehavior and SetCurtain;
    // data has to use each string exactly as it stands.
    registry.Register<CartainBehavior>("CartainBehavior")
        .Operation("SetCurtain", &CartainBehavior::SetCurtain);

    registry.Register<Circle>("Circle");
    registry.Register<PrefabFactory>("PrefabFactory");
    // Rings, RingChild and the earlier Ring are three separate types, and of these only Ring has
    // an operation chained on.
    registry.Register<Rings>("Rings");
    registry.Register<RingChild>("RingChild");
    registry.Register<ShadowCloneJutsu>("ShadowCloneJutsu");

    registry.Register<AnimatorSpeedSetter>("AnimatorSpeedSetter");
    registry.Register<OscillateLightBrightness>("OscillateLightBrightness");
    registry.Register<HeadLookAt>("HeadLookAt");
    registry.Register<blood>("blood");
    registry.Register<GiveUpAnimation>("GiveUpAnimation");
    registry.Register<HeadFollower>("HeadFollower");
    registry.Register<RandomAnimation>("RandomAnimation");
    registry.Register<Fight>("Fight");
    registry.Register<SetRandomEnemyAnimation>("SetRandomEnemyAnimation")
        .Operation("SetNextAnimation", &SetRandomEnemyAnimation::SetNextAnimation);
    registry.Register<SymbolOnMouthController>("SymbolOnMouthController");

    // From here to the end no operation is chained on, so these entries add type names but no
    // method to call by name.
    registry.Register<CameraFollow>("CameraFollow");
    registry.Register<CameraLookAt>("CameraLookAt");
    registry.Register<SlowTime>("SlowTime");
    registry.Register<HomingCamera>("HomingCamera");

    registry.Register<RigidbodySettings>("RigidbodySettings");
    registry.Register<PhysicsIgnore>("PhysicsIgnore");
    registry.Register<Pendulum>("Pendulum");

    registry.Register<MatrixEffectVisualManager>("MatrixEffectVisualManager");
}
