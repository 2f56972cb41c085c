#!/usr/bin/env python3
"""Writes the levels built around the whack-a-mole designs and the motion scripts (assets/Levels/Level57.json
to Level63.json) and their materials (assets/Levels/Materials). The stage and the enemy, platform and
material helpers come from make_levels.py, which also lists these levels in the standard table.

Level57 a table whose moles pop up at random holes, Level58 moles that rise out of the lawn and
reappear elsewhere, Level59 moles sharing the holes of one manager, Level60 a garden of things that
go round, Level61 a workshop of spinning machines, Level62 a street of movers, Level63 a stage of
motions set off by grabbing its guests.
Run from anywhere: python3 tools/make_puzzle_and_weapon_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, stage, write  # noqa: E402
from make_force_motion_levels import visual, with_components  # noqa: E402
from make_gimmick_levels import ALL_LAYERS, call  # noqa: E402

MATERIALS = {
    "MoleTable": "#6F8F3A",
    "MoleHole": "#3B2A1E",
    "Bee": "#F5C542",
    "Hive": "#C98B2E",
    "Spiral": "#8E7CC3",
    "Carousel": "#E06666",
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
    return stage("Level58", moles,
                 scenery=[hole("Lane%d" % i, 0, z, 0) for i, z in enumerate([8.5, 11.5])])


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
    horses = [visual("Horse%d" % i, [3.2, 0.5, 13], [0.35, 1.0, 0.35], "Carousel", primitive="Cylinder")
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
    balloon = visual("Balloon", [-3, 3.5, 14], [0.9, 1.1, 0.9], "Carousel", primitive="Sphere",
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


def levels():
    return {"Level57": mole_table_level(), "Level58": rising_moles_level(), "Level59": shared_holes_level(),
            "Level60": orbit_garden_level(), "Level61": spinner_workshop_level(),
            "Level62": street_of_movers_level(), "Level63": grab_stage_level()}


def main():
    for name, colour in MATERIALS.items():
        write(os.path.join(ASSETS, "Levels", "Materials", name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": colour},
                          "floats": {"_Smoothness": 0.1}}) + "\n")
    for name, level in levels().items():
        write(os.path.join(ASSETS, "Levels", name + ".json"), json.dumps(level, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
