#!/usr/bin/env python3
"""Writes the ragdoll enemy template (assets/Prefabs/Enemy.json) and its materials
(assets/Materials/Enemy*.mat.json).

The enemy stands at its root (feet at y = 0, facing +Z) on a bone hierarchy whose rest rotations
are all identity, limbs hanging down: the clips of tools/make_animations.py rotate these bones.
Each of the eleven ragdoll bones carries a body, a capsule or box collider and a character joint to
its parent bone. The bodies are frozen while the enemy lives (the animation moves them); dying
releases them. Run from anywhere: python3 tools/make_enemy_prefab.py
"""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

FREEZE_ALL = 126
FREEZE_ROTATION = 112
PART_MASS = 3.0

# The colour pairs of the colour lottery: (name, body colour, flash colour). The flash is the body
# colour halfway to white, so a caught enemy carried past the camera still reads as its colour.
STANDARD = ("Enemy", "#F2C14E", "#F9DE9C")
COLOURS = [
    ("Enemy_Red", "#E8453C", "#F59A94"),
    ("Enemy_Pink", "#F57FC0", "#FAB8DC"),
    ("Enemy_Blue", "#3D8BEA", "#93C0F4"),
    ("Enemy_Black", "#2E2E38", "#7A7A88"),
    ("Enemy_Green", "#4CC45A", "#9DE0A5"),
    ("Enemy_Purple", "#9456E0", "#C7A5F0"),
    # The eighth colour of the lots-of-colours draw: a look without a reaction.
    ("Enemy_Orange", "#F28A2E", "#F8C08D"),
]
REACTIONS = ["Red", "Pink", "Blue", "Black", "Green", "Purple"]
# Extra wait of the level-complete presentation per colour (the black hole ends the level itself).
REACTION_DELAY = {"Red": 0.6, "Pink": 0.8, "Blue": 0.6, "Black": 0.3, "Green": 0.6, "Purple": 1.0}


def dead_name(body):
    return "EnemyDead" if body == "Enemy" else body + "_Dead"


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_materials():
    for name, body, flash in [STANDARD] + COLOURS:
        write_json(os.path.join(ASSETS, "Materials", name + ".mat.json"),
                   {"name": name, "shader": "Lit", "colors": {"_BaseColor": body},
                    "floats": {"_Smoothness": 0.35}})
        dead = dead_name(name)
        write_json(os.path.join(ASSETS, "Materials", dead + ".mat.json"),
                   {"name": dead, "shader": "Lit",
                    "colors": {"_BaseColor": flash, "_EmissionColor": [0.18, 0.18, 0.18, 1]},
                    "floats": {"_Smoothness": 0.1}})
    write_json(os.path.join(ASSETS, "Materials", "EnemyEyeWhite.mat.json"),
               {"name": "EnemyEyeWhite", "shader": "Lit", "colors": {"_BaseColor": "#FFFFFF"},
                "floats": {"_Smoothness": 0.8}})
    write_json(os.path.join(ASSETS, "Materials", "EnemyEyeBlack.mat.json"),
               {"name": "EnemyEyeBlack", "shader": "Lit", "colors": {"_BaseColor": "#15151A"},
                "floats": {"_Smoothness": 0.9}})


def mat(name):
    return "Materials/" + name


# Bones: name -> (parent path, local position, collider, joint limits).
# Collider: ("capsule", centre, radius, height) along Y or ("box", centre, size).
# Joint: (low twist, high twist, swing1, swing2) in degrees; twist turns about X (the bend axis).
HIPS = "Hips"
SPINE = HIPS + "/Spine"
CHEST = SPINE + "/Chest"
HEAD = CHEST + "/Head"
BONES = [
    (HIPS, [0, 0.95, 0], ("box", [0, 0, 0], [0.32, 0.2, 0.2]), None),
    (SPINE, [0, 0.1, 0], None, None),
    (CHEST, [0, 0.15, 0], ("box", [0, 0.12, 0], [0.38, 0.34, 0.22]), (-30, 30, 20, 25)),
    (HEAD, [0, 0.33, 0], ("capsule", [0, 0.16, 0.01], 0.17, 0.36), (-40, 40, 45, 30)),
]
for side, x in (("Left", -1), ("Right", 1)):
    arm = CHEST + "/" + side + "UpperArm"
    leg = HIPS + "/" + side + "UpperLeg"
    BONES += [
        (arm, [0.27 * x, 0.26, 0], ("capsule", [0, -0.15, 0], 0.06, 0.34), (-80, 80, 60, 80)),
        (arm + "/" + side + "LowerArm", [0, -0.3, 0], ("capsule", [0, -0.14, 0], 0.055, 0.32), (-100, 10, 10, 15)),
        (leg, [0.1 * x, -0.08, 0], ("capsule", [0, -0.2, 0], 0.075, 0.42), (-90, 35, 15, 35)),
        (leg + "/" + side + "LowerLeg", [0, -0.42, 0], ("capsule", [0, -0.21, 0], 0.065, 0.44), (-5, 110, 5, 8)),
    ]


