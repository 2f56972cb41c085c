#!/usr/bin/env python3
"""Writes the levels built around what the hand holds and what it brings along (assets/Levels/Level85.json
to Level88.json), their materials (assets/Levels/Materials) and the ability's spark
(assets/Prefabs/Held/AbilitySpark.json). The stage and the enemy, platform and material helpers come
from make_levels.py, which also lists these levels in the standard table.

Level85 a second fist on the left that copies every gesture of the player's own, so both catch,
Level86 a power-up orb on the way to the first enemy that rides on the palm once the fist flies
through it and marks every part it meets, beside a crate that is held squarely,
Level87 an octopus clamped on an enemy's head, its tentacles hinge chains that swing with it,
Level88 a gate of goo that sticks to the first walker passing through it, with the hat it held.
Run from anywhere: python3 tools/make_held_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, CAMERA_POSITION, box, enemy, platform, prop, stage, write, write_lit_materials  # noqa: E402
from make_force_motion_levels import visual, with_components  # noqa: E402

MATERIALS = {
    "HeldOrb": "#7FE3FF",
    "HeldOrbCore": "#FFF27A",
    "HeldSpark": "#FF9A3C",
    "HeldOctopus": "#E0607E",
    "HeldTentacle": "#C94E6C",
    "HeldGoo": "#7CD957",
    "HeldHat": "#3A3A8C",
    "HeldGatepost": "#B7A27A",
}
SPARK = "Prefabs/Held/AbilitySpark"
# The player's hand rests this far right of the camera rig; the second fist as far left.
HAND_SIDE_OFFSET = 0.6


def mirror_level():
    # Same pointer, two fists: the one nearer to the aim point gets there first and catches.
    x, y, z = CAMERA_POSITION
    mirror = {"name": "Mirror", "position": [x - HAND_SIDE_OFFSET, y, z],
              "components": [{"type": "Mirror", "target": "MirrorTarget"}]}
    marker = {"template": "Prefabs/Props/Crosshair", "name": "MirrorTarget", "active": False}
    enemies = [enemy("Left", -1.7, 7, animation="Wave", turn=-15),
               enemy("Right", 1.6, 7.5, animation="Idle", turn=15),
               enemy("LeftHigh", -1.2, 10.5, y=1.0, animation="Cheer"),
               enemy("RightFar", 1.3, 12.5, animation="Dance")]
    return stage("Level85", enemies, scenery=[mirror, marker, platform("Block", -1.2, 10.5, 1.0, 1.8, 1.8)])


def ability_level():
    # The first enemy stands right ahead: the fist's launch to it runs through the orb, near its
    # end, where the fist is slow enough for the trigger to see it.
    orb = {"name": "Orb", "position": [0.3, 1.35, 4.0],
           "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                          {"type": "PlayerAbility", "positionOffset": [0, 0, 0], "effectTransform": SPARK},
                          {"type": "PlayerGrabAbilitySetter", "orbMeshParent": "Orb/Shell", "palmName": "Palm",
                           "ability": "Orb"}],
           "children": [visual("Shell", [0, 0, 0], [0.7, 0.7, 0.7], "HeldOrb", primitive="Sphere"),
                        visual("Core", [0, 0, 0], [0.18, 0.18, 0.18], "HeldOrbCore", primitive="Sphere")]}
    crate = with_components(prop("Crate", -2.2, 7.5, 0.4),
                            {"type": "AdjustOnGrabbedPosition", "target": "Crate/GrabTop", "rigidbody": "Crate",
                             "adjustPosition": [0, -0.1, 0]})
    enemies = [enemy("Ahead", 0.3, 5.2, animation="Idle"),
               enemy("Behind", -0.9, 9, animation="Cheer"),
               enemy("Aside", 2.0, 10.5, y=1.4, animation="Wave", turn=-20)]
    return stage("Level86", enemies, scenery=[orb, platform("Ledge", 2.0, 10.5, 1.4, 1.8, 1.8)], props=[crate])


def tentacle(name, offset, links=3, spacing=0.11):
    return {"name": name, "position": offset,
            "children": [visual("Link%d" % i, [0, -spacing * (i + 1), 0], [0.1, 0.1, 0.1], "HeldTentacle",
                                primitive="Sphere") for i in range(links)]}


def octopus_level():
    # The octopus starts just touching the top of the head of the enemy in the middle and rides it
    # from the first step: its body follows the head's pivot at the neck, so its mantle sits high.
    head_x, head_z = 0.0, 9.0
    roots = [("Left", [-0.21, 0.25, 0]), ("Right", [0.21, 0.25, 0]), ("BackLeft", [-0.14, 0.25, 0.17]),
             ("BackRight", [0.14, 0.25, 0.17])]
    octopus = {"name": "Octopus", "position": [head_x, 2.0, head_z],
               "components": [{"type": "Rigidbody", "mass": 2, "useGravity": False, "constraints": 14},
                              {"type": "SphereCollider", "radius": 0.15},
                              {"type": "SphereCollider", "isTrigger": True, "radius": 0.2},
                              {"type": "Octopus", "tentacleRootList": ["Octopus/" + n for n, _ in roots],
                               "rootRigid": "Octopus", "massRatio": 0.5, "inertiaTensor": 0.001,
                               "isCreateCollider": True, "colliderScale": 0.5}],
               "children": [visual("Mantle", [0, 0.34, 0], [0.44, 0.4, 0.44], "HeldOctopus", primitive="Sphere")]
               + [tentacle(n, offset) for n, offset in roots]}
    enemies = [enemy("Wearer", head_x, head_z, animation="Idle"),
               enemy("Left", -1.9, 7, animation="Idle", turn=-10),
               enemy("Right", 1.9, 11.5, y=0.8, animation="Cheer", turn=10)]
    return stage("Level87", enemies, scenery=[octopus, platform("Step", 1.9, 11.5, 0.8, 1.8, 1.8)])


def goo_level():
    # Two walkers come down the lane; the goo between the gateposts takes the first part that reaches
    # it and keeps to it, and the hat hung in the gate goes along.
    gate_z = 10.0
    goo = {"name": "Goo", "position": [0, 1.0, gate_z],
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2.0, 0.3]},
                          {"type": "StickOnCollision", "collisionType": "Trigger", "changeParentTransforms": ["Hat"],
                           "stickObjectTransform": "Blob"}]}
    blob = visual("Blob", [0, 1.0, gate_z], [0.3, 0.3, 0.3], "HeldGoo", primitive="Sphere")
    hat = visual("Hat", [0, 1.9, gate_z], [0.32, 0.25, 0.32], "HeldHat", primitive="Cylinder")
    posts = [box("PostLeft", [-1.0, 1.0, gate_z], [0.2, 2.0, 0.2], "HeldGatepost"),
             box("PostRight", [1.0, 1.0, gate_z], [0.2, 2.0, 0.2], "HeldGatepost")]
    walkers = [with_components(enemy("Walker%d" % i, 0, z, animation="Walk"), {"type": "EnemyMover", "speed": 0.7})
               for i, z in enumerate([12.0, 14.5])]
    enemies = walkers + [enemy("Guard", -2.2, 7.5, animation="Idle", turn=-20)]
    return stage("Level88", enemies, scenery=[goo, blob, hat] + posts)


def spark_prefab():
    return visual("AbilitySpark", [0, 0, 0], [0.12, 0.12, 0.12], "HeldSpark", primitive="Sphere")


def main():
    write_lit_materials(MATERIALS, 0.3)
    write(os.path.join(ASSETS, SPARK + ".json"), json.dumps(spark_prefab(), indent=1) + "\n")
    for level in (mirror_level(), ability_level(), octopus_level(), goo_level()):
        write(os.path.join(ASSETS, "Levels", level["name"] + ".json"),
              json.dumps(level, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
