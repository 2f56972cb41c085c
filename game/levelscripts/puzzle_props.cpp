/*
 * Holds small, mostly unrelated puzzle props that react to a hit, a contact, a direct call or a
 * running routine. Most animate through tweens stored in the component and killed in OnDestroy.
 * One-time props guard themselves with a flag set on first use. Two classes work together:
 * FindRespawn looks up RespawnBalls on its parent node and asks it for a ball by index.
 */
#include "game/levelscripts/puzzle_props.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/enemies/enemy.h"

namespace {
constexpr float kContentCollidersOff = 0.2f;
constexpr float kLidSeconds = 0.5f;
constexpr float kSpinSeconds = 0.5f;
constexpr float kRiseSeconds = 0.5f;
constexpr float kSpiderDrop = 6;
constexpr float kSpiderSeconds = 2;
// Compared with the X scale before a growth, so the last one may pass it: 4.2 still grows to 4.62,
// after which entries do nothing.
constexpr float kHoleLimit = 4.3f;
constexpr float kHoleGrowth = 1.1f;
constexpr float kHoleSeconds = 0.1f;
constexpr float kMarkerLingers = 0.5f;
}  // namespace

void HitableChest::Start() {
    if (!content) return;
    // The authored height is saved before the content is lowered to local Y 0; OnHit raises it
    // back to this height.
    contentHeight_ = content->LocalPosition().y;
    content->SetActive(false);
    Vec3 p = content->LocalPosition();
    content->SetLocalPosition(Vec3(p.x, 0, p.z));
}

void HitableChest::OnHit() {
    if (opened_ || !content) return;
    opened_ = true;
    std::vector<Collider*> colliders;
    // The content is still inactive here, so inactive children have to be included in the search.
    content->GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders) c->SetEnabled(false);
    // Held as references that are checked later, since a collider may be destroyed before the
    // delay ends.
    std::vector<Ref<Collider>> off(colliders.begin(), colliders.end());
    tweens_.push_back(Tween::DelayedCall(kContentCollidersOff, [off] {
        for (const Ref<Collider>& c : off)
            if (c) c->SetEnabled(true);
    }));
    if (lid)
        tweens_.push_back(
            Tween::LocalRotate(lid.Get(), Vec3(-120, 0, 0), kLidSeconds).SetEase(Ease::OutBounce));
    // Loops without end, so it runs until OnDestroy kills it.
    tweens_.push_back(
        Tween::LocalRotate(content.Get(), Vec3(0, 360, 0), kSpinSeconds, RotateMode::LocalAxisAdd)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1));
    tweens_.push_back(Tween::LocalMoveY(content.Get(), contentHeight_, kRiseSeconds).SetEase(Ease::OutBack));
    content->SetActive(true);
}

void HitableChest::OnDestroy() {
    for (Tween& t : tweens_) t.Kill();
}

void HitableChest::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("lid", lid);
    v("content", content);
}

void SpiderWeb::AttackSpider() {
    if (attacked_) return;
    attacked_ = true;
    // Relative, so the web sinks 6 units from wherever it hangs.
    tween_ = Tween::MoveY(node(), -kSpiderDrop, kSpiderSeconds).SetRelative();
    if (enemy_A) enemy_A->ChangeAnimation(animationName_A);
    if (enemy_B) enemy_B->ChangeAnimation(animationName_B);
}

void SpiderWeb::OnDestroy() {
    tween_.Kill();
}

void SpiderWeb::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy_A", enemy_A);
    v("enemy_B", enemy_B);
    v("animationName_A", animationName_A);
    v("animationName_B", animationName_B);
}

void NinjaTatami::Start() {
    StartRoutine(CoFlip());
}

Routine NinjaTatami::CoFlip() {
    HingeJoint* hinge = GetComponent<HingeJoint>();
    if (!hinge) co_return;
    // The joint's current spring is copied and changed, so its other settings are kept. The
    // strength is read once here, while the angles and waits are read anew on every cycle.
    JointSpring s = hinge->Spring();
    s.spring = spring;
    hinge->SetUseSpring(true);
    // Never finishes: with the default times the panel is driven open for 1 s and closed for 2 s,
    // over and over.
    for (;;) {
        s.targetPosition = openAngle;
        hinge->SetSpring(s);
        co_yield WaitSeconds{open_t_time};
        s.targetPosition = closeAngle;
        hinge->SetSpring(s);
        co_yield WaitSeconds{close_t_time};
    }
}