def parent_of(path):
    return path.rsplit("/", 1)[0] if "/" in path else ""


def body_parent(path):
    """The nearest ancestor bone with a body (bones without a collider carry none)."""
    p = parent_of(path)
    while p:
        for name, _, collider, _ in BONES:
            if name == p and collider:
                return p
        p = parent_of(p)
    return ""


def bone_node(path, position, collider, joint):
    node = {"name": path.rsplit("/", 1)[-1], "position": position, "layer": "RagDoll",
            "components": [], "children": []}
    if collider:
        node["components"].append({"type": "Rigidbody", "mass": PART_MASS, "angularDrag": 0.5,
                                   "constraints": FREEZE_ALL})
        if collider[0] == "capsule":
            _, centre, radius, height = collider
            node["components"].append({"type": "CapsuleCollider", "center": centre, "radius": radius,
                                       "height": height, "direction": 1})
        else:
            _, centre, size = collider
            node["components"].append({"type": "BoxCollider", "center": centre, "size": size})
    if joint:
        low, high, swing1, swing2 = joint
        node["components"].append({
            "type": "CharacterJoint", "connectedBody": body_parent(path), "axis": [1, 0, 0],
            "swingAxis": [0, 1, 0], "lowTwistLimit": {"limit": low}, "highTwistLimit": {"limit": high},
            "swing1Limit": {"limit": swing1}, "swing2Limit": {"limit": swing2}})
    if not node["components"]:
        del node["components"]
    return node


def eye(side, x):
    return {"name": side + "Eye", "position": [0.065 * x, 0.19, 0.145],
            "components": [{"type": "SkinnedRenderer", "materials": [mat("EnemyEyeWhite"), mat("EnemyEyeBlack")],
                            "castShadows": False,
                            "parts": [{"primitive": "Sphere", "scale": [0.085, 0.095, 0.05]},
                                      {"primitive": "Sphere", "position": [0, 0, 0.02],
                                       "scale": [0.045, 0.055, 0.025], "materialIndex": 1}]}]}


def grab_point(owner, position):
    joint = {"FixedJoint": {"connectedBody": owner}}
    return {"template": "Prefabs/GrabPoint", "name": "GrabPoint", "position": position,
            "overrides": {"Top": joint, "Bottom": joint}}


def body_parts():
    """The drawn body: primitives on the bones, all in material slot 0 (the body material)."""
    parts = [
        {"bone": HIPS, "primitive": "Box", "scale": [0.34, 0.22, 0.22]},
        {"bone": SPINE, "primitive": "Box", "position": [0, 0.06, 0], "scale": [0.3, 0.14, 0.19]},
        {"bone": CHEST, "primitive": "Capsule", "position": [0, 0.12, 0], "scale": [0.4, 0.2, 0.24]},
        {"bone": HEAD, "primitive": "Sphere", "position": [0, 0.16, 0.01], "scale": [0.36, 0.38, 0.34]},
        {"bone": HEAD, "primitive": "Capsule", "position": [0, -0.02, 0], "scale": [0.1, 0.05, 0.1]},
    ]
    for side in ("Left", "Right"):
        arm = CHEST + "/" + side + "UpperArm"
        fore = arm + "/" + side + "LowerArm"
        leg = HIPS + "/" + side + "UpperLeg"
        shin = leg + "/" + side + "LowerLeg"
        parts += [
            {"bone": arm, "primitive": "Capsule", "position": [0, -0.15, 0], "scale": [0.12, 0.17, 0.12]},
            {"bone": fore, "primitive": "Capsule", "position": [0, -0.13, 0], "scale": [0.11, 0.15, 0.11]},
            {"bone": fore, "primitive": "Sphere", "position": [0, -0.31, 0], "scale": [0.13, 0.13, 0.13]},
            {"bone": leg, "primitive": "Capsule", "position": [0, -0.2, 0], "scale": [0.15, 0.21, 0.15]},
            {"bone": shin, "primitive": "Capsule", "position": [0, -0.2, 0], "scale": [0.13, 0.2, 0.13]},
            {"bone": shin, "primitive": "Box", "position": [0, -0.42, 0.05], "scale": [0.13, 0.08, 0.24]},
        ]
    return parts


