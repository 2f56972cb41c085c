#pragma once
// Props worn by a humanoid: put on a bone of its rig at the start, at a set offset.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Animator;

class AttachToBone : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    Ref<Animator> humanoidModel;
    Ref<Node> objectToAttach;
    /// Local to the bone.
    Vec3 positionOffset{0.0f};
    /// Local Euler angles, degrees.
    Vec3 rotationOffset{0.0f};

protected:
    /// The bone to wear the object on; null (after logging why) when the rig lacks it.
    virtual Node* Bone(Animator& model) = 0;
};

class AttachToHead : public AttachToBone {
protected:
    Node* Bone(Animator& model) override;
};

class AttachToHand : public AttachToBone {
public:
    void Fields(FieldVisitor& v) override;

    bool attachToLeftHand = true;

protected:
    Node* Bone(Animator& model) override;
};
