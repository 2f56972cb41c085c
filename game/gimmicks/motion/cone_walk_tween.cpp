/*
 * Runs the walk as a chain of tweens. Start schedules the first BuildWalk, which picks a marker,
 * moves this node and plays a separate sequence for the cone; the last callback of that sequence
 * calls BuildWalk again. Meanwhile FixedUpdate turns the node towards its target and keeps the
 * cone upright. The chain ends when the enemy is killed or KillConeTween knocks the cone off, and
 * both go through StopTweens.
 */
#include "game/gimmicks/motion/cone_walk_tween.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"

namespace {
constexpr float kFaceDistance = 3;
constexpr float kLift = 1;
constexpr float kLiftDuration = 0.5f;
const Vec3 kKnockImpulse{0, 100, 100};
}  // namespace

void ConeWalkTween::Awake() {
    _enemy = GetComponent<Enemy>();
    _animator = GetComponent<Animator>();
    // An animator on this node takes precedence over the enemy's own.
    if (!_animator && _enemy) _animator = _enemy->animator;
    _rigidbody = GetComponent<Rigidbody>();
    if (ConeTransform) _coneRigidbody = ConeTransform->GetComponent<Rigidbody>();
}

void ConeWalkTween::Start() {
    startCall_ = Tween::DelayedCall(delayDuration, [this] { BuildWalk(); }).SetTarget(this);
}

// Needs a non-empty list, which BuildWalk checks first, because the modulo would otherwise divide
// by zero. In list order nowIndex starts at -1, so three markers give 0, 1, 2, 0.
int32_t ConeWalkTween::NextIndex() {
    const auto count = static_cast<int32_t>(movePositionList.size());
    if (isSetRandom && count >= 2) {
        int32_t pick;
        // Drawing again until the index differs can only end with two or more positions, hence the
        // count check above.
        do pick = Random::Range(0, count);
        while (pick == beforeIndex);
        beforeIndex = pick;
        return pick;
    }
    if (isSetRandom)
        Log::Warning("ConeWalkTween on " + node()->Name() + ": a random walk needs two positions");
    return (nowIndex + 1) % count;
}

void ConeWalkTween::BuildWalk() {
    // Each walk comes back through this check, so it also ends the chain after a kill or a knock.
    if (!_enemy || _enemy->killed || isConeKilled || !ConeTransform) return;
    if (movePositionList.empty()) {
        Log::Warning("ConeWalkTween on " + node()->Name() + " has no positions");
        return;
    }
    nowIndex = NextIndex();
    Node* marker = movePositionList[static_cast<size_t>(nowIndex)].Get();
    // An empty marker ends the walking, as nothing further is scheduled.
    if (!marker) return;
    target_ = marker->Position();
    hasTarget_ = true;

    Node* cone = ConeTransform.Get();
    cone->SetLocalRotation(Quat(1, 0, 0, 0));
    // The delay equals kLiftDuration, so the node sets off as the cone finishes rising and both
    // travel for moveDuration.
    Tween::Move(node(), target_, moveDuration).SetUpdate(UpdateType::Fixed).SetDelay(0.5f);

    // The cone keeps its height over this node while it travels.
    const float coneHeight = cone->Position().y - node()->Position().y;
    const Vec3 start = cone->Position();
    const Vec3 goal = target_;
    coneSequence = Sequence::Create();
    coneSequence.Append(Tween::MoveY(cone, start.y + kLift, kLiftDuration))
        .AppendCallback([this] {
            if (_animator) _animator->SetBool("Walk", true);
        })
        .Append(Tween::Move(cone, goal + Vec3(0, coneHeight + kLift, 0), moveDuration)
                    .SetUpdate(UpdateType::Fixed))
        .AppendCallback([this, goal] {
            if (_animator) _animator->SetBool("Walk", false);
            // Puts the node exactly on the marker, wherever its own separate tween has got to.
            node()->SetPosition(goal);
        })
        .Append(Tween::MoveY(cone, goal.y + coneHeight, kLiftDuration))
        .AppendInterval(1)
        .AppendCallback([this] { BuildWalk(); });
    coneSequence.SetTarget(this);
}

void ConeWalkTween::FixedUpdate() {
    if (isKilledTween) return;
    if (hasTarget_ && Math::Distance(node()->Position(), target_) > kFaceDistance) {
        const Vec3 p = node()->Position();
        // Aims at the target from the node's own height, so the node turns without tilting up or
        // down.
        node()->LookAt(Vec3(target_.x, p.y, target_.z));
    }
    if (_enemy && !_enemy->killed && !isConeKilled && ConeTransform)
        ConeTransform->SetLocalRotation(Quat(1, 0, 0, 0));
    if (_enemy && _enemy->killed) {
        StopTweens();
        // Makes this a single stop and also ends the turning towards the target.
        isKilledTween = true;
    }
}

void ConeWalkTween::StopTweens() {
    coneSequence.Kill();
    Tween::KillTweensOf(node());
    if (ConeTransform) Tween::KillTweensOf(ConeTransform.Get());
}

void ConeWalkTween::KillConeTween() {
    // The tweens go first; otherwise they would keep moving the cone while physics is meant to
    // throw it.
    StopTweens();
    if (_coneRigidbody) {
        // The cone floats while carried; knocked off, it falls.
        _coneRigidbody->SetIsKinematic(false);
        _coneRigidbody->SetUseGravity(true);
        _coneRigidbody->AddForce(kKnockImpulse, ForceMode::Impulse);
    }
    // Keeps a pending BuildWalk from starting a new walk, and stops FixedUpdate from straightening
    // the cone so that it can tumble.
    isConeKilled = true;
    if (_animator) _animator->SetBool("Walk", false);
}

void ConeWalkTween::OnDestroy() {
    // The delayed call and the sequence capture this object, so neither may fire after it is gone.
    startCall_.Kill();
    coneSequence.Kill();
}

void ConeWalkTween::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("ConeTransform", ConeTransform);
    v("movePositionList", movePositionList);
    v("moveDuration", moveDuration);
    v("isSetRandom", isSetRandom);
    v("delayDuration", delayDuration);
    v("_enemy", _enemy);
    v("_animator", _animator);
    v("_rigidbody", _rigidbody);
    v("_coneRigidbody", _coneRigidbody);
    v("nowIndex", nowIndex);
    v("beforeIndex", beforeIndex);
    v("isKilledTween", isKilledTween);
    v("isConeKilled", isConeKilled);
}
