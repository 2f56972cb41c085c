#!/usr/bin/env python3
"""Writes the levels built around the whack-a-mole designs and the motion scripts (assets/Levels/Level57.json
to Level68.json) and their materials (assets/Levels/Materials). The stage and the enemy, platform and
material helpers come from make_levels.py, which also lists these levels in the standard table.

Level57 a table whose moles pop up at random holes, Level58 moles that rise out of the lawn and
reappear elsewhere before a streaming crowd, Level59 moles sharing the holes of one manager, Level60 a garden of things that
go round, Level61 a workshop of spinning machines, Level62 a street of movers, Level63 a stage of
motions set off by grabbing its guests, Level64 a slot machine, a multiplier gate and a target board,
Level65 a workshop of levers, buttons and things that break open, chained by scene events,
Level66 a playroom: a chest, a spider, a tatami panel, a toy box, a growing hole, merging balls and
a ball that comes back, Level67 a launch site with an elevator called by a falling ball and a missile,
Level68 a jigsaw whose last piece slides home, a bridge built from falling bricks and a portal
that hops away when the aim is released on it.
Run from anywhere: python3 tools/make_puzzle_and_weapon_levels.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, prop, stage, write_lit_materials, write_levels  # noqa: E402
from make_force_motion_levels import visual, with_components  # noqa: E402
from make_gimmick_levels import ALL_LAYERS, call, gimmick  # noqa: E402

MATERIALS = {
    "MoleTable": "#6F8F3A",
    "MoleHole": "#3B2A1E",
    "Bee": "#F5C542",
    "Hive": "#C98B2E",
    "Spiral": "#8E7CC3",
    "Rosy": "#E06666",
    "Planet": "#6FA8DC",
    "Steel": "#9AA5B1",
    "Paper": "#F4F1EA",
    "Wood": "#A0724A",
    "Cloud": "#FFFFFF",
    "Cart": "#D9822B",
    "Bush": "#5E9E4A",
    "Train": "#3D85C6",
    "Cage": "#555555",
    "Dino": "#6AA84F",
    "Cabinet": "#B4282E",
    "Reel": "#F2F2F2",
    "Jackpot": "#FFD966",
    "Gate": "#76A5AF",
    "Board": "#E69138",
}


def grab_watch(enemy_path, *actions):
    """Raises `actions` when the bot (or the player) grabs the enemy at `enemy_path`."""
    return {"type": "CommonGimmick", "triggerPoint": 16, "onGrabThrowType": "Ragdoll",
            "onGrabEnemy": enemy_path, "onGrab": list(actions)}
# Deep enough that a mole waiting below the lawn is out of sight.
BURIED = -1.95


def hole(name, x, z, y):
    return visual(name, [x, y + 0.01, z], [0.9, 0.02, 0.9], "MoleHole", primitive="Cylinder")


def mole_table_level():
    # Four holes on a raised table; three moles pop up at random free ones and sink again.
    top = 0.9
    spots = [(-2.0, 9.0), (-0.7, 10.2), (0.7, 9.0), (2.0, 10.2)]
    points = [{"name": "Point%d" % i, "position": [x, top, z], "rotation": [0, 180, 0],
               "children": [{"name": "Up", "position": [0, 0.02, 0]}]} for i, (x, z) in enumerate(spots)]
    table = {"name": "MoleTable",
             "components": [{"type": "MoguraTable", "spawnPoints": ["MoleTable/Point%d" % i for i in range(len(spots))],
                             "enemyParent": "Enemies", "popUpDelay": 0.4, "appearTime": 2.6}],
             "children": points}
    moles = [with_components(enemy("Mole%d" % i, 0, 14 + i, animation="Idle"), {"type": "Mogura"})
             for i in range(3)]
    return stage("Level57", moles,
                 scenery=[box("Table", [0, top / 2, 9.6], [5.6, top, 2.8], "MoleTable"), table]
                 + [hole("Hole%d" % i, x, z, top) for i, (x, z) in enumerate(spots)])


def rising_moles_level():
    # Moles wait below the lawn, rise for three seconds and come up again somewhere else.
    moles = [with_components(enemy("Mole%d" % i, x, z, y=BURIED, animation="Wave"),
                             {"type": "WhackAMole", "popUpHeight": -BURIED, "popUpDuration": 3,
                              "moveRangeX": [-2.4, 2.4], "moveDelay": 0.8 + 0.4 * i})
             for i, (x, z) in enumerate([(-1.2, 8.5), (1.4, 11.5)])]
    # Far behind them a crowd keeps streaming out sideways, never more than twenty at once.
    crowd = {"name": "Crowd", "position": [0, 0, 27],
             "components": [{"type": "EnemySpawner", "enemy": "Prefabs/Enemy", "enemyParent": "Enemies",
                             "spawnInterval": 0.5, "spawnRadius": 1.4, "enemyCountLimit": 20}]}
    return stage("Level58", moles,
                 scenery=[hole("Lane%d" % i, 0, z, 0) for i, z in enumerate([8.5, 11.5])] + [crowd])


def shared_holes_level():
    # Five holes, three moles: each takes a free hole, rises, waits and gives the hole back.
    spots = [(-2.2, 8.0), (0, 8.6), (2.2, 8.0), (-1.2, 11.0), (1.2, 11.0)]
    manager = {"name": "MoleHoles", "components": [{"type": "Mogura2Manager"}],
               "children": [{"name": "Hole_%d" % i, "position": [x, 0, z]} for i, (x, z) in enumerate(spots)]}
    moles = [with_components(enemy("Mole%d" % i, 0, 14 + i, y=BURIED, animation="Cheer"),
                             {"type": "Mogura2", "startDelay": 0.3 + 0.7 * i, "aoriDelay": 3, "moveDelay": 0.6,
                              "popUpHeight": 0, "moveSpeed": 3})
             for i in range(3)]
    return stage("Level59", moles,
                 scenery=[manager] + [hole("HoleMark%d" % i, x, z, 0) for i, (x, z) in enumerate(spots)])


def orbit_garden_level():
    # Bees round a hive, a spiral of steps, a carousel and a moon whose flag stays upright.
    hive = visual("Hive", [0, 3.0, 13], [0.8, 0.9, 0.8], "Hive", primitive="Sphere",
                  components=[{"type": "Bees", "beeOrigin": "Hive/Bee", "beesParent": "Hive", "beeCount": 6,
                               "beeMoveRadius": 0.9, "maxRandomStartMoveDuration": 1.0, "beeSpeed": 140,
                               "isDebug": True}],
                  children=[visual("Bee", [0, 0, -0.8], [0.25, 0.25, 0.25], "Bee", primitive="Sphere")])
    steps = [visual("Step%d" % i, [0, 0, 0], [0.35, 0.12, 0.35], "Spiral") for i in range(12)]
    spiral = {"name": "Spiral", "position": [-3.2, 0.1, 13],
              "components": [{"type": "SpiralPlacement", "targetObjects": ["Spiral/Step%d" % i for i in range(12)],
                              "spiralRadius": 0.5, "angleOffset": 30, "xFactor": 0.04, "yFactor": 0.04,
                              "heightFactor": 0.22, "heightOffset": 0.1}],
              "children": steps}
    horses = [visual("Horse%d" % i, [3.2, 0.5, 13], [0.35, 1.0, 0.35], "Rosy", primitive="Cylinder")
              for i in range(4)]
    carousel = {"name": "Carousel", "components": [{"type": "CarouselMovement",
                                                     "objects": ["Carousel/Horse%d" % i for i in range(4)],
                                                     "centerPoint": "Carousel/Centre", "radius": 1.1, "speed": 45}],
                "children": [{"name": "Centre", "position": [3.2, 0, 13]}] + horses}
    planet = visual("Planet", [0, 5.0, 17], [1.2, 1.2, 1.2], "Planet", primitive="Sphere")
    moon = visual("Moon", [1.8, 5.0, 17], [0.5, 0.5, 0.5], "Bee", primitive="Sphere",
                  components=[{"type": "RotateAroundTarget", "target": "Planet", "radius": 1.8, "speed": 50}],
                  children=[visual("Flag", [0, 0.9, 0], [0.1, 1.2, 0.1], "Wood",
                                   components=[{"type": "RotationFixer", "rotationAxis": [0, 0, 0]}])])
    return stage("Level60", [enemy("Keeper", -1.4, 9.5, animation="Cheer"),
                             enemy("Rider", 1.6, 10.2, animation="Wave"),
                             enemy("Gazer", 0, 12, animation="Idle")],
                 scenery=[hive, spiral, carousel, planet, moon])


def spinner_workshop_level():
    # A drill, a paper roll, a turning pillar with its pusher arm, a windmill and its steady lantern.
    drill = {"name": "Drill", "position": [-2.6, 1.0, 12], "scale": [0.5, 2.0, 0.5],
             "components": [{"type": "Rigidbody", "mass": 5, "useGravity": False, "constraints": 14},
                            {"type": "CapsuleCollider", "radius": 0.5, "height": 2},
                            {"type": "MeshFilter", "primitive": "Capsule"},
                            {"type": "MeshRenderer", "materials": ["Levels/Materials/Steel"]},
                            {"type": "Drill", "minSpeed": 10, "maxSpeed": 20, "duration": 1}]}
    roll = visual("PaperRoll", [2.6, 1.6, 12], [0.7, 0.5, 0.7], "Paper", primitive="Cylinder", rotation=[0, 0, 90],
                  components=[{"type": "ToiletPaper", "minSpeed": 10, "maxSpeed": 60, "duration": 1}])
    pillar = visual("Pillar", [0, 1.0, 16], [0.8, 1.0, 0.8], "Wood", primitive="Cylinder",
                    components=[{"type": "RotateCylinder", "axis": [0, 1, 0], "speed": 60}])
    pusher = visual("PusherArm", [0.9, 1.5, 16], [1.2, 0.15, 0.15], "Steel",
                    components=[{"type": "RotateCylinderPusher", "parent": "Pillar"}])
    windmill = {"name": "Windmill", "position": [0, 4.2, 18],
                "components": [{"type": "Rigidbody", "isKinematic": True},
                               {"type": "RotateController", "rotateZ": 70, "isPysics": True}],
                "children": [visual("BladeA", [0, 0, 0], [3.0, 0.3, 0.1], "Paper"),
                             visual("BladeB", [0, 0, 0], [0.3, 3.0, 0.1], "Paper")]}
    lantern = {"name": "Lantern", "position": [0, 3.2, 17.8],
               "components": [{"type": "Rigidbody", "isKinematic": True},
                              {"type": "FreezeRotation", "parentTransform": "Windmill"}],
               "children": [visual("Lamp", [0, 0, 0], [0.3, 0.4, 0.3], "Bee", primitive="Sphere")]}
    return stage("Level61", [enemy("Mechanic", -1.0, 10, animation="Idle"),
                             enemy("Helper", 1.2, 10.8, animation="Wave", turn=15),
                             enemy("Boss", 0, 13.5, y=0.6, animation="Cheer")],
                 scenery=[drill, roll, pillar, pusher, windmill, lantern,
                          box("Stand", [0, 0.3, 13.5], [1.4, 0.6, 1.4], "Wood")])


def street_of_movers_level():
    # A runner dashes at the player, clouds drift, a cart shuttles once its driver is grabbed, a bush
    # trembles and an owl turns to look at the hand as it swoops past.
    runner = with_components(enemy("Runner", 0, 13.5, animation="Walk"),
                             {"type": "DashToPlayer", "target": "Player", "dashDistance": 3, "dashSpeed": 1.2})
    clouds = [visual("Cloud%d" % i, [-6 + 4 * i, 6.5 + 0.4 * i, 20], [2.0, 0.6, 1.0], "Cloud",
                     components=[{"type": "ConstantMove", "move": [0.3, 0, 0], "speed": 1}]) for i in range(3)]
    cart = {"name": "Cart", "position": [-3, 0.35, 15],
            "components": [{"type": "Rigidbody", "isKinematic": True}, {"type": "BoxCollider"},
                           {"type": "MeshFilter", "primitive": "Box"},
                           {"type": "MeshRenderer", "materials": ["Levels/Materials/Cart"]},
                           {"type": "ObjectMoveController", "ObjRB": "Cart", "moveVal": [6, 0, 0], "SPEED": 2}],
            "scale": [1.2, 0.7, 0.8]}
    bush = visual("Bush", [2.8, 0.5, 10], [1.0, 1.0, 1.0], "Bush", primitive="Sphere",
                  components=[{"type": "ShakePosition", "target": "Bush", "duration": 0.5, "strength": [0.06, 0.03, 0.06],
                               "vibrato": 10, "randomness": 90, "fadeOut": False}])
    owl = visual("Owl", [-2.8, 1.6, 10], [0.5, 0.7, 0.5], "Wood", primitive="Capsule",
                 components=[{"type": "Turner"}],
                 children=[visual("Beak", [0, 0.2, 0.5], [0.2, 0.2, 0.3], "Bee")])
    watch = {"name": "OwlWatch", "position": [0, 1.2, 10],
             "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 2.5},
                            {"type": "CommonGimmick", "triggerPoint": 2, "onTriggerLayerMask": ALL_LAYERS,
                             "onTriggerEnter": [call("Owl", "Turner.Turn")]}]}
    driver = enemy("Driver", -1.2, 9.5, animation="Idle")
    return stage("Level62", [runner, driver, enemy("Walker", 1.4, 11.5, animation="Wave")],
                 scenery=clouds + [cart, bush, owl, watch,
                                   {"name": "DriverWatch", "components": [grab_watch("Enemies/Driver",
                                                                                     call("Cart", "ObjectMoveController.GoingCar"))]}])


def grab_stage_level():
    # A dish rises, a balloon breathes, the train doors open; grabbing the guests drops a cage and
    # feeds the dinosaur its snack.
    dish = visual("Dish", [0, -3.9, 17], [2.5, 0.1, 2.5], "Steel", primitive="Cylinder", components=[{"type": "Dish"}])
    balloon = visual("Balloon", [-3, 3.5, 14], [0.9, 1.1, 0.9], "Rosy", primitive="Sphere",
                     components=[{"type": "Scale"}])
    train = {"name": "Train", "position": [3.4, 1.0, 15], "rotation": [0, 90, 0],
             "components": [{"type": "Train", "rightDoor": "Train/RightDoor", "leftDoor": "Train/LeftDoor"}],
             "children": [visual("Body", [0, 0, 0], [4.0, 2.0, 1.2], "Train"),
                          visual("RightDoor", [0.4, -0.1, -0.62], [0.8, 1.6, 0.05], "Steel"),
                          visual("LeftDoor", [-0.4, -0.1, -0.62], [0.8, 1.6, 0.05], "Steel")]}
    cage = {"name": "Cage", "components": [{"type": "Cage", "main": "Cage/Bars", "target": "Cage/Floor",
                                             "impulseSource": "Cage/Bars"}],
            "children": [visual("Bars", [-2.4, 4.5, 12], [1.4, 1.6, 1.4], "Cage",
                                components=[{"type": "ImpulseSource"}]),
                         {"name": "Floor", "position": [-2.4, 0.8, 12]}]}
    dino = visual("Dino", [2.2, 2.4, 19], [1.0, 1.0, 2.0], "Dino",
                  children=[visual("Snack", [0, -0.3, -0.7], [0.3, 0.3, 0.3], "Bee", primitive="Sphere",
                                   components=[{"type": "EatByTRex", "duration": 1}])])
    watches = {"name": "GuestWatch", "components": [grab_watch("Enemies/Prisoner", call("Cage", "Cage.Fall")),
                                                    grab_watch("Enemies/Feeder", call("Dino/Snack", "EatByTRex.OnTrigger"))]}
    return stage("Level63", [enemy("Prisoner", -1.3, 9.8, animation="Idle"),
                             enemy("Feeder", 1.3, 10.5, animation="Cheer"),
                             enemy("Diner", 0, 13, animation="Wave")],
                 scenery=[dish, balloon, train, cage, dino, watches])


def arcade_level():
    # Each guest grabbed stops one reel of the slot machine; a ball dropped through the gate comes
    # out as three; thrown guests that strike the board count it down until it is knocked back.
    reels = []
    for r in range(3):
        reels.append({"name": "Reel%d" % r, "position": [-0.55 + 0.55 * r, 0.1, -0.45],
                      "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                     {"type": "MeshRenderer", "materials": ["Levels/Materials/Reel"]},
                                     {"type": "Slot", "rollSpeed": 2.4,
                                      "point": ["SlotMachine/Reel%d/P%d" % (r, p) for p in range(8)],
                                      "slotMachine": "SlotMachine"}],
                      "scale": [0.45, 0.2, 0.45],
                      "children": [{"name": "P%d" % p} for p in range(8)]})
    machine = {"name": "SlotMachine", "position": [-2.6, 1.4, 14.5],
               "components": [{"type": "SlotMachine", "slots": ["SlotMachine/Reel%d" % r for r in range(3)],
                               "onWin": [call("SlotMachine/Jackpot", "SetActive", True)]}],
               "children": [visual("Cabinet", [0, 0, 0], [1.9, 1.4, 0.8], "Cabinet"),
                            dict(visual("Jackpot", [0, 1.2, 0], [0.6, 0.6, 0.6], "Jackpot", primitive="Sphere"),
                                 active=False)] + reels}
    gate = {"name": "Gate", "position": [2.6, 1.6, 13],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 0.4, 1.6]},
                           {"type": "MultiplyObject", "multiplyCount": 2, "instantiateInterval": 10,
                            "ignoreLayers": ["Player"], "positionSpace": 0.6, "speedMultiplier": 1.2}],
            "children": [visual("FrameLeft", [-0.85, 0, 0], [0.1, 0.1, 1.6], "Gate"),
                         visual("FrameRight", [0.85, 0, 0], [0.1, 0.1, 1.6], "Gate")]}
    board = {"name": "Board", "position": [0, 1.6, 18.5], "scale": [5.0, 3.2, 0.3],
             "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": "Box"},
                            {"type": "MeshRenderer", "materials": ["Levels/Materials/Board"]},
                            {"type": "Clicker", "initialCount": 2}]}
    watches = {"name": "GuestWatch",
               "components": [grab_watch("Enemies/%s" % name, call("SlotMachine/Reel%d" % r, "Slot.StopRoll"))
                              for r, name in enumerate(["Left", "Middle", "Right"])]}
    return stage("Level64", [enemy("Left", -1.5, 10, animation="Cheer"),
                             enemy("Middle", 0.2, 11.2, animation="Idle"),
                             enemy("Right", 1.4, 10.2, animation="Wave", turn=-10)],
                 scenery=[machine, gate, board, watches], props=[prop("Ball", 2.6, 12.97, 4.0)])


def workshop_level():
    # A clock pulls a lever that opens the trap's pins; grabbing the guests presses the trap's button
    # (which cracks the egg), the spring button (whose squish pops the bubble), drops the sword from
    # its rack, lifts the missile cover and sets off the dynamite. A guest entering the yard lights
    # the sign.
    clock = {"name": "Clock", "components": [{"type": "Timer", "duration": 1.2,
                                               "onTimerEnd": [call("Switch", "SwitchGimmick.PushLever")]}]}
    switch = {"name": "Switch", "position": [-3.4, 0, 11],
              "components": [{"type": "SwitchGimmick", "lever": "Switch/Lever", "goal": "Switch/Goal", "speed": 0.3,
                              "unityEvent": [call("Trap", "ButtonGimmick.OpenPin")]}],
              "children": [visual("Base", [0, 0.2, 0], [0.6, 0.4, 0.6], "Steel"),
                           visual("Lever", [-0.2, 0.8, 0], [0.1, 0.9, 0.1], "Cabinet"),
                           {"name": "Goal", "position": [0.2, 0.8, 0]}]}
    trap = {"name": "Trap", "position": [0, 0, 15.5],
            "components": [{"type": "ButtonGimmick", "button": "Trap/Button", "goal": "Trap/ButtonGoal",
                            "pushedMat": "Levels/Materials/Jackpot", "ue": [call("Egg", "Egg.Break")],
                            "leftPin": "Trap/LeftPin", "rightPin": "Trap/RightPin"}],
            "children": [visual("Button", [0, 0.3, 0], [0.6, 0.2, 0.6], "Cabinet", primitive="Cylinder"),
                         {"name": "ButtonGoal", "position": [0, 0.08, 0]},
                         visual("LeftPin", [-1.0, 1.0, 0], [0.15, 1.6, 0.15], "Steel"),
                         visual("RightPin", [1.0, 1.0, 0], [0.15, 1.6, 0.15], "Steel")]}
    egg = {"name": "Egg", "position": [-2.2, 0.6, 15],
           "components": [{"type": "Egg", "main": "Egg/Whole", "cells": ["Egg/Whole/Piece%d" % i for i in range(4)]}],
           "children": [visual("Whole", [0, 0, 0], [0.8, 1.1, 0.8], "Paper", primitive="Sphere",
                               children=[dict(visual("Piece%d" % i, [(-0.25 if i % 2 else 0.25), (0.25 if i < 2 else -0.25), 0],
                                                     [0.45, 0.45, 0.45], "Jackpot", primitive="Sphere"), active=False)
                                         for i in range(4)])]}
    spring = {"name": "Spring", "position": [2.2, 0.05, 15],
              "components": [{"type": "SpringButton", "buttonTop": "Spring/Top",
                              "onPushed": [call("Bubble", "Squish.Play")]}],
              "children": [visual("Top", [0, 0.5, 0], [0.7, 0.15, 0.7], "Gate", primitive="Cylinder")]}
    bubble = visual("Bubble", [2.2, 2.2, 15], [0.8, 0.8, 0.8], "Planet", primitive="Sphere",
                    components=[{"type": "Squish", "onSquish": [call("Bubble", "Puchi.Break")]}, {"type": "Puchi"}])
    rack = {"name": "Rack", "position": [3.4, 2.4, 12],
            "components": [{"type": "Drop", "weapon": "Rack/Sword", "parent": "Dropped"}],
            "children": [{"name": "Sword", "position": [0, 0, 0], "scale": [0.12, 1.2, 0.3],
                          "components": [{"type": "Rigidbody", "mass": 2, "isKinematic": True, "useGravity": False},
                                         {"type": "BoxCollider", "enabled": False},
                                         {"type": "MeshFilter", "primitive": "Box"},
                                         {"type": "MeshRenderer", "materials": ["Levels/Materials/Steel"]}]}]}
    cover = {"name": "MissileCover", "position": [-3.4, 0.5, 14],
             "components": [{"type": "MissileButtonCover", "missileButtonCollider": "MissileCover/Button"}],
             "children": [{"name": "Button", "scale": [0.4, 0.2, 0.4],
                           "components": [{"type": "BoxCollider", "enabled": False},
                                          {"type": "MeshFilter", "primitive": "Cylinder"},
                                          {"type": "MeshRenderer", "materials": ["Levels/Materials/Cabinet"]}]}]}
    barrel = with_components(gimmick("ExplosiveBarrel", "Dynamite", 3.6, 17),
                             {"type": "Dynamite", "explosive": "Dynamite"})
    yard = {"name": "Yard", "position": [0, 1, 10.5],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 2, 3]},
                           {"type": "TriggerEventer", "onTriggerEnter": [call("Sign", "AnimtionEvent.OnAnimtionEvent")]}]}
    sign = {"name": "Sign", "position": [0, 3.6, 18],
            "components": [{"type": "AnimtionEvent", "onAnimtionEvent": [call("Sign/Lit", "SetActive", True)]}],
            "children": [visual("Board", [0, 0, 0], [2.4, 0.8, 0.1], "Wood"),
                         dict(visual("Lit", [0, 0, -0.08], [2.0, 0.5, 0.05], "Jackpot"), active=False)]}
    watches = {"name": "GuestWatch",
               "components": [grab_watch("Enemies/Presser", call("Trap", "ButtonGimmick.PushButton"),
                                         call("Dynamite", "Dynamite.ExplodeImmediately")),
                              grab_watch("Enemies/Bouncer", call("Spring", "SpringButton.OnPushed")),
                              grab_watch("Enemies/Smith", call("Rack", "Drop.BeginDrop"),
                                         call("MissileCover", "MissileButtonCover.OnGrab"))]}
    return stage("Level65", [enemy("Presser", -1.2, 10.2, animation="Idle"),
                             enemy("Bouncer", 1.3, 10.8, animation="Dance"),
                             enemy("Smith", 0, 12.6, animation="Wave")],
                 scenery=[clock, switch, trap, egg, spring, bubble, rack, cover, barrel, yard, sign, watches,
                          {"name": "Dropped"}])


def ball(name, x, z, y, mat, components=()):
    return {"name": name, "position": [x, y, z], "scale": [0.5, 0.5, 0.5],
            "components": [{"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider"},
                           {"type": "MeshFilter", "primitive": "Sphere"},
                           {"type": "MeshRenderer", "materials": ["Levels/Materials/" + mat]}] + list(components)}


def playroom_level():
    # Grabbing the guests opens the chest and scatters the toy box, drops the spider from its web
    # and brings back a ball; the tatami flips on its own, a falling ball widens the hole and two
    # balls numbered 2 merge into a 4.
    chest = {"name": "Chest", "position": [-2.8, 0, 13.5],
             "components": [{"type": "HitableChest", "lid": "Chest/Lid", "content": "Chest/Gem"}],
             "children": [visual("Box", [0, 0.35, 0], [1.0, 0.7, 0.7], "Wood"),
                          {"name": "Lid", "position": [0, 0.7, 0.35],
                           "children": [visual("Top", [0, 0.05, -0.35], [1.05, 0.1, 0.75], "Wood")]},
                          visual("Gem", [0, 1.4, 0], [0.4, 0.4, 0.4], "Jackpot", primitive="Sphere")]}
    spider = {"name": "Spider", "position": [0.6, 8.5, 16.5],
              "components": [{"type": "SpiderWeb", "enemy_A": "Enemies/Watcher", "animationName_A": "Cheer",
                              "enemy_B": "Enemies/Finder", "animationName_B": "Dance"}],
              "children": [visual("Body", [0, 0, 0], [0.8, 0.6, 0.8], "Cage", primitive="Sphere"),
                           visual("Thread", [0, 3, 0], [0.03, 6, 0.03], "Paper")]}
    tatami = {"name": "Tatami", "position": [2.9, 1.0, 13.5], "scale": [0.1, 2.0, 1.2],
              "components": [{"type": "Rigidbody", "mass": 5, "useGravity": False},
                             {"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": "Box"},
                             {"type": "MeshRenderer", "materials": ["Levels/Materials/Bush"]},
                             {"type": "HingeJoint", "anchor": [0, 0, -0.5], "axis": [0, 1, 0]},
                             {"type": "NinjaTatami", "spring": 40, "openAngle": 90, "closeAngle": 0,
                              "open_t_time": 1, "close_t_time": 2}]}
    toybox = {"name": "Toybox", "position": [-1.2, 0.6, 18],
              "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.4, 1.0, 1.2]},
                             {"type": "PlaceInBox"}],
              "children": [visual("Toy%d" % i, [0, 0, 0], [0.25, 0.25, 0.25], mat)
                           for i, mat in enumerate(["Bee", "Rosy", "Planet", "Gate", "Cart"])]}
    hole = {"name": "Hole", "position": [1.6, 0.02, 11.2], "scale": [1.0, 0.05, 1.0],
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                           {"type": "MeshFilter", "primitive": "Cylinder"},
                           {"type": "MeshRenderer", "materials": ["Levels/Materials/MoleHole"]},
                           {"type": "GrowingHole"}]}
    merge = {"type": "MergeBall", "number": 2, "addScale": 0.3,
             "mats": ["Levels/Materials/Bee", "Levels/Materials/Rosy", "Levels/Materials/Planet"]}
    respawner = {"name": "Respawner", "position": [0.8, 0, 17],
                 "components": [{"type": "RespawnBalls", "colorBalls": ["Prefabs/Props/Ball"],
                                 "ballPosition": [[0.8, 3.0, 17]], "gimic": "Respawner"}],
                 "children": [visual("Marker", [0, 0.05, 0], [0.5, 0.05, 0.5], "Jackpot", primitive="Cylinder",
                                     components=[{"type": "FindRespawn"}])]}
    watches = {"name": "GuestWatch",
               "components": [grab_watch("Enemies/Opener", call("Chest", "HitableChest.OnHit"),
                                         call("Toybox", "PlaceInBox.Execute")),
                              grab_watch("Enemies/Caller", call("Spider", "SpiderWeb.AttackSpider")),
                              grab_watch("Enemies/Finder", call("Respawner/Marker", "FindRespawn.Respawn", 0))]}
    return stage("Level66", [enemy("Opener", -1.4, 10.0, animation="Idle"),
                             enemy("Caller", 1.0, 10.4, animation="Wave"),
                             enemy("Finder", -0.3, 12.4, animation="Idle"),
                             enemy("Watcher", 1.8, 14.5, y=0.5, animation="Idle", turn=-20)],
                 scenery=[chest, spider, tatami, toybox, hole, respawner, watches,
                          box("WatcherStand", [1.8, 0.25, 14.5], [1.2, 0.5, 1.2], "Wood"),
                          ball("Ball2", -0.4, 15, 0.25, "Bee", [merge]),
                          ball("Ball2Drop", -0.4, 15, 2.5, "Bee", [merge]),
                          ball("HoleBall", 1.6, 11.2, 3.0, "Cart")])


def launch_site_level():
    # A ball falls on the elevator's button: its lights count down, the floor rises and the doors
    # open. Grabbing the pilot launches the missile along its waypoints into the dynamite.
    lights = [visual("Light%d" % i, [-3.4, 1.0 + 0.6 * i, 14.4], [0.3, 0.3, 0.1], "Cage") for i in range(3)]
    elevator = {"name": "Elevator",
                "components": [{"type": "Elevator", "lights": ["Elevator/Light%d" % i for i in range(3)],
                                "onMaterial": "Levels/Materials/Jackpot", "offMaterial": "Levels/Materials/Cage",
                                "changePeriod": 0.6, "floor": "Elevator/Floor", "floorTarget": "Elevator/FloorTop",
                                "movePeriod": 1, "leftDoor": "Elevator/LeftDoor",
                                "leftDoorTarget": "Elevator/LeftDoorOpen", "rightDoor": "Elevator/RightDoor",
                                "rightDoorTarget": "Elevator/RightDoorOpen", "openPeriod": 0.5}],
                "children": lights + [
                    visual("Floor", [-2.6, 0.05, 15], [1.4, 0.1, 1.4], "Steel"),
                    {"name": "FloorTop", "position": [-2.6, 2.5, 15]},
                    visual("LeftDoor", [-2.95, 3.3, 14.3], [0.7, 1.6, 0.05], "Gate"),
                    visual("RightDoor", [-2.25, 3.3, 14.3], [0.7, 1.6, 0.05], "Gate"),
                    {"name": "LeftDoorOpen", "position": [-3.6, 3.3, 14.3]},
                    {"name": "RightDoorOpen", "position": [-1.6, 3.3, 14.3]},
                    visual("Shaft", [-2.6, 2.2, 15.8], [1.6, 4.4, 0.1], "Train")]}
    button = {"name": "ElevatorButton", "position": [-1.6, 0.1, 12], "scale": [0.6, 0.2, 0.6],
              "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": "Cylinder"},
                             {"type": "MeshRenderer", "materials": ["Levels/Materials/Cabinet"]},
                             {"type": "ElevatorButton", "elevator": "Elevator"}]}
    waypoints = [[3.0, 7.0, 20], [1.5, 5.0, 18], [2.5, 2.0, 16], [3.2, 0.5, 15]]
    missile = {"name": "Missile", "position": waypoints[0], "rotation": [0, 0, 0],
               "components": [{"type": "Rigidbody", "isKinematic": True},
                              {"type": "MissileSystem", "jetEffect": "Missile/Jet", "missileRb": "Missile",
                               "waypoints": ["Waypoints/W%d" % i for i in range(len(waypoints))],
                               "missileDuration": 2, "setLookAtDirection": [0, -1, 0], "dynamite": "Dynamite"}],
               "children": [visual("Body", [0, 0, 0], [0.3, 0.6, 0.3], "Steel", primitive="Capsule"),
                            dict(visual("Jet", [0, 0.7, 0], [0.2, 0.3, 0.2], "Rosy", primitive="Sphere"),
                                 active=False)]}
    points = {"name": "Waypoints", "children": [{"name": "W%d" % i, "position": p} for i, p in enumerate(waypoints)]}
    barrel = with_components(gimmick("ExplosiveBarrel", "Dynamite", 3.2, 15),
                             {"type": "Dynamite", "explosive": "Dynamite"})
    watches = {"name": "GuestWatch", "components": [grab_watch("Enemies/Pilot", call("Missile", "MissileSystem.Launch"))]}
    return stage("Level67", [enemy("Pilot", 0.4, 10.2, animation="Wave"),
                             enemy("Tourist", -0.9, 11.6, animation="Idle"),
                             enemy("Guard", 1.5, 12.6, animation="Idle", turn=20)],
                 scenery=[elevator, button, missile, points, barrel, watches],
                 props=[prop("Ball", -1.6, 12, 3.0)])


def jigsaw_bridge_level():
    # The jigsaw's last piece slides home while the player waits; grabbing the mason drops the loose
    # bricks onto the bridge, each one taking the place of one of its own.
    pieces = [visual("Piece%d" % i, [-1.5 + (i % 2) * 1.0, 3.4 + (i // 2) * 1.0, 19], [0.95, 0.95, 0.1],
                     ["Rosy", "Planet", "Bee"][i % 3]) for i in range(3)]
    jigsaw = {"name": "Jigsaw", "components": [{"type": "Puzzle", "player": "Player", "lastPiece": "Jigsaw/LastPiece",
                                                 "lastPieceTarget": "Jigsaw/LastSlot",
                                                 "onPuzzleComplete": [call("Jigsaw/Done", "SetActive", True)]}],
              "children": pieces + [visual("LastPiece", [3.5, 6.5, 19], [0.95, 0.95, 0.1], "Jackpot"),
                                    {"name": "LastSlot", "position": [-0.5, 4.4, 19]},
                                    dict(visual("Done", [-1.0, 5.3, 19], [2.2, 0.2, 0.1], "Bush"), active=False)]}
    span = 6
    bridge = {"name": "Bridge", "position": [2.4, 0.6, 13],
              "components": [{"type": "BoxCollider", "size": [1.2, 0.2, span * 0.6]},
                             {"type": "BrickBridge", "bricksParent": "LooseBricks",
                              "myBricks": ["Bridge/Brick%d" % i for i in range(span)]}],
              "children": [visual("Brick%d" % i, [0, 0, -span * 0.3 + 0.3 + 0.6 * i], [1.2, 0.2, 0.55], "Wood")
                           for i in range(span)]}
    loose = {"name": "LooseBricks", "position": [2.4, 4.5, 13],
             "children": [{"name": "Loose%d" % i, "position": [0, 0.5 * i, -1.2 + 0.6 * i], "scale": [0.6, 0.2, 0.4],
                           "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": "Box"},
                                          {"type": "MeshRenderer", "materials": ["Levels/Materials/Board"]},
                                          {"type": "BridgeBrick"}]} for i in range(4)]}
    pillars = [box("BridgePillar%d" % i, [2.4, 0.25, 13 + z], [0.4, 0.5, 0.4], "Steel") for i, z in enumerate([-1.5, 1.5])]
    watches = {"name": "GuestWatch",
               "components": [grab_watch("Enemies/Mason", call("Bridge", "BrickBridge.DisenabledBricks"))]}
    hops = [[-3.2, 1.2, 15], [-3.4, 1.2, 17], [-2.0, 1.2, 18]]
    portal = visual("Portal", [-1.9, 1.2, 11.8], [0.9, 0.9, 0.1], "Planet", primitive="Cylinder", rotation=[90, 0, 0],
                    components=[{"type": "Teleport", "isAimTrigger": True, "teleportDist": 1.6,
                                 "teleportTmp": "PortalHold", "teleportDelay": 0.4,
                                 "teleportPoints": ["PortalHops/Hop%d" % i for i in range(len(hops))],
                                 "blocker": "PortalBlocker",
                                 "onFinalTeleport": [call("PortalBlocker", "SetActive", False)]}])
    portal_points = [{"name": "PortalHold", "position": [-1.9, 8, 11.8]},
                     {"name": "PortalHops", "children": [{"name": "Hop%d" % i, "position": p} for i, p in enumerate(hops)]},
                     visual("PortalBlocker", [-1.9, 0.6, 13.8], [0.8, 1.2, 0.1], "Cage")]
    return stage("Level68", [enemy("Mason", 0.6, 10.4, animation="Idle"),
                             enemy("Solver", -1.2, 11.8, animation="Cheer"),
                             enemy("Walker", 2.4, 13, y=0.7, animation="Idle", turn=-30)],
                 scenery=[jigsaw, bridge, loose, watches, portal] + portal_points + pillars)


def levels():
    return {"Level57": mole_table_level(), "Level58": rising_moles_level(), "Level59": shared_holes_level(),
            "Level60": orbit_garden_level(), "Level61": spinner_workshop_level(),
            "Level62": street_of_movers_level(), "Level63": grab_stage_level(), "Level64": arcade_level(),
            "Level65": workshop_level(), "Level66": playroom_level(),
            "Level67": launch_site_level(), "Level68": jigsaw_bridge_level()}


def main():
    write_lit_materials(MATERIALS, 0.1)
    write_levels(levels())


if __name__ == "__main__":
    main()
