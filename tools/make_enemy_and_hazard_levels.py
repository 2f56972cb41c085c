#!/usr/bin/env python3
"""Writes the levels built around enemy behaviours, kill devices, the reaction chain and the force
props (assets/Levels/Level45.json to Level50.json) and their materials (assets/Levels/Materials).
The stage and the enemy, platform and prop helpers come from make_levels.py, which also lists these
levels in the standard table.

Level45 a lava strip and a crusher, Level46 enemies that react to each other's deaths, Level47 a
death counter that opens the yard, Level48 trampoline, spring pad and updraft, Level49 a conveyor
belt into the lava, Level50 launched and spinning props.
Run from anywhere: python3 tools/make_enemy_and_hazard_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, material, platform, prop, stage, write  # noqa: E402
from make_force_motion_levels import visual, with_components  # noqa: E402

MATERIALS = {
    "HazardLava": "#E8461E",
    "HazardCrusher": "#4F5660",
    "HazardSpark": "#FFE45C",
    "HazardFlag": "#3D7DE8",
    "HazardGate": "#B07A4A",
    "HazardSpring": "#3BB273",
    "HazardTrampoline": "#2D6CDF",
    "HazardUpdraft": "#BFE3F5",
    "HazardBelt": "#3A3A3A",
    "HazardSpinner": "#D94F8C",
}
FREEZE_ALL = 126
FREEZE_POSITION = 14
FREEZE_ROTATION = 112
ENEMY_COLLIDER = 1 << 10


def call(target, method, argument=None):
    c = {"target": target, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def trigger(name, position, size, *components, mat=None):
    """An invisible (or drawn, with `mat`) trigger volume carrying `components`."""
    node = {"name": name, "position": position,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + list(components)}
    if mat:
        node["children"] = [visual("Surface", [0, -size[1] / 2 + 0.02, 0], [size[0], 0.04, size[2]], mat)]
    return node


def body(name, position, size, mat, *components, mass=1.0, constraints=0, gravity=True, primitive="Box",
         collider="BoxCollider"):
    node = {"name": name, "position": position, "scale": size,
            "components": [{"type": "Rigidbody", "mass": mass, "constraints": constraints, "useGravity": gravity},
                           {"type": collider}, {"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material(mat)]}] + list(components)}
    return node


def lava_level():
    # A glowing strip across the yard kills whatever falls in; a walker marches into it, and a
    # crusher block at the side kills on impact.
    lava = trigger("Lava", [0, 0.15, 9.5], [7.0, 0.3, 1.2],
                   {"type": "KillOnTrigger", "killType": "Explosion", "forceDir": [0, 1, 0], "force": 12,
                    "includeKilled": True}, mat="HazardLava")
    crusher = body("Crusher", [2.6, 0.6, 12.5], [1.2, 1.2, 1.2], "HazardCrusher", {"type": "KillObject"},
                   mass=50, constraints=FREEZE_ROTATION)
    walker = with_components(enemy("Walker", -1.4, 13, animation="Walk"), {"type": "EnemyMover", "speed": 0.6})
    # The beacon lights once an enemy steps near the strip.
    warning = trigger("Warning", [0, 1.0, 10.6], [7.0, 2.0, 0.8], {
        "type": "EnemyTrigger", "onTriggerEnter": [call("Beacon", "SetActive", True)]})
    beacon = visual("Beacon", [-3.6, 2.2, 9.5], [0.4, 0.4, 0.4], "HazardLava", primitive="Sphere")
    beacon["active"] = False
    return stage("Level45", [walker, enemy("Guard", 1.2, 12.5, y=1.0, animation="Idle"),
                             enemy("Far", -0.4, 15.5, animation="Cheer")],
                 scenery=[lava, crusher, warning, beacon, box("BeaconPost", [-3.6, 1.0, 9.5], [0.15, 2.0, 0.15], "HazardCrusher"),
                          platform("GuardBlock", 1.2, 12.5, 1.0, 1.6, 1.6)])


def spark(name):
    return {"name": name, "position": [0, 1.2, 0], "active": False, "components": [{
        "type": "ParticleSystem", "duration": 0.5, "looping": True, "startLifetime": [0.4, 0.8],
        "startSpeed": [1.0, 2.0], "startSize": [0.08, 0.16], "startColor": "#FFE45C",
        "simulationSpace": "World", "maxParticles": 40, "rateOverTime": 30, "shape": "Sphere",
        "shapeRadius": 0.3, "sizeOverLifetime": [1, 0.3], "material": "Effects/Materials/Spark"}]}


def reactions_level():
    # The first death sets the others off: one dances, one sulks, one has five seconds to live; the
    # last to go sparks and raises a flag. A lamp makes the onlookers glance when the hand hits it.
    leader = with_components(enemy("Leader", 0, 7.5, animation="Idle"), {
        "type": "Death", "onDeath": [call("Enemies/Dancer", "EnemyReaction.Reaction"),
                                     call("Enemies/Doomed", "DeathTimer.StartTimer"),
                                     call("Enemies/Onlooker", "EnemyConstraintsUnlocker.UnlockConstraints")]})
    dancer = with_components(enemy("Dancer", -1.8, 10.5, animation="Idle"),
                             {"type": "EnemyReaction", "animationName": "Dance"},
                             {"type": "EnemyDeathEvent", "onDeath": [call("Enemies/Sulker", "IceKid.SadEnemy")]})
    sulker = with_components(enemy("Sulker", 1.9, 11, y=1.2, animation="Cheer"),
                             {"type": "IceKid", "animationName": "Idle"})
    doomed = with_components(enemy("Doomed", 0.2, 13.5, y=2.0, animation="Wave"), {"type": "DeathTimer", "period": 5})
    onlooker = with_components(enemy("Onlooker", -2.4, 14.5, animation="Idle"),
                               {"type": "EnemyConstraintsUnlocker", "x": True, "z": True})
    sparker = with_components(enemy("Sparker", 2.6, 15, animation="Dance"),
                              {"type": "DeadWithSpark", "effect": "Enemies/Sparker/Sparks"},
                              {"type": "EnemyDeadEvent", "targetObj": "Flag"})
    sparker["children"] = [spark("Sparks")]
    flag = {"name": "Flag", "position": [3.8, 0, 16], "active": False,
            "children": [visual("Pole", [0, 1.2, 0], [0.08, 2.4, 0.08], "HazardCrusher"),
                         visual("Cloth", [0.35, 2.1, 0], [0.7, 0.45, 0.04], "HazardFlag")]}
    lamp = {"name": "Lamp", "position": [-3.4, 0, 9],
            "components": [{"type": "HandTouchGlance", "enemy_parent": "Enemies", "enemy_name": "look"},
                           {"type": "ForceSetConstraintsNone", "enemy_parent": "Enemies", "enemy_name": "Sulk"}],
            "children": [box("Post", [0, 1.0, 0], [0.2, 2.0, 0.2], "HazardCrusher"),
                         visual("Bulb", [0, 2.15, 0], [0.4, 0.4, 0.4], "HazardSpark", primitive="Sphere")]}
    return stage("Level46", [leader, dancer, sulker, doomed, onlooker, sparker],
                 scenery=[platform("SulkBlock", 1.9, 11, 1.2, 1.6, 1.6), platform("DoomBlock", 0.2, 13.5, 2.0, 1.6, 1.6),
                          flag, lamp])


def counter_level():
    # Every death ticks a counter; at three the gate at the side drops away and a crate hanging
    # over the back row falls. Knocking out the keeper lets the whole tower of blocks go.
    def counted(node):
        return with_components(node, {"type": "Death", "onDeath": [call("Counter", "ReactionCounter.OnDeath")]})

    gate = {"name": "Gate", "position": [-3.2, 1.0, 11],
            "components": [{"type": "ReactionActive", "active": False, "duration": 0.5}],
            "children": [box("Panel", [0, 0, 0], [0.3, 2.0, 3.0], "HazardGate")]}
    hanging = body("HangingCrate", [1.2, 3.2, 15], [0.8, 0.8, 0.8], "HazardGate",
                   {"type": "ReactionConstraintsUnlocker", "y": True, "duration": 0.2},
                   mass=4, constraints=FREEZE_ALL)
    counter = {"name": "Counter", "components": [{"type": "ReactionCounter", "threshold": 3,
                                                  "reactions": ["Gate", "HangingCrate"]}]}
    tower = {"name": "Tower", "position": [3.0, 0, 13],
             "components": [{"type": "GroupConstraintsObject", "reactionObjects": ["Tower/Sign"]}],
             "children": [body("Block%d" % i, [0, 0.35 + 0.72 * i, 0], [0.7, 0.7, 0.7], "HazardCrusher",
                               mass=2, constraints=FREEZE_ALL) for i in range(4)] +
             [{"name": "Sign", "position": [0, 3.4, 0], "components": [{"type": "ReactionObject", "duration": 0.4}]}]}
    keeper = with_components(enemy("Keeper", 2.0, 9, animation="Idle"), {
        "type": "Death", "onDeath": [call("Tower", "GroupConstraintsObject.UnlockConstraints"),
                                     call("Counter", "ReactionCounter.OnDeath")]})
    return stage("Level47", [counted(enemy("Front", -1.0, 7.5, animation="Wave")), keeper,
                             counted(enemy("Middle", 0, 11.5, y=0.8, animation="Dance")),
                             counted(enemy("Back1", 0.4, 15.5, animation="Cheer")),
                             counted(enemy("Back2", 2.0, 15.8, animation="Idle"))],
                 scenery=[gate, hanging, counter, tower, platform("MiddleBlock", 0, 11.5, 0.8, 1.6, 1.6)])


def bounce_level():
    # A trampoline throws whatever lands on it onto the top deck; a spring pad and an updraft toss
    # props about between the enemies.
    deck = 2.4
    trampoline = {"name": "Trampoline", "position": [-1.8, 0.1, 8.5],
                  "components": [{"type": "BoxCollider", "size": [1.6, 0.2, 1.6]},
                                 {"type": "Trampoline", "reflectTarget": "LandingSpot", "reflectDuration": 1.1,
                                  "addTorqueDirectionAndForce": [0.5, 0, 0]}],
                  "children": [visual("Mat", [0, 0, 0], [1.6, 0.2, 1.6], "HazardTrampoline")]}
    spring = {"name": "SpringPad", "position": [1.8, 0.1, 9],
              "components": [{"type": "BoxCollider", "size": [1.2, 0.2, 1.2]}, {"type": "SpringPad", "power": 40}],
              "children": [visual("Top", [0, 0, 0], [1.2, 0.2, 1.2], "HazardSpring")]}
    updraft = trigger("Updraft", [0, 1.5, 12], [1.4, 3.0, 1.4], {"type": "UpdraftFountain", "power": 14},
                      mat="HazardUpdraft")
    return stage("Level48", [enemy("Jumper", -2.8, 10.5, animation="Idle", turn=15),
                             enemy("Springer", 2.9, 10.2, animation="Cheer", turn=-15),
                             enemy("Top1", -0.8, 16, y=deck, animation="Dance"),
                             enemy("Top2", 1.0, 16.2, y=deck, animation="Wave")],
                 scenery=[trampoline, spring, updraft, platform("TopDeck", 0, 16, deck, width=4.4, depth=2.4),
                          {"name": "LandingSpot", "position": [0, deck + 0.5, 16]}],
                 props=[prop("Ball", 0, 12, 0.35), prop("Crate", 1.8, 9.8, 0.6)])


def conveyor_level():
    # A conveyor runs to the right into a lava pit; whatever rides it is carried to its end.
    height = 0.3
    belt = {"name": "Belt", "position": [0, height / 2, 11], "scale": [6.0, height, 1.6],
            "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": "Box"},
                           {"type": "MeshRenderer", "materials": [material("HazardBelt")]},
                           {"type": "FloorMove", "DriveDirection": [1, 0, 0], "TargetDriveSpeed": 1.2,
                            "forcePower": 30}]}
    pit = trigger("Pit", [3.8, 0.2, 11], [1.6, 0.4, 1.8], {"type": "KillOnTrigger", "force": 8}, mat="HazardLava")
    return stage("Level49", [enemy("Rider1", -2.0, 11, y=height, animation="Idle", turn=-90),
                             enemy("Rider2", 0.2, 11, y=height, animation="Dance", turn=-90),
                             enemy("Watcher", -1.0, 14.5, y=1.4, animation="Cheer")],
                 scenery=[belt, pit, platform("WatchBlock", -1.0, 14.5, 1.4, 1.6, 1.6)],
                 props=[prop("Crate", -2.6, 11, height + 0.4), prop("Ball", 1.2, 11.4, height + 0.35)])


def spinner_level():
    # A ball is launched across the yard at the start; a spinning turnstile and a top guard the back.
    ball = body("LaunchedBall", [-3.0, 0.4, 13], [0.6, 0.6, 0.6], "HazardSpinner", {"type": "Launcher", "startLaunch": True,
                                                                            "initialLaunchPower": 12},
                mass=2, primitive="Sphere", collider="SphereCollider")
    ball["rotation"] = [0, 90, 0]
    turnstile = body("Turnstile", [1.6, 0.5, 12], [2.4, 0.3, 0.3], "HazardSpinner",
                     {"type": "ContinuousRotation", "rotationSpeed": [0, 40, 0]}, mass=5,
                     constraints=FREEZE_POSITION | 16 | 64, gravity=False)
    top = body("Top", [-1.6, 0.4, 10.5], [0.5, 0.8, 0.5], "HazardFlag",
               {"type": "InitialAngularVelocity", "initialAngularVelocity": [0, 25, 0], "stopIfCollisionEnter": False},
               mass=1, primitive="Cylinder", collider="CapsuleCollider", constraints=16 | 64)
    return stage("Level50", [enemy("Near", 0.2, 8, animation="Idle"),
                             enemy("Back1", -1.0, 14.5, animation="Cheer"),
                             enemy("Back2", 1.4, 15, y=1.5, animation="Dance")],
                 scenery=[ball, turnstile, top, platform("Back2Block", 1.4, 15, 1.5, 1.6, 1.6)])


def levels():
    return {"Level45": lava_level(), "Level46": reactions_level(), "Level47": counter_level(),
            "Level48": bounce_level(), "Level49": conveyor_level(), "Level50": spinner_level()}


def main():
    for name, colour in MATERIALS.items():
        write(os.path.join(ASSETS, "Levels", "Materials", name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": colour},
                          "floats": {"_Smoothness": 0.2}}) + "\n")
    for name, level in levels().items():
        write(os.path.join(ASSETS, "Levels", name + ".json"), json.dumps(level, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