def material_sets():
    pairs = lambda names: [mat(n) for name in names for n in (name, dead_name(name))]
    original = pairs(["Enemy", "Enemy_Red", "Enemy_Blue", "Enemy_Green", "Enemy_Purple"])
    lots = pairs(["Enemy"] + [c[0] for c in COLOURS])
    return [{"colorType": "Original", "materialList": original},
            {"colorType": "LotsOfColors", "materialList": lots},
            {"colorType": "Gradually\uFF3FOri", "materialList": original},
            {"colorType": "Gradually\uFF3FLOC", "materialList": lots}]


def reactions():
    """One reaction component per colour, with its effects for both styles and its grab glow."""
    out = []
    for colour in REACTIONS:
        effect = "Effects/Reactions/" + colour
        component = {"type": colour + "Reaction", "hitReaction": effect + "Hit", "hitReaction2": effect + "Hit2",
                     "grabReaction": effect + "Grab", "levelCompleteDelayTime": REACTION_DELAY[colour]}
        if colour == "Purple":
            component["blackoutTime"] = 0.5
        out.append(component)
    return out


def enemy():
    nodes = {}
    for path, position, collider, joint in BONES:
        nodes[path] = bone_node(path, position, collider, joint)
        parent = parent_of(path)
        if parent:
            nodes[parent]["children"].append(nodes[path])
    nodes[HEAD]["children"] += [eye("Left", -1), eye("Right", 1)]
    nodes[CHEST]["children"].append(grab_point(CHEST, [0, 0.14, 0.05]))
    nodes[HEAD]["children"].append(grab_point(HEAD, [0, 0.16, 0]))
    for node in nodes.values():
        if not node["children"]:
            del node["children"]

    ragdoll = [path for path, _, collider, _ in BONES if collider]
    eyes = [HEAD + "/LeftEye", HEAD + "/RightEye"]
    return {
        "name": "Enemy",
        "layer": "EnemyCollider",
        "components": [
            {"type": "Rigidbody", "mass": 20, "constraints": FREEZE_ROTATION},
            {"type": "CapsuleCollider", "center": [0, 0.93, 0], "radius": 0.33, "height": 1.86},
            {"type": "Animator", "controller": "Animations/Controllers/Enemy"},
            {"type": "SkinnedRenderer", "rootBone": HIPS, "materials": [mat("Enemy")], "parts": body_parts()},
            {"type": "AudioSource", "clip": "Sounds/Impact", "playOnAwake": False},
            {"type": "ABTestMaterialChanger", "materialSetList": material_sets()},
            {"type": "ABTestHitReaction", "spine": SPINE,
             **{c.lower() + "Reaction": "." for c in REACTIONS}},
            *reactions(),
            {"type": "Enemy", "animator": ".", "collider": ".", "rigidBody": ".", "head": HEAD, "mesh": ".",
             "audioSource": ".", "deadAudioSource": "Voice", "bodyMaterial": mat("Enemy"),
             "deadMaterial": mat("EnemyDead"), "ragdollParts": ragdoll, "ragdollRigidbodies": ragdoll,
             "eyes": eyes, "deadSEs": ["Sounds/DeadVoice%d" % i for i in range(1, 5)],
             "grabPointList": [CHEST + "/GrabPoint", HEAD + "/GrabPoint"],
             "abTestMaterialChanger": ".", "abTestHitReaction": ".", "_chest": CHEST},
        ],
        "children": [
            {"name": "Voice", "components": [{"type": "AudioSource", "playOnAwake": False}]},
            nodes[HIPS],
        ],
    }


def main():
    write_materials()
    write_json(os.path.join(ASSETS, "Prefabs", "Enemy.json"), enemy())


if __name__ == "__main__":
    main()
