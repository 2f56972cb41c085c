/*
 * Awake lists the active nodes of the target enemy, strips the physics from the copy, lists its
 * nodes too and links both lists by name. Update then copies the local transform across each
 * complete pair every frame. The pairs are built only once, so nodes added or activated later are
 * not followed.
 */
#include "game/enemies/enemy_transform_synchronizer.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"

namespace {
/// Active nodes from `root` down, depth first, `root` included.
void CollectActive(Node* root, std::vector<Ref<Node>>& out) {
    // An inactive node ends the descent, so its whole subtree stays unpaired and keeps its own
    // pose in the copy.
    if (!root->ActiveInHierarchy()) return;
    out.emplace_back(root);
    for (const auto& child : root->Children()) CollectActive(child.get(), out);
}

template <class T>
void DestroyAllUnder(Node& root) {
    std::vector<T*> found = root.GetComponentsInChildren<T>(true);
    // Inactive nodes are searched as well, so a part that is switched on later brings no physics
    // with it. The list is walked from its end.
    for (auto it = found.rbegin(); it != found.rend(); ++it) root.world().Destroy(*it);
}
}  // namespace

EnemyTransformSynchronizer::TransformsPair::TransformsPair(Node* target) : targetEnemyTransform(target) {}

void EnemyTransformSynchronizer::Awake() {
    if (targetEnemy) {
        CollectActive(targetEnemy->node(), targetEnemyChildrenTransforms);
        // Each pair starts with only its target side; the own side stays empty until a node of the
        // same name turns up.
        for (const Ref<Node>& target : targetEnemyChildrenTransforms) transformsPairs.emplace_back(target);
    }
    if (!ownEnemy) return;
    // The copy only shows the pose: no joints, bodies or colliders of its own.
    DestroyAllUnder<Joint>(*ownEnemy);
    // Bodies go after the joints that connect them.
    DestroyAllUnder<Rigidbody>(*ownEnemy);
    DestroyAllUnder<Collider>(*ownEnemy);
    CollectActive(ownEnemy, ownEnemyChildrenTransforms);
    for (const Ref<Node>& own : ownEnemyChildrenTransforms) {
        for (TransformsPair& pair : transformsPairs) {
            // Names should be unique within each hierarchy: the search stops at the first target
            // that matches, and a later own node of that name would take over the same pair.
            if (pair.targetEnemyTransform && pair.targetEnemyTransform->Name() == own->Name()) {
                pair.ownEnemyTransform = own;
                break;
            }
        }
    }
}

void EnemyTransformSynchronizer::Update() {
    for (const TransformsPair& pair : transformsPairs) {
        Node* target = pair.targetEnemyTransform;
        Node* own = pair.ownEnemyTransform;
        if (!target || !own) continue;
        // Local values keep each node relative to its own parent, so the copy can stand under a
        // different parent than the enemy.
        own->SetLocalPose(target->LocalPosition(), target->LocalRotation());
        own->SetLocalScale(target->LocalScale());
    }
}

void EnemyTransformSynchronizer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("targetEnemy", targetEnemy);
    v("ownEnemy", ownEnemy);
}
