#!/usr/bin/env python3
"""Writes the levels built around the vehicles, the suction cup, the crystals and the small helpers
(assets/Levels/Level69.json to Level80.json), their materials (assets/Levels/Materials), the cup and
crystal templates and the stage with the cup dispenser (assets/Prefabs/Vehicles) and the fighter's animator controller
(assets/Animations/Controllers/Fighter.controller.json). The stage and the enemy, platform and prop
helpers come from make_levels.py, which also lists these levels in the standard table.

Level69 a truck, Level70 an enemy train, Level71 a skewer, Level72 party hats that stick to heads,
Level73 a flag raised on the win, Level74 the suction cup, Level75 crystals, Level76 a partner who
fights, Level77 a cat that goes limp, Level78 pulsing balloons; Level79 and Level80 mix them.
Run from anywhere: python3 tools/make_vehicle_and_cup_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_force_motion_levels import visual, with_components  # noqa: E402
from make_gimmick_levels import call  # noqa: E402
from make_levels import (ASSETS, bench, box, enemy, material, platform, seated, stage,  # noqa: E402
                         stage_template, write, write_lit_materials, write_levels)

MATERIALS = {
    "TruckBody": "#D8412F",
    "TruckCab": "#3F5D7D",
    "Wheel": "#2B2B2B",
    "TrainCar": "#2F7D5B",
    "TrainRail": "#6E6259",
    "Skewer": "#C8C2B8",
    "PartyHat": "#F2C12E",
    "VictoryFlag": "#E84A8A",
    "FlagPole": "#D9D9D9",
    "Cup": "#F0504F",
    "CupBoard": "#B48A5A",
    "Crystal": "#8FD3FF",
    "CrystalRock": "#6F7B8A",
    "CatFur": "#F2A65A",
    "Cushion": "#7A5BA6",
    "Balloon": "#FF8FB1",
    "BalloonBlue": "#7FC8F8",
}
VEHICLES = "Prefabs/Vehicles/"
RAGDOLL_LAYERS = (1 << 6) | (1 << 9) | (1 << 12)  # dead, live and held ragdoll parts
ENEMY_COLLIDER = 1 << 10
PLAYER_LAYER = 1 << 3


def trigger_relay(name, position, size, method_target, method, layers, point=2):
    """A trigger volume that hands what enters it to `method` of `method_target`."""
    return {"name": name, "position": position,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size},
                           {"type": "CommonGimmick", "triggerPoint": point, "onTriggerLayerMask": layers,
                            "onTriggerEnter": [call(method_target, method)]}]}


def particles(name, position, colour, looping, rate, burst=0, play=True):
    ps = {"type": "ParticleSystem", "duration": 1.0, "looping": looping, "playOnAwake": play,
          "startLifetime": [0.6, 1.2], "startSpeed": [0.4, 1.2], "startSize": [0.06, 0.14],
          "startColor": colour, "gravityModifier": -0.05, "simulationSpace": "World", "maxParticles": 60,
          "rateOverTime": rate, "shape": "Sphere", "shapeRadius": 0.2, "sizeOverLifetime": [1, 0.3],
          "colorOverLifetimeStart": "#FFFFFF", "colorOverLifetimeEnd": "#FFFFFF00",
          "material": "Effects/Materials/Spark"}
    if burst:
        ps["bursts"] = [{"time": 0, "count": burst}]
    return {"name": name, "position": position, "components": [ps]}


# --- templates -------------------------------------------------------------------------------------

def cup_template():
    """The suction cup: a trigger that sticks, a cup that wobbles on a springy stem once stuck."""
    return {"name": "RubberCup",
            "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                           {"type": "SphereCollider", "isTrigger": True, "radius": 0.3},
                           {"type": "AudioSource", "clip": "Sounds/Click", "playOnAwake": False},
                           {"type": "RubberCup", "audioSource": ".", "audioClip": "Sounds/Click"}],
            "children": [{"name": "Stem", "components": [{"type": "SpringyBone", "length": 0.25}],
                          "children": [visual("Shaft", [0, 0.12, 0], [0.05, 0.12, 0.05], "Cup", "Cylinder"),
                                       visual("Bell", [0, 0.26, 0], [0.22, 0.06, 0.22], "Cup", "Cylinder")]}]}


def crystal_template():
    """A cluster of three shards of which one grows when the cluster appears."""
    shards = [visual("Shard%d" % i, [x, 0.2, z], [0.16, 0.45, 0.16], "Crystal", rotation=[rx, 0, rz])
              for i, (x, z, rx, rz) in enumerate([(0, 0, 0, 0), (0.15, 0.05, 10, -25), (-0.14, -0.04, -8, 22)])]
    return {"name": "Crystal",
            "components": [{"type": "CrystalAnimation", "crystals": ["Shard0", "Shard1", "Shard2"],
                            "crystalScale": [0.16, 0.45, 0.16], "scaleDuration": 0.4, "scaleEase": "OutBack"},
                           {"type": "SphereCollider", "isTrigger": True, "radius": 0.3, "center": [0, 0.3, 0]}],
            "children": shards}


FIGHTER_CONTROLLER = {
    "parameters": [{"name": "Fight", "type": "Bool"}],
    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Default",
                "states": [{"name": "Default", "slot": "Default"}, {"name": "Fighting", "clip": "Animations/Cheer"}],
                "transitions": [{"from": "Default", "to": "Fighting", "duration": 0.15,
                                 "conditions": [{"parameter": "Fight", "mode": "If"}]}]}]}


# --- pieces ----------------------------------------------------------------------------------------

def truck(name, z, lane, speed):
    """A truck driving to and fro across the yard; its bumper rams every enemy it meets."""
    relay = trigger_relay("Bumper", [0, 0.7, 0], [2.6, 1.2, 1.4], name, "TruckGimmick.ProcessTriggerEnter",
                          ENEMY_COLLIDER)
    return {"name": name, "position": [-lane, 0, z],
            "components": [{"type": "Rigidbody", "isKinematic": True},
                           {"type": "SimpleMoveLoop", "_move": [2 * lane, 0, 0], "_duration": speed, "delay1": 0.8,
                            "delay2": 0.8, "_ease": "InOutSine"},
                           {"type": "AudioSource", "clip": "Sounds/Impact", "playOnAwake": False},
                           {"type": "ObjectHitEffect", "_particlePrefab": "Effects/HitEffect_A"},
                           {"type": "TruckGimmick", "pushDir": [0, 0.8, 1], "forceValue": 9, "hitSe": name,
                            "hitEffect": name}],
            "children": [box("Load", [0, 0.55, 0], [2.2, 0.7, 1.0], "TruckBody"),
                         box("Cab", [1.35, 0.75, 0], [0.6, 1.1, 1.0], "TruckCab"),
                         visual("WheelFront", [0.9, 0.2, 0], [0.4, 1.1, 0.4], "Wheel", "Cylinder", [90, 0, 0]),
                         visual("WheelBack", [-0.8, 0.2, 0], [0.4, 1.1, 0.4], "Wheel", "Cylinder", [90, 0, 0]),
                         relay]}


def train(name, x, z, riders, front=0.0):
    """A flat car holding `riders` by fixed joints; the hand's touch sends it down the line. A `front`
    panel that high stands just under the line of sight to seated riders, so a launch grazes it."""
    joints = [{"type": "FixedJoint", "connectedBody": "Enemies/" + r} for r in riders]
    return {"name": name, "position": [x, 0.25, z],
            "components": [{"type": "Rigidbody", "mass": 60, "constraints": 112, "drag": 0}] + joints +
                          [{"type": "EnemyTrain", "enemies": ["Enemies/" + r for r in riders]}],
            "children": [box("Car", [0, 0, 0], [2.8, 0.5, 1.6], "TrainCar"),
                         box("Buffer", [0, 0.1, -0.9], [2.4, 0.3, 0.2], "TruckCab")] +
                        ([box("Front", [0, 0.25 + front / 2, -0.74], [2.8, front, 0.12], "TruckCab")] if front else [])}


def skewer(name, position, length):
    """A spit across the back: whatever ragdoll runs into it is pinned there."""
    return {"name": name, "position": position,
            "components": [{"type": "KushizashiSticky", "rigidbodyToStick": name + "/Shaft",
                            "confetti": name + "/Confetti", "effectPrefab": "Effects/HitEffect_A"}],
            "children": [{"name": "Shaft", "rotation": [0, 0, 90],
                          "components": [{"type": "Rigidbody", "isKinematic": True},
                                         {"type": "ConfigurableJoint"},
                                         {"type": "CapsuleCollider", "radius": 0.09, "height": length},
                                         {"type": "MeshFilter", "primitive": "Capsule"},
                                         {"type": "MeshRenderer", "materials": [material("Skewer")]},
                                         {"type": "CommonGimmick", "triggerPoint": 4,
                                          "onCollisionLayerMask": RAGDOLL_LAYERS, "onCollisionTypeMask": 15,
                                          "onCollisionEnter": [call(name, "KushizashiSticky.KushizashiTo")]}],
                          "scale": [0.18, length / 2, 0.18]},
                         particles("Confetti", [0, 0.3, 0], "#FFE066", False, 0, burst=30, play=False)]}


def party_hat(name, x, y, z):
    """A hat on a string; the first enemy that bumps it wears it."""
    return {"name": name, "position": [x, y, z],
            "components": [{"type": "SphereCollider", "radius": 0.22},
                           {"type": "StickAndFix"},
                           {"type": "CommonGimmick", "triggerPoint": 4, "onCollisionLayerMask": RAGDOLL_LAYERS,
                            "onCollisionTypeMask": 15, "onCollisionEnter": [call(name, "StickAndFix.StickTo")]}],
            "children": [visual("Cone", [0, 0, 0], [0.3, 0.22, 0.3], "PartyHat", "Cylinder"),
                         visual("Tip", [0, 0.25, 0], [0.1, 0.1, 0.1], "VictoryFlag", "Sphere")]}


def head_anchor(node):
    """A rig's head mount, where stuck props ride."""
    node.setdefault("children", []).append({"name": "mixamorig1_Head", "position": [0, 1.7, 0]})
    return node


