/*
 * Enters the motion components in the registry it is handed, each under a string name, and binds
 * some of their methods to operation names. An entry for a derived class names its base by string,
 * and each base named here is registered above the entries that refer to it. The names are
 * literals, so renaming a class leaves its registered name as it was.
 */
#include "game/gimmicks/motion/register_motion_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/node.h"
#include "game/gimmicks/motion/cone_behavior.h"
#include "game/gimmicks/motion/cone_walk_tween.h"
#include "game/gimmicks/motion/enemy_tweener.h"
#include "game/gimmicks/motion/mandara_mover.h"
#include "game/gimmicks/motion/mover.h"
#include "game/gimmicks/motion/path_mover.h"
#include "game/gimmicks/motion/rotate_tween.h"
#include "game/gimmicks/motion/simple_move_loop.h"
#include "game/gimmicks/motion/simple_path_follow_tween.h"
#include "game/gimmicks/motion/simple_rotation.h"
#include "game/gimmicks/motion/simple_tweens.h"
#include "game/gimmicks/motion/tween_base.h"
#include "game/gimmicks/motion/tween_setter.h"
#include "game/gimmicks/motion/tween_setters.h"
#include "game/gimmicks/motion/tween_test.h"
#include "game/gimmicks/motion/tweens_handler.h"

void RegisterMotionComponents(ComponentRegistry& registry) {
    // The operations point at virtual methods, so a call through them on a SimpleMove runs
    // SimpleMove's own override.
    registry.Register<TweenBase>("TweenBase")
        .Operation("StartTween", &TweenBase::StartTween)
        .Operation("ReverseTween", &TweenBase::ReverseTween)
        .Operation("KillTweenBehavior", &TweenBase::KillTweenBehavior);
    registry.Register<SimpleMove>("SimpleMove").Base("TweenBase");
    registry.Register<SimpleRotate>("SimpleRotate").Base("TweenBase");
    registry.Register<SimpleShake>("SimpleShake").Base("TweenBase");
    registry.Register<SimplePathFollowTween>("SimplePathFollowTween").Base("TweenBase");
    registry.Register<TweensHandler>("TweensHandler");
    registry.Register<CupTweensHandler>("CupTweensHandler");

    // SetTween and UnSetTween are virtual as well, so the setters below need no operations of
    // their own, only the base name.
    registry.Register<TweenSetter>("TweenSetter")
        .Operation("SetTween", &TweenSetter::SetTween)
        .Operation("UnSetTween", &TweenSetter::UnSetTween);
    registry.Register<PathFollowTween>("PathFollowTween").Base("TweenSetter");
    // In C++ this class and WingFlyingTween derive from LiftTween, which has no entry, so both
    // name TweenSetter, the nearest registered ancestor.
    registry.Register<SlowDownTween>("SlowDownTween").Base("TweenSetter");
    registry.Register<WingFlyingTween>("WingFlyingTween").Base("TweenSetter");
    registry.Register<EnemyTweener>("EnemyTweener");
    registry.Register<PathMover>("PathMover");

    registry.Register<RotateTween>("RotateTween");
    // Kill also destroys the component, so it ends the loop for good rather than pausing it.
    registry.Register<SimpleMoveLoop>("SimpleMoveLoop").Operation("Kill", &SimpleMoveLoop::Kill);
    registry.Register<SimpleRotation>("SimpleRotation").Operation("Kill", &SimpleRotation::Kill);
    registry.Register<TweenTest>("TweenTest");
    // The point is named by its path from the scene root the mover lives under.
    registry.Register<Mover>("Mover").Operation("Move", [](Mover& mover, const EventArgument& argument) {
        // get_if gives null when the argument holds something other than a string; Move is then
        // called with nullptr.
        const auto* path = std::get_if<std::string>(&argument);
        mover.Move(path ? mover.node()->Root()->Find(*path) : nullptr);
    });
    registry.Register<MandaraMover>("MandaraMover");
    registry.Register<ConeWalkTween>("ConeWalkTween")
        .Operation("KillConeTween", &ConeWalkTween::KillConeTween);
    registry.Register<ConeBehavior>("ConeBehavior");
}