void NinjaTatami::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("spring", spring);
    v("openAngle", openAngle);
    v("closeAngle", closeAngle);
    // Both at least a frame: a zero wait would flip the panel forever within one frame.
    v("open_t_time", open_t_time, FieldRange::Above(0));
    v("close_t_time", close_t_time, FieldRange::Above(0));
}

void PlaceInBox::Execute() {
    BoxCollider* box = GetComponent<BoxCollider>();
    if (!box) {
        Log::Error("BoxColliderがアタッチされていません！");
        return;
    }
    // Box and children share this node's local space, so its rotation and scale apply to both. A
    // box 2 wide gives offsets from -1 to 1. Only the children's origins are kept inside; their
    // shapes may stick out or overlap.
    const Vec3 half = box->Size() * 0.5f;
    for (const auto& child : node()->Children())
        child->SetLocalPosition(box->Center() + Vec3(Random::Range(-half.x, half.x),
                                                     Random::Range(-half.y, half.y),
                                                     Random::Range(-half.z, half.z)));
}

void GrowingHole::OnTriggerEnter(Collider& other) {
    if (!other.AttachedRigidbody() || node()->LocalScale().x >= kHoleLimit) return;
    tween_.Kill(true);  // finish the last growth first, so each entry grows it by the full step
    tween_ =
        Tween::Scale(node(), node()->LocalScale() * kHoleGrowth, kHoleSeconds).SetEase(Ease::InOutBounce);
}

void GrowingHole::OnDestroy() {
    tween_.Kill();
}

void MergeBall::Start() {
    ShowMaterial();
}

void MergeBall::ShowMaterial() {
    Renderer* renderer = GetComponent<Renderer>();
    // An index past the end of the list, or an empty slot, leaves the current material in place.
    if (renderer && changeCount >= 0 && changeCount < static_cast<int>(mats.size()) && mats[changeCount])
        renderer->SetSharedMaterial(mats[changeCount].Shared());
}

void MergeBall::OnCollisionEnter(const Collision& collision) {
    Node* other = collision.node.Get();
    // Both balls of a pair see the same contact: the first one to handle it takes the other.
    if (!other || other->IsDestroying() || node()->IsDestroying()) return;
    Log::Info("何か当たった : " + other->Name());
    // The partner is recognised by its node name, not by its own MergeBall: a ball with number 2
    // looks for "Ball2" in it.
    if (other->Name().find("Ball" + std::to_string(number)) == std::string::npos) return;
    Log::Info("マージしたい : " + std::to_string(number));
    // With the defaults, one merge makes number 4, selects material 1 and adds 0.5 to the scale on
    // each axis.
    number *= 2;
    ++changeCount;
    ShowMaterial();
    node()->SetLocalScale(node()->LocalScale() + Vec3(addScale));
    world().Destroy(other);
}

void MergeBall::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("number", number);
    v("mats", mats);
    v("changeCount", changeCount);
    v("addScale", addScale);
}

void RespawnBalls::Spawn(int index) {
    // The two lists run in parallel, so an index must exist in both.
    if (index < 0 || index >= static_cast<int>(colorBalls.size()) ||
        index >= static_cast<int>(ballPosition.size())) {
        Log::Error("RespawnBalls on {}: no ball {}", node()->Name(), index);
        return;
    }
    const Template* ball = colorBalls[index].Get();
    if (!ball) return;
    // Without a gimic the ball becomes a sibling of this node. Its stored position is in world
    // space, whichever parent it gets.
    Node* spawned = ball->Instantiate(world(), gimic ? gimic.Get() : node()->Parent());
    spawned->SetPosition(ballPosition[index]);
}

void RespawnBalls::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("colorBalls", colorBalls);
    v("ballPosition", ballPosition);
    v("gimic", gimic);
}

void FindRespawn::Respawn(int index) {
    Log::Info("りすぽーーーーん");
    if (respawned_) return;
    // The marker lingers for half a second before it is destroyed, and this flag stops further
    // calls in that time from spawning more balls.
    respawned_ = true;
    if (RespawnBalls* balls = node()->Parent() ? node()->Parent()->GetComponent<RespawnBalls>() : nullptr)
        balls->Spawn(index);
    // Reached even when the parent has no RespawnBalls, so the marker goes away either way.
    world().Destroy(node(), kMarkerLingers);
}
