/*
 * Moves moles between spawn points with tween sequences and counts score for kills. Spawn draws a
 * free point and builds one rise, wait and sink cycle, whose last callback calls Spawn again. Each
 * mole polls its enemy state and kills the sequence once it is grabbed or dead, which also ends
 * the respawning. A point's index is either in freeIndices_ or held by one mole.
 */
#include "game/levelscripts/mole_table.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/levelscripts/mole_out_of_play.h"

namespace {
constexpr int kMoleScore = 25;
constexpr float kPopSeconds = 0.5f;
constexpr float kSinkScaleSeconds = 0.5f;
constexpr float kSinkMoveSeconds = 1.0f;
// Hidden, not zero: the ragdoll bones under a node of scale 0 would lose their places.
constexpr float kHidden = 0.001f;
}  // namespace

void MoguraTable::Start() {
    freeIndices_.clear();
    for (int i = 0; i < static_cast<int>(spawnPoints.size()); ++i) freeIndices_.push_back(i);
    if (!enemyParent) return;
    for (Mogura* mole : enemyParent->GetComponentsInChildren<Mogura>(true)) {
        mole->table = this;
        Spawn(*mole);
    }
}

void MoguraTable::FreeIndexOf(Mogura& mole) {
    // An index of -1 means no point is held, so a second call cannot list the same point twice and
    // let two moles share it.
    if (mole.index >= 0) freeIndices_.push_back(mole.index);
    mole.index = -1;
}

void MoguraTable::Spawn(Mogura& mole) {
    // The mole's own point goes back before the draw. With three moles on three points, that is
    // the only one free, so the mole can always respawn.
    FreeIndexOf(mole);
    if (freeIndices_.empty()) {
        Log::Warning("MoguraTable on " + node()->Name() + ": no free spawn point for " + mole.node()->Name());
        return;
    }
    const int pick = Random::Range(0, static_cast<int>(freeIndices_.size()));
    mole.index = freeIndices_[pick];
    freeIndices_.erase(freeIndices_.begin() + pick);
    Node* point = spawnPoints[mole.index].Get();
    if (!point) return;
    Node* moleNode = mole.node();
    moleNode->SetPositionAndRotation(point->Position(), point->Rotation());
    moleNode->SetLocalScale(Vec3(kHidden));
    // The point's first child marks the raised position; without a child the mole only grows and
    // shrinks in place.
    const Vec3 up = point->ChildCount() > 0 ? point->Child(0)->Position() : point->Position();

    // The callback runs seconds later, when the table or the mole may be gone, so it holds
    // references it can test.
    Ref<MoguraTable> self(this);
    Ref<Mogura> moleRef(&mole);
    mole.cycle.Kill();
    mole.cycle = Sequence::Create();
    // Append waits for what came before and Join runs alongside it. With popUpDelay 1 and
    // appearTime 2, the mole rises from 1 to 1.5 s, starts to sink at 3.5 s, is shrunk at 4 s and
    // respawns at 4.5 s, when the longer move ends.
    mole.cycle.AppendInterval(popUpDelay)
        .Append(Tween::Scale(moleNode, 1.0f, kPopSeconds).SetEase(Ease::OutBounce))
        .Join(Tween::Move(moleNode, up, kPopSeconds))
        .AppendInterval(appearTime)
        .Append(Tween::Scale(moleNode, kHidden, kSinkScaleSeconds))
        .Join(Tween::Move(moleNode, point->Position(), kSinkMoveSeconds))
        .AppendCallback([self, moleRef] {
            if (self && moleRef) self->Spawn(*moleRef);
        });
    mole.cycle.SetTarget(moleNode);
}

void MoguraTable::Drop(Mogura& mole) {
    FreeIndexOf(mole);
    score += kMoleScore;
}

void MoguraTable::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("spawnPoints", spawnPoints);
    v("enemyParent", enemyParent);
    v("popUpDelay", popUpDelay, FieldRange::AtLeast(0));
    v("appearTime", appearTime, FieldRange::AtLeast(0));
    v("score", score);
}

void Mogura::Awake() {
    enemy_ = GetComponent<Enemy>();
    // The table moves it; only its death hands it to physics.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
}

void Mogura::Update() {
    if (scored_ || !enemy_) return;
    // A grabbed mole stops here but keeps its index, so its point stays reserved until its death
    // reaches Drop.
    if (!stopped_ && MoleOutOfPlay(enemy_.Get())) {
        stopped_ = true;
        cycle.Kill();
    }
    if (enemy_->killed) OnKilled();
}

void Mogura::OnKilled() {
    // Keeps a mole from scoring twice.
    if (scored_) return;
    scored_ = true;
    cycle.Kill();
    if (table) table->Drop(*this);
    if (Animator* animator = GetComponent<Animator>()) animator->speed = 0;
}

void Mogura::OnDestroy() {
    // The tweens act on this node, so they must not outlive it.
    cycle.Kill();
}

void Mogura::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("table", table);
    v("index", index);
}
