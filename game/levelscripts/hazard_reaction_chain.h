#pragma once
// One-shot reactions that level authors chain: Reaction() runs once, OnComplete() `duration`
// seconds later. A counter fires a list of them on the n-th death; a group unlock fires them after
// freeing every body under it.
#include <vector>

#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"

class Enemy;
class Renderer;

/// `constraints` with the position freeze of the marked axes cleared.
RigidbodyConstraints WithoutPositionFreeze(RigidbodyConstraints constraints, bool x, bool y, bool z);

class ReactionObject : public Component {
public:
    void Fields(FieldVisitor& v) override;
    virtual void Reaction();
    virtual void OnComplete() {}

    bool isExecuted = false;
    float duration = 0.3f;
};

/// Shows or hides its own node when complete.
class ReactionActive : public ReactionObject {
public:
    void Fields(FieldVisitor& v) override;
    void OnComplete() override;

    bool active = true;
};

/// Frees the marked position axes of its rigid body when complete.
class ReactionConstraintsUnlocker : public ReactionObject {
public:
    void Fields(FieldVisitor& v) override;
    void OnComplete() override;

    bool x = false;
    bool y = false;
    bool z = false;
};

/// Freezes its animator when complete, with `stopAnimator`.
class ReactionAnimator : public ReactionObject {
public:
    void Fields(FieldVisitor& v) override;
    void OnComplete() override;

    bool stopAnimator = true;
};

/// Shatters its node when complete.
class ReactionExplode : public ReactionObject {
public:
    void OnComplete() override;
};

class ReactionMaterials : public ReactionObject {
public:
    void Fields(FieldVisitor& v) override;
    void OnComplete() override;

    Ref<Renderer> meshRenderer;
    std::vector<AssetRef<Material>> materials;
};

/// Eases its node to the enabled local targets, then sets off its cascades.
class ReactionProp : public ReactionObject {
public:
    void Fields(FieldVisitor& v) override;
    void Reaction() override;
    void OnComplete() override;

    bool enablePosition = false;
    Vec3 targetPosition{0.0f};
    bool enableRotation = false;
    Vec3 targetRotation{0.0f};
    bool enableScale = false;
    Vec3 targetScale{1.0f};
    std::vector<Ref<ReactionObject>> cascades;
};

class ReactionEnemy : public ReactionObject {
public:
    void Fields(FieldVisitor& v) override;
    void Reaction() override;
    void OnComplete() override;

    Ref<Enemy> enemy;
    bool changePosition = false;
    Vec3 position{0.0f};
    bool changeRotation = false;
    Vec3 rotationEulerAngles{0.0f};
    bool lookAtPlayer = false;
    bool changeAnimation = false;
    std::string animationName;
    bool stopAnimation = false;
    bool death = false;
};

class ReactionCounter : public Component {
public:
    void Fields(FieldVisitor& v) override;
    /// One more death; at `threshold` the reactions run. A threshold of 0 or less never fires.
    void OnDeath();

    int32_t threshold = 2;
    std::vector<Ref<ReactionObject>> reactions;

private:
    int32_t count_ = 0;
};

class GroupConstraintsObject : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void UnlockConstraints();

    std::vector<Ref<ReactionObject>> reactionObjects;
};