def balloon(name, x, y, z, mat, pulse):
    return visual(name, [x, y, z], [0.5, 0.6, 0.5], mat, "Sphere",
                  components=[{"type": "ScaleAnimation", "targetScale": pulse, "animationDuration": 0.7,
                               "animationEase": "InOutSine", "isLoop": True, "loopType": "Yoyo"}])


def popping(node, duration=0.5):
    """Starts at zero size and pops up to its full size."""
    node["scale"] = [0.001, 0.001, 0.001]
    return with_components(node, {"type": "ScaleAnimation", "targetScale": 1, "animationDuration": duration,
                                  "animationEase": "OutBack"})


def crystal_range(name, position, size, offset):
    return {"name": name, "position": position,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size},
                           {"type": "AudioSource", "clip": "Sounds/Break", "playOnAwake": False},
                           {"type": "CrystalKillRange", "crystal": VEHICLES + "Crystal", "crystalOffsetY": offset,
                            "audioSource": name}]}


def crystal_cluster(name, position):
    shards = [visual("Spike%d" % i, [x, 0.5, z], [0.35, 1.0, 0.35], "Crystal", rotation=[rx, 0, rz])
              for i, (x, z, rx, rz) in enumerate([(0, 0, 0, 0), (0.35, 0.1, 8, -20), (-0.3, -0.1, -6, 18)])]
    return {"name": name, "position": position,
            "components": [{"type": "CrystalAnimation", "crystals": [name + "/Spike%d" % i for i in range(3)],
                            "crystalScale": [0.35, 1.0, 0.35], "scaleDuration": 0.6, "auraEffect": name + "/Aura",
                            "audioSource": name},
                           {"type": "AudioSource", "clip": "Sounds/Break", "playOnAwake": False}],
            "children": [box("Rock", [0, 0.1, 0], [1.2, 0.2, 1.0], "CrystalRock"),
                         particles("Aura", [0, 0.6, 0], "#BDEBFF", True, 12)] + shards}


