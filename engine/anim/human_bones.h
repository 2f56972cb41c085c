#pragma once
// Humanoid bones by role, mapped to the nodes of a rig by name.
#include <array>
#include <cstdint>
#include <string>

class FieldVisitor;

enum class HumanBodyBones : int32_t {
    Hips,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    UpperChest,
    Count
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<HumanBodyBones> {
    static constexpr std::array names{
        "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
        "LeftFoot",     "RightFoot",     "Spine",         "Chest",        "Neck",
        "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
        "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",    "LeftToes",
        "RightToes",    "LeftEye",       "RightEye",      "Jaw",          "UpperChest"};
};

/// One entry of a rig's bone map: the role and the name of the node that plays it.
struct HumanBone {
    HumanBodyBones bone = HumanBodyBones::Hips;
    std::string node;

    void Fields(FieldVisitor& v);
};
