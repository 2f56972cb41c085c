#!/usr/bin/env python3
"""Writes the levels built around one force, spawn or motion mechanism each (assets/Levels/Level25.json
to Level32.json), their materials (assets/Levels/Materials) and the cone walkers' animator controller
(assets/Animations/Controllers/ConeWalker.controller.json). The stage and the enemy, platform and prop
helpers come from make_levels.py, which also lists these levels in the standard table.

Level25 a fan, Level26 a tornado, Level27 a washing machine, Level28 both spawners, Level29 a
ping-pong tween handler, Level30 a path mover, Level31 a mandala ring, Level32 cone walkers.
Run from anywhere: python3 tools/make_force_motion_levels.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, material, platform, prop, stage, write, write_lit_materials, write_levels  # noqa: E402

MATERIALS = {
    "FanHousing": "#5B6C7F",
    "FanBlade": "#E8EEF2",
    "Tornado": "#B9C3CC",
    "DrumShell": "#DADFE4",
    "DrumBack": "#7E8C99",
    "Track": "#D9C27A",
    "Cone": "#F26B1D",
    "Rail": "#9A8F85",
}


def visual(name, position, size, mat, primitive="Box", rotation=None, components=(), children=()):
    """A node that is drawn but has no collider, so it never blocks a throw or the aim."""
    node = {"name": name, "position": position, "scale": size,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material(mat)]}] + list(components)}
    if rotation:
        node["rotation"] = rotation
    if children:
        node["children"] = list(children)
    return node


def trigger_volume(name, position, size, field):
    """The volume whose bodies the force field `field` pushes."""
    return {"name": name, "position": position,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size},
                           {"type": "ForceFieldRegistrator", "forceField": field}]}


def spinning(rotation, duration):
    return {"type": "SimpleRotation", "_rotation": rotation, "_duration": duration, "_ease": "Linear"}


def with_components(node, *components):
    node.setdefault("components", []).extend(components)
    return node


def with_override(node, component, fields):
    node.setdefault("overrides", {}).setdefault("", {}).setdefault(component, {}).update(fields)
    return node


def markers(name, points):
    return {"name": name, "children": [{"name": "%s%d" % (name, i), "position": p} for i, p in enumerate(points)]}


def fan_level():
    # A fan on a raised deck sucks everything in its wind sideways towards its blades.
    deck = 0.6
    fan = {"name": "Fan", "position": [3.4, deck + 1.1, 10],
           "components": [{"type": "PullInFan", "pullDirection": [1, 0, 0], "mainPullForce": 14,
                           "pullToCenterForce": 3, "pullToCenterMinRadius": 0.4, "pullToCenterMaxRadius": 2.0}],
           "children": [box("Housing", [0.45, 0, 0], [0.5, 2.4, 2.4], "FanHousing"),
                        visual("Blades", [0, 0, 0], [0.1, 1, 1], "FanBlade", components=[spinning([360, 0, 0], 0.4)],
                               children=[visual("Blade1", [0, 0, 0], [1, 2, 0.25], "FanBlade"),
                                         visual("Blade2", [0, 0, 0], [1, 0.25, 2], "FanBlade")])]}
    return stage("Level25", [enemy("Drifter1", -1.6, 9.4, y=deck, animation="Idle", turn=-30),
                             enemy("Drifter2", 0.6, 10.6, y=deck, animation="Wave", turn=-30),
                             enemy("Bystander", -1.4, 6.2, animation="Cheer")],
                 scenery=[platform("Deck", 0, 10, deck, width=8.0, depth=4.0), fan,
                          trigger_volume("Wind", [0.2, deck + 1.4, 10], [6.4, 2.8, 3.0], "Fan")],
                 props=[prop("Crate", -0.6, 9.0, deck + 0.4), prop("Ball", 1.8, 10.8, deck + 0.35)])


def tornado_level():
    # A whirl in the wall facing the player: light bodies are carried round it, enemies shoved about.
    centre = [0, 2.4, 11]
    funnel = [visual("Ring%d" % i, [0, -2.2 + i * 0.55, 0], [0.5 + i * 0.32, 0.25, 0.5 + i * 0.32], "Tornado",
                     primitive="Cylinder", components=[spinning([0, 360 if i % 2 else -360, 0], 0.6 + 0.1 * i)])
              for i in range(9)]
    tornado = {"name": "Tornado", "position": centre,
               "components": [{"type": "TornadoForceField", "power": 150}], "children": funnel}
    return stage("Level26", [enemy("Near", -1.3, 10.6, animation="Dance"),
                             enemy("Far", 1.4, 11.4, animation="Idle"),
                             enemy("LeftTower", -3.0, 13.5, y=1.8, animation="Cheer", turn=15),
                             enemy("RightTower", 3.0, 13.5, y=1.8, animation="Wave", turn=-15)],
                 scenery=[tornado, trigger_volume("Whirl", centre, [5.0, 4.8, 3.0], "Tornado"),
                          platform("LeftTowerBlock", -3.0, 13.5, 1.8, 1.6, 1.6),
                          platform("RightTowerBlock", 3.0, 13.5, 1.8, 1.6, 1.6)],
                 props=[prop("Ball", 0.3, 10.2, 0.35), prop("Ball", -0.5, 11.8, 0.35), prop("Crate", 1.0, 9.8, 0.4)])


def washing_machine_level():
    # A drum open to the player, standing on a cabinet; whatever is inside goes round and round.
    centre = [0, 2.4, 12]
    radius, segments = 1.8, 12
    side = 2 * radius * math.tan(math.pi / segments) + 0.1
    shell = []
    for i in range(segments):
        angle = 360.0 * i / segments
        a = math.radians(angle)
        shell.append(box("Shell%d" % i, [-math.sin(a) * (radius + 0.15), math.cos(a) * (radius + 0.15), 0],
                         [side, 0.3, 1.6], "DrumShell"))
        shell[-1]["rotation"] = [0, 0, angle]
    drum = {"name": "Drum", "position": centre,
            "components": [{"type": "WashingMachineInside", "power": 260}],
            "children": shell + [box("Back", [0, 0, 0.95], [2 * radius + 0.6, 2 * radius + 0.6, 0.3], "DrumBack")]}
    cabinet_top = centre[1] + radius + 0.3
    return stage("Level27", [enemy("Washed1", -0.5, 12, y=centre[1] - radius, animation="Idle"),
                             enemy("Washed2", 0.7, 12, y=centre[1] - radius, animation="Wave"),
                             enemy("OnShelf", 3.1, 11.0, y=1.4, animation="Dance", turn=-20),
                             enemy("Beside", -3.2, 9.5, animation="Cheer", turn=20)],
                 scenery=[drum, trigger_volume("Inside", centre, [2 * radius - 0.2, 2 * radius - 0.2, 1.4], "Drum"),
                          platform("Plinth", 0, 12, centre[1] - radius, width=4.2, depth=2.0),
                          box("Lid", [0, cabinet_top - 0.15, 12.3], [4.2, 0.3, 1.4], "DrumBack"),
                          platform("Shelf", 3.1, 11.0, 1.4, 1.4, 1.4)])


def spawner_level():
    # Balls rain on a stepped yard; a crate keeps coming back to its pedestal when it is knocked away.
    rain = {"name": "Rain", "position": [0, 4.6, 11],
            "components": [{"type": "RandomAreaSpawnGimmick", "spawnPrefabList": ["Prefabs/Props/Ball", "Prefabs/Props/Barrel"],
                            "spawnRadius": 2.2, "spawnRotation": [0, 30, 0], "spawnInterval": 1.5}]}
    pedestal_top = 1.0
    keeper = {"name": "CrateKeeper", "position": [2.0, pedestal_top + 0.41, 7.5],
              "components": [{"type": "SingleSpawnGimmick", "spawnPrefab": "Prefabs/Props/Crate",
                              "deactivateRange": 0.8}]}
    return stage("Level28", [enemy("Yard1", -1.5, 8.5, animation="Idle"),
                             enemy("Yard2", 0.4, 10.0, animation="Wave"),
                             enemy("Step", -0.8, 12.5, y=0.9, animation="Dance"),
                             enemy("Top", 1.4, 14.5, y=1.8, animation="Cheer")],
                 scenery=[platform("StepBlock", -0.8, 12.5, 0.9, 2.0, 2.0), platform("TopBlock", 1.4, 14.5, 1.8, 2.0, 2.0),
                          platform("Pedestal", 2.0, 7.5, pedestal_top, 0.9, 0.9), rain, keeper])


def simple_move(name, target, duration, ease="InOutSine"):
    return {"type": "SimpleMove", "isUseDefaultValue": True, "targetVector": target, "behaveDuration": duration,
            "_ease": ease}


def ping_pong_level():
    # Enemies on patrol: three legs forward, the same three back, for as long as they live.
    patroller = with_components(enemy("Patroller", -1.6, 8.5, animation="Walk"),
                                simple_move("Right", [3.0, 0, 0], 1.4), simple_move("Back", [0, 0, 2.5], 1.0),
                                simple_move("Left", [-3.0, 0, 0], 1.4),
                                {"type": "TweensHandler", "Tweens": ["Enemies/Patroller#0", "Enemies/Patroller#1",
                                                                     "Enemies/Patroller#2"], "isLoop": True})
    guard = with_components(enemy("Guard", 0, 13, y=2.0, animation="Walk"),
                            simple_move("Forward", [0, 0, -1.2], 0.9),
                            {"type": "SimpleRotate", "isUseDefaultValue": True, "targetVector": [0, 90, 0],
                             "behaveDuration": 0.5},
                            simple_move("Aside", [1.2, 0, 0], 0.9),
                            # "#n": the n-th TweenBase on the node.
                            {"type": "TweensHandler", "Tweens": ["Enemies/Guard#0", "Enemies/Guard#1", "Enemies/Guard#2"],
                             "isLoop": True})
    slider = {"name": "Slider", "position": [-2.0, 0.4, 6.0],
              "components": [{"type": "Rigidbody", "isKinematic": True}, {"type": "BoxCollider"},
                             {"type": "MeshFilter", "primitive": "Box"},
                             {"type": "MeshRenderer", "materials": [material("Rail")]},
                             {"type": "SimpleMoveLoop", "_move": [4.0, 0, 0], "_duration": 2.0, "delay1": 0.6,
                              "delay2": 0.6, "_ease": "InOutSine"}],
              "scale": [1.2, 0.8, 0.4]}
    return stage("Level29", [patroller, guard, enemy("Watcher", 2.2, 9.0, animation="Idle", turn=-20)],
                 scenery=[platform("GuardTower", 0.6, 12.6, 2.0, width=3.4, depth=2.6), slider])


def path_level():
    # Runners lap a raised arena one after another; the third takes the second track round the front.
    arena = 1.0
    track = markers("Track", [[-2.0, arena, 11.0], [0, arena, 10.2], [2.0, arena, 11.0], [2.4, arena, 13.0],
                              [0, arena, 14.0], [-2.4, arena, 13.0]])
    front = markers("FrontTrack", [[-2.2, 0, 7.0], [2.2, 0, 7.0], [2.2, 0, 8.2], [-2.2, 0, 8.2]])
    runners = []
    for i in range(3):
        name = "Runner%d" % (i + 1)
        runner = with_components(enemy(name, 0, 12, y=arena, animation="Walk"),
                                 {"type": "PathFollowTween", "lookAtVector": [0, 0, 1]},
                                 {"type": "EnemyTweener", "tween": "Enemies/" + name, "isNotSetOnAwake": True})
        runners.append(runner)
    mover = {"name": "PathMover",
             "components": [{"type": "PathMover", "pathParents": ["Track", "Track", "FrontTrack"],
                             "targets": ["Enemies/Runner1", "Enemies/Runner2", "Enemies/Runner3"],
                             "delayTime": 2.5, "moveDuration": 12}]}
    return stage("Level30", runners + [enemy("Referee", 0, 16.5, y=1.6, animation="Cheer")],
                 scenery=[platform("Arena", 0, 12, arena, width=6.4, depth=5.4),
                          platform("RefereeStand", 0, 16.5, 1.6, 1.6, 1.6), track, front, mover])


def mandala_level():
    # Enemies stand out from a hub like petals, turning in the air; now and then they fold in and out.
    centre = [0, 3.0, 16]
    petals = []
    for i in range(6):
        petal = enemy("Petal%d" % (i + 1), centre[0], centre[2], y=centre[1], animation="Cheer" if i % 2 else "Idle")
        petals.append(with_override(petal, "Rigidbody", {"isKinematic": True}))
    hub = {"name": "Hub", "position": centre,
           "children": [visual("Disc", [0, 0, 0.25], [0.7, 0.08, 0.7], "Track", primitive="Cylinder",
                               rotation=[90, 0, 0])]}
    ring = {"name": "Mandala",
            "components": [{"type": "MandaraMover",
                            "_targetRigidbodies": ["Enemies/Petal%d" % (i + 1) for i in range(6)],
                            "centerTransform": "Hub", "rotationSpeed": 28, "radius": 0.9, "moveCenterInterval": 5,
                            "addAngleAmount": 60, "moveToCenterDuration": 0.6, "delayDuration": 0.8}]}
    return stage("Level31", petals + [enemy("Keeper", -2.4, 9.0, animation="Wave", turn=20)],
                 scenery=[hub, ring, box("HubPost", [0, 1.0, 16.6], [0.3, 2.0, 0.3], "Rail")])


def cone_level():
    # Enemies wander between spots with cones floating over their heads; the hand knocks the cones off.
    def walker(name, x, z, y, spots, random, cone_name):
        w = enemy(name, x, z, y=y, animation="Idle")
        with_override(w, "Animator", {"controller": "Animations/Controllers/ConeWalker"})
        return with_components(w, {"type": "ConeWalkTween", "ConeTransform": "Cones/" + cone_name,
                                   "movePositionList": ["Spots/%s/%s%d" % (spots, spots, i) for i in range(len(SPOTS[spots]))],
                                   "moveDuration": 1.8, "isSetRandom": random, "delayDuration": 0.4})

    def cone(name, x, z, y):
        return {"name": name, "position": [x, y + 2.25, z],
                "components": [{"type": "Rigidbody", "mass": 8, "useGravity": False},
                               {"type": "BoxCollider", "size": [0.5, 0.6, 0.5]},
                               {"type": "ConeBehavior", "coneWalkTween": "Enemies/" + CONE_OWNERS[name]}],
                "children": [visual("Body", [0, 0, 0], [0.45, 0.3, 0.45], "Cone", primitive="Cylinder"),
                             visual("Base", [0, -0.28, 0], [0.6, 0.04, 0.6], "Cone")]}

    SPOTS = {"Yard": [[-2.0, 0, 8.0], [1.8, 0, 9.5], [-0.4, 0, 11.0]],
             "Pair": [[-1.6, 0, 13.0], [1.6, 0, 13.0]],
             "Ledge": [[-1.2, 1.2, 16.0], [1.2, 1.2, 16.0]]}
    CONE_OWNERS = {"YardCone": "Wanderer", "PairCone": "Pacer", "LedgeCone": "LedgeWalker"}
    spots = {"name": "Spots", "children": [markers(k, v) for k, v in SPOTS.items()]}
    cones = {"name": "Cones", "children": [cone("YardCone", -2.0, 8.0, 0), cone("PairCone", -1.6, 13.0, 0),
                                           cone("LedgeCone", -1.2, 16.0, 1.2)]}
    return stage("Level32", [walker("Wanderer", -2.0, 8.0, 0, "Yard", True, "YardCone"),
                             walker("Pacer", -1.6, 13.0, 0, "Pair", True, "PairCone"),
                             walker("LedgeWalker", -1.2, 16.0, 1.2, "Ledge", False, "LedgeCone")],
                 scenery=[platform("Ledge", 0, 16.0, 1.2, width=4.4, depth=2.0), spots, cones])


CONE_WALKER_CONTROLLER = {
    "parameters": [{"name": "Walk", "type": "Bool"}],
    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Default",
                "states": [{"name": "Default", "slot": "Default"},
                           {"name": "Walking", "clip": "Animations/Walk"}],
                "transitions": [{"from": "Default", "to": "Walking", "duration": 0.15,
                                 "conditions": [{"parameter": "Walk", "mode": "If"}]},
                                {"from": "Walking", "to": "Default", "duration": 0.15,
                                 "conditions": [{"parameter": "Walk", "mode": "IfNot"}]}]}],
}


def levels():
    return {"Level25": fan_level(), "Level26": tornado_level(), "Level27": washing_machine_level(),
            "Level28": spawner_level(), "Level29": ping_pong_level(), "Level30": path_level(),
            "Level31": mandala_level(), "Level32": cone_level()}


def main():
    write_lit_materials(MATERIALS, 0.2)
    write(os.path.join(ASSETS, "Animations", "Controllers", "ConeWalker.controller.json"),
          json.dumps(CONE_WALKER_CONTROLLER, indent=1) + "\n")
    write_levels(levels())


if __name__ == "__main__":
    main()