def cat(name, position):
    """A cat of boxes and balls that sits stiff on its cushion until something rushes past."""
    def part(pname, at, size, primitive="Box", joint_to=None):
        collider = {"type": "BoxCollider"} if primitive == "Box" else {"type": "SphereCollider", "radius": 0.5}
        comps = [{"type": "Rigidbody", "mass": 1}, collider, {"type": "MeshFilter", "primitive": primitive},
                 {"type": "MeshRenderer", "materials": [material("CatFur")]}]
        if joint_to:
            comps.append({"type": "FixedJoint", "connectedBody": name + "/" + joint_to})
        return {"name": pname, "position": at, "scale": size, "components": comps}
    return {"name": name, "position": position, "rotation": [0, 200, 0],
            "components": [{"type": "KutaCat"}],
            "children": [part("Body", [0, 0.18, 0], [0.3, 0.25, 0.5]),
                         part("Head", [0, 0.42, 0.25], [0.26, 0.26, 0.26], "Sphere", "Body"),
                         part("Tail", [0, 0.3, -0.32], [0.06, 0.3, 0.06], "Box", "Body")]}


def cup_stage_template():
    """The shared stage with the suction-cup dispenser on the player's rig."""
    rig = stage_template()
    player = next(n for n in rig["children"] if n["name"] == "Player")
    player["children"].append({"name": "CupDispenser",
                               "components": [{"type": "RubberCupManager", "prefab": VEHICLES + "RubberCup"}]})
    rig["name"] = "CupStage"
    return rig


