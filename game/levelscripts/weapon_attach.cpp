/*
 * The base class does the attaching once, in Start, and asks the subclass through Bone which bone
 * to use. Afterwards the object follows by being the bone's child, so changing the offsets later
 * has no effect.
 */
#include "game/levelscripts/weapon_attach.h"

#include "engine/anim/animator.h"
#include "engine/anim/human_bones.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

void AttachToBone::Start() {
    if (!humanoidModel || !objectToAttach) {
        Log::Error("ヒューマノイドモデルまたはオブジェクトがアサインされていません。");
        return;
    }
    Node* bone = Bone(*humanoidModel);
    // Bone has already logged the reason.
    if (!bone) return;
    objectToAttach->SetParent(bone, false);
    // Overwrites the object's own position and rotation, so the two offsets alone decide how it
    // sits on the bone.
    objectToAttach->SetLocalPose(positionOffset, Math::Euler(rotationOffset));
}

void AttachToBone::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("humanoidModel", humanoidModel);
    v("objectToAttach", objectToAttach);
    v("positionOffset", positionOffset);
    v("rotationOffset", rotationOffset);
}

Node* AttachToHead::Bone(Animator& model) {
    Node* bone = model.GetBoneTransform(HumanBodyBones::Head);
    if (!bone) Log::Error("Headボーンが見つかりません。");
    return bone;
}

Node* AttachToHand::Bone(Animator& model) {
    Node* bone =
        model.GetBoneTransform(attachToLeftHand ? HumanBodyBones::LeftHand : HumanBodyBones::RightHand);
    if (!bone) Log::Error("Handボーンが見つかりません。");
    return bone;
}

void AttachToHand::Fields(FieldVisitor& v) {
    // The base fields must be visited too, or the model, object and offsets would be left out.
    AttachToBone::Fields(v);
    v("attachToLeftHand", attachToLeftHand);
}