def dispenser_stage(name, enemies, scenery):
    """A level on the stage that carries the suction-cup dispenser."""
    level = stage(name, enemies, scenery=scenery)
    level["template"] = VEHICLES + "CupStage"
    return level


# --- levels ----------------------------------------------------------------------------------------

def levels():
    L = {}
    L["Level69"] = stage("Level69", [enemy("Crosser1", -1.2, 8.0, animation="Idle"),
                                     enemy("Crosser2", 1.4, 8.4, animation="Wave"),
                                     enemy("Watcher", 0.2, 12.5, y=1.0, animation="Cheer")],
                         scenery=[truck("Truck", 7.5, 4.5, 2.2), platform("Porch", 0.2, 12.5, 1.0, 3.0, 2.0)])

    riders = ["Rider1", "Rider2", "Rider3"]
    L["Level70"] = stage("Level70", [seated(r, -0.9 + 0.9 * i, 9.1, bench_height=0.5) for i, r in enumerate(riders)] +
                         [enemy("Stationmaster", 2.8, 12.0, y=0.8, animation="Idle", turn=-25)],
                         scenery=[train("Train", 0, 9.0, riders, front=0.35),
                                  box("RailLeft", [-0.7, 0.02, 16], [0.12, 0.04, 24], "TrainRail"),
                                  box("RailRight", [0.7, 0.02, 16], [0.12, 0.04, 24], "TrainRail"),
                                  platform("Platform", 2.8, 12.0, 0.8, 1.6, 3.0),
                                  {"name": "EndTrigger", "position": [0, 1, 26],
                                   "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 8]}]}])

    L["Level71"] = stage("Level71", [enemy("Front", -0.8, 8.0, animation="Idle"),
                                     enemy("Middle", 1.0, 10.5, animation="Dance"),
                                     enemy("Back", -0.2, 13.0, y=0.6, animation="Wave")],
                         scenery=[skewer("Skewer", [0, 1.3, 14.6], 5.0),
                                  platform("Step", -0.2, 13.0, 0.6, 3.0, 1.6),
                                  box("PostLeft", [-2.6, 0.65, 14.6], [0.2, 1.3, 0.2], "FlagPole"),
                                  box("PostRight", [2.6, 0.65, 14.6], [0.2, 1.3, 0.2], "FlagPole")])

    L["Level72"] = stage("Level72", [head_anchor(enemy("Guest1", -1.5, 9.0, animation="Dance")),
                                     head_anchor(enemy("Guest2", 0, 10.5, y=0.5, animation="Cheer")),
                                     head_anchor(enemy("Guest3", 1.5, 9.0, animation="Dance"))],
                         scenery=[platform("Stage", 0, 10.5, 0.5, 1.6, 1.6),
                                  party_hat("HatLeft", -1.5, 2.12, 9.0), party_hat("HatMiddle", 0, 2.62, 10.5),
                                  party_hat("HatRight", 1.5, 2.12, 9.0)])

    flag = {"name": "Flag", "position": [0, -1.8, 15.0],
            "children": [box("Pole", [0, 1.2, 0], [0.1, 2.4, 0.1], "FlagPole"),
                         box("Cloth", [0.45, 2.1, 0], [0.8, 0.5, 0.04], "VictoryFlag")]}
    goal = {"name": "FlagGoal", "position": [0, 1.2, 15.0],
            "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                           {"type": "MeshRenderer", "materials": [material("VictoryFlag")]}, {"type": "HydeRender"}],
            "scale": [0.2, 0.2, 0.2]}
    note = {"name": "EditorNote", "position": [0, 3, 15],
            "components": [{"type": "HydeEditor", "set": False}],
            "children": [box("Marker", [0, 0, 0], [0.3, 0.3, 0.3], "VictoryFlag")]}
    L["Level73"] = stage("Level73", [enemy("Stair1", -1.8, 9.0, y=0.4, animation="Idle"),
                                     enemy("Stair2", 0, 11.0, y=0.8, animation="Wave"),
                                     enemy("Stair3", 1.8, 13.0, y=1.2, animation="Cheer")],
                         scenery=[platform("Step1", -1.8, 9.0, 0.4, 1.6, 1.6), platform("Step2", 0, 11.0, 0.8, 1.6, 1.6),
                                  platform("Step3", 1.8, 13.0, 1.2, 1.6, 1.6), platform("Summit", 0, 15.0, 1.2, 1.2, 1.2),
                                  flag, goal, note,
                                  {"name": "Raiser", "components": [{"type": "OnCompleteMove", "level": ".",
                                                                     "target": "Flag", "GoalPos": "FlagGoal",
                                                                     "speed": 0.5, "ease": "OutBack"}]}],
                         delay=1.0)

    boards = [box("BoardLeft", [-2.6, 1.3, 10.0], [0.2, 2.6, 3.0], "CupBoard"),
              box("BoardRight", [2.6, 1.3, 10.0], [0.2, 2.6, 3.0], "CupBoard"),
              box("BoardBack", [0, 1.6, 13.0], [5.4, 3.2, 0.2], "CupBoard")]
    L["Level74"] = dispenser_stage("Level74", [enemy("Target1", -1.4, 9.0, animation="Idle"),
                                               enemy("Target2", 1.2, 10.0, animation="Wave"),
                                               enemy("Target3", 0, 12.0, y=0.9, animation="Cheer")],
                                   boards + [platform("Box", 0, 12.0, 0.9, 1.4, 1.4)])

    L["Level75"] = stage("Level75", [enemy("Miner1", -1.6, 9.5, animation="Idle"),
                                     enemy("Miner2", 0.6, 10.5, animation="Dance"),
                                     enemy("Miner3", 2.0, 13.5, y=1.0, animation="Wave")],
                         scenery=[crystal_cluster("ClusterLeft", [-2.8, 0, 12.0]),
                                  crystal_cluster("ClusterRight", [3.0, 0, 9.0]),
                                  platform("Ledge", 2.0, 13.5, 1.0, 1.8, 1.8),
                                  crystal_range("CrystalField", [-0.5, 0.9, 10.0], [3.6, 1.8, 3.0], 0.0)])

    lover = with_components(enemy("Lover", -0.55, 10.4, y=0.35, animation="Sitting_Idle"),
                            {"type": "PartnerDieFight", "partner": "Enemies/Beloved",
                             "loveParticle": "Enemies/Lover/Hearts"})
    lover.setdefault("overrides", {}).setdefault("", {})["Animator"] = {
        "controller": "Animations/Controllers/Fighter"}
    lover["children"] = [particles("Hearts", [0.3, 1.6, 0], "#FF5C8A", True, 8)]
    L["Level76"] = stage("Level76", [lover, enemy("Beloved", 0.55, 10.4, y=0.35, animation="Sitting_Idle"),
                                     enemy("Rival", 2.4, 8.0, animation="Idle", turn=-30)],
                         scenery=[bench("LoveSeat", 0, 10.4, 0.45)])

    L["Level77"] = stage("Level77", [enemy("Owner", -1.0, 10.5, animation="Wave"),
                                     enemy("Neighbour", 1.6, 9.0, animation="Idle"),
                                     enemy("Vet", 0.4, 13.5, y=1.2, animation="Cheer")],
                         scenery=[platform("Shelf", 0.4, 13.5, 1.2, 2.0, 1.6),
                                  box("Cushion", [0.2, 0.1, 10.0], [0.9, 0.2, 0.9], "Cushion"),
                                  cat("Cat", [0.2, 0.2, 10.0]),
                                  trigger_relay("Commotion", [0.3, 1.0, 10.5], [5.0, 2.0, 3.0], "Cat", "KutaCat.GrabCat",
                                                PLAYER_LAYER | RAGDOLL_LAYERS)])

    balloons = [balloon("Balloon%d" % i, x, y, z, "Balloon" if i % 2 else "BalloonBlue", s)
                for i, (x, y, z, s) in enumerate([(-2.6, 2.2, 11, 0.7), (2.6, 2.4, 11, 0.65), (-1.4, 3.0, 15, 0.75), (1.6, 3.2, 15, 0.7)])]
    L["Level78"] = stage("Level78", [enemy("Clown1", -1.0, 9.0, animation="Dance"),
                                     enemy("Clown2", 1.0, 11.0, y=0.7, animation="Cheer"),
                                     enemy("Clown3", -0.4, 14.0, y=1.4, animation="Wave")],
                         scenery=[popping(platform("Drum1", 1.0, 11.0, 0.7, 1.4, 1.4)),
                                  popping(platform("Drum2", -0.4, 14.0, 1.4, 1.4, 1.4), 0.7)] + balloons)

    # Mixes: the truck crosses a crystal field; the train runs past a skewer and raises a flag.
    L["Level79"] = stage("Level79", [enemy("Digger1", -1.4, 9.5, animation="Idle"),
                                     enemy("Digger2", 1.2, 10.0, animation="Wave"),
                                     enemy("Foreman", 0, 13.5, y=1.3, animation="Cheer")],
                         scenery=[truck("Truck", 7.5, 4.8, 2.6), crystal_cluster("Cluster", [-2.9, 0, 12.5]),
                                  crystal_range("CrystalField", [0, 0.9, 9.8], [4.2, 1.8, 2.2], 0.0),
                                  platform("Office", 0, 13.5, 1.3, 2.0, 1.6)])
    mix_riders = ["Passenger1", "Passenger2"]
    L["Level80"] = stage("Level80", [enemy(r, -0.5 + i, 8.5, y=0.5, animation=a)
                                     for i, (r, a) in enumerate(zip(mix_riders, ["Dance", "Wave"]))] +
                         [enemy("Signal", -2.6, 12.0, y=1.5, animation="Idle", turn=25),
                          enemy("Porter", 2.4, 14.0, y=0.9, animation="Cheer", turn=-25)],
                         scenery=[train("Train", 0, 8.5, mix_riders),
                                  box("RailLeft", [-0.7, 0.02, 16], [0.12, 0.04, 24], "TrainRail"),
                                  box("RailRight", [0.7, 0.02, 16], [0.12, 0.04, 24], "TrainRail"),
                                  platform("SignalBox", -2.6, 12.0, 1.5, 1.4, 1.4),
                                  platform("Dock", 2.4, 14.0, 0.9, 1.6, 1.6),
                                  skewer("Skewer", [2.4, 2.0, 15.2], 2.4),
                                  {"name": "EndTrigger", "position": [0, 1, 26],
                                   "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 8]}]}])
    return L


def main():
    write_lit_materials(MATERIALS, 0.25)
    write(os.path.join(ASSETS, VEHICLES + "RubberCup.json"), json.dumps(cup_template(), indent=1) + "\n")
    write(os.path.join(ASSETS, VEHICLES + "CupStage.json"),
          json.dumps(cup_stage_template(), indent=1, ensure_ascii=False) + "\n")
    write(os.path.join(ASSETS, VEHICLES + "Crystal.json"), json.dumps(crystal_template(), indent=1) + "\n")
    write(os.path.join(ASSETS, "Animations", "Controllers", "Fighter.controller.json"),
          json.dumps(FIGHTER_CONTROLLER, indent=1) + "\n")
    write_levels(levels())


if __name__ == "__main__":
    main()
