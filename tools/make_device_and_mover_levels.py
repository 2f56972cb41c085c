#!/usr/bin/env python3
"""Writes the levels built around the small per-level devices and movers (assets/Levels/Level33.json
to Level38.json) and their materials (assets/Levels/Materials). The stage and the enemy, platform and
prop helpers come from make_levels.py, which also lists these levels in the standard table.

Level33 a sweeping blade and kill traps, Level34 switches wired to a kill count and a push button,
Level35 a carousel under a saucer and a clock, Level36 an enemy on an orbit with a watcher,
Level37 two conveyor belts, Level38 a pendulum chain with a rider.
Run from anywhere: python3 tools/make_device_and_mover_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, material, platform, prop, stage, write  # noqa: E402

MATERIALS = {
    "Blade": "#C8CED6",
    "Trap": "#C23B22",
    "Gong": "#D9A521",
    "Flag": "#3FB5E8",
    "Switch": "#5E6B78",
    "ButtonTop": "#E8413A",
    "Carousel": "#F0B4C8",
    "Saucer": "#9AA7B5",
    "ClockFace": "#F6F1E3",
    "ClockHand": "#2A2A2A",
    "Halo": "#FFE36E",
    "Belt": "#3C3C42",
    "Chain": "#8A8F99",
}
PLAYER_LAYER = 3
FREEZE_ALL = 126


def visual(name, position, size, mat, primitive="Box", rotation=None, components=(), children=(), active=True):
    """Drawn, without a collider: it never blocks a throw or the aim."""
    node = {"name": name, "position": position, "scale": size,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material(mat)]}] + list(components)}
    if rotation:
        node["rotation"] = rotation
    if children:
        node["children"] = list(children)
    if not active:
        node["active"] = False
    return node


def body(name, position, size, mat, primitive="Box", kinematic=True, components=(), **fields):
    node = box(name, position, size, mat)
    node["components"][1]["primitive"] = primitive
    node["components"].insert(0, dict({"type": "Rigidbody", "isKinematic": kinematic}, **fields))
    node["components"].extend(components)
    return node


def call(target, method):
    return {"target": target, "method": method}


def with_components(node, *components):
    node.setdefault("components", []).extend(components)
    return node


def kinematic(node):
    node.setdefault("overrides", {}).setdefault("", {}).setdefault("Rigidbody", {})["isKinematic"] = True
    return node


def blade_level():
    # A blade sweeps the middle of the yard; whatever is thrown into it, or into the red volume, dies.
    blade = {"name": "BladePivot", "position": [0, 0.45, 11],
             "components": [{"type": "ClockHandSpinner", "longHand": "BladePivot", "rotation": [0, 360, 0],
                             "duration": 2.5, "ease": "Linear"}],
             "children": [body("Blade", [0, 0, 0], [3.2, 0.18, 0.3], "Blade", components=[{"type": "KillOnContact"}])]}
    trap = {"name": "Trap", "position": [2.6, 1.0, 13.5],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2.0, 1.6]},
                           {"type": "PunchKillTrigger"}],
            "children": [visual("Mark", [0, -0.98, 0], [1.6, 0.04, 1.6], "Trap")]}
    gong = box("Gong", [-2.8, 0.9, 13.5], [1.4, 1.8, 0.3], "Gong")
    gong["components"] += [{"type": "EnemyContactEvent", "onGimmick": [call("Gong", "SetActiveEvent.ActiveEvent")]},
                           {"type": "SetActiveEvent", "target": "Gong/Flag"}]
    gong["children"] = [visual("Flag", [0, 0.9, 0], [0.3, 0.6, 0.3], "Flag", active=False)]
    bouncer = with_components(prop("Ball", 1.2, 7.0, 0.35), {"type": "Jump", "jumpForce": 4.5})
    return stage("Level33", [enemy("Left", -2.6, 8.2, animation="Idle", turn=15),
                             enemy("Right", 2.8, 9.0, animation="Wave", turn=-15),
                             enemy("Back", 0, 15.0, y=1.0, animation="Dance")],
                 scenery=[blade, trap, gong, platform("BackBlock", 0, 15.0, 1.0, 2.0, 1.6)],
                 props=[bouncer])


def switches_level():
    # Two kills release a hanging crate, unfreeze a block and arm a trap; the button drops the crate too.
    counter = {"name": "KillCounter",
               "components": [{"type": "KillCountEvent", "enemies": ["Enemies/First", "Enemies/Second", "Enemies/Third"],
                               "eventKillCount": 2,
                               "onKillEvent": [call("Hanging", "GravityEnableEvent.SetGravityEnable"),
                                               call("Frozen", "ConstraintsUnlocker.UnlockConstraints"),
                                               call("Trap", "ArmedKillGimmick.SetActiveCheckFlag")]}]}
    hanging = body("Hanging", [1.2, 3.2, 12], [0.8, 0.8, 0.8], "Switch", kinematic=False, useGravity=False,
                   components=[{"type": "GravityEnableEvent", "rigidbody": "Hanging"}])
    frozen = body("Frozen", [-1.6, 0.6, 10.5], [1.0, 1.2, 1.0], "Switch", kinematic=False, constraints=FREEZE_ALL,
                  components=[{"type": "ConstraintsUnlocker"}])
    trap = box("Trap", [0, 0.05, 13.2], [2.4, 0.1, 1.6], "Trap")
    trap["components"].append({"type": "ArmedKillGimmick"})
    button = {"name": "Button", "position": [2.6, 0.05, 8.0],
              "components": [{"type": "GimiicButton", "buttonTop": "Button/Top",
                              "onPushed": [call("Hanging", "GravityEnableEvent.SetGravityEnable")]},
                             {"type": "BoxCollider", "isTrigger": True, "size": [0.9, 0.8, 0.9], "center": [0, 0.4, 0]},
                             {"type": "CommonGimmick", "triggerPoint": 2, "onTriggerLayerMask": 1 << PLAYER_LAYER,
                              "onTriggerEnter": [call("Button", "GimiicButton.OnPushed")]}],
              "children": [visual("Base", [0, 0, 0], [0.9, 0.1, 0.9], "Switch"),
                           visual("Top", [0, 0.15, 0], [0.6, 0.12, 0.6], "ButtonTop", primitive="Cylinder")]}
    return stage("Level34", [enemy("First", -1.0, 7.5, animation="Idle"),
                             enemy("Second", 0.8, 9.0, animation="Cheer"),
                             enemy("Third", 1.2, 12.0, y=1.2, animation="Wave")],
                 scenery=[counter, hanging, frozen, trap, button, platform("Perch", 1.2, 12.0, 1.2, 1.6, 1.6)])


def carousel_level():
    # Riders go round on a carousel; a saucer hovers over it and a clock ticks on the back wall.
    disc = body("Disc", [0, 0.15, 11.5], [5.0, 0.15, 5.0], "Carousel", primitive="Cylinder")
    ride = {"name": "Ride", "components": [{"type": "Carousel", "carousel": "Ride/Disc", "speed": 0.4}],
            "children": [disc]}
    saucer = {"name": "Saucer", "position": [2.6, 4.2, 15.0],
              "components": [{"type": "UFO", "lowerBody": "Saucer/Lower", "rotateSpeed": 2.0}],
              "children": [visual("Dome", [0, 0.25, 0], [0.8, 0.5, 0.8], "Flag", primitive="Sphere"),
                           visual("Lower", [0, 0, 0], [2.4, 0.16, 2.4], "Saucer", primitive="Cylinder",
                                  children=[visual("Light", [0.4, -1.0, 0], [0.12, 1.0, 0.12], "Halo",
                                                   primitive="Sphere")])]}
    clock = {"name": "Clock", "position": [-3.0, 3.0, 17.0],
             "components": [{"type": "ClockHandSpinner", "longHand": "Clock/Hand", "rotation": [0, 0, -360],
                             "duration": 6.0, "ease": "Linear"}],
             "children": [visual("Face", [0, 0, 0.1], [1.8, 1.8, 0.1], "ClockFace", primitive="Cylinder",
                                 rotation=[90, 0, 0]),
                          {"name": "Hand", "children": [visual("Needle", [0, 0.4, 0], [0.08, 0.8, 0.04], "ClockHand")]}]}
    hopper = with_components(enemy("Hopper", -2.4, 8.0, animation="Idle", turn=20),
                             {"type": "HoleGroundJumpingEnemy", "jumpInterval": 2.5, "jumpPower": 4})
    return stage("Level35", [enemy("Rider1", -1.2, 11.5, y=0.3, animation="Cheer"),
                             enemy("Rider2", 1.3, 12.2, y=0.3, animation="Dance"),
                             hopper],
                 scenery=[ride, saucer, clock])


def orbit_level():
    # An enemy runs rings round the player's spot, a halo over its head and a lamp turning to it.
    rider = enemy("Runner", 0, 2.0, animation="Walk")
    orbit = {"name": "Orbit", "components": [{"type": "OrbitingEnemy", "enemy": "Enemies/Runner", "timeOffset": 1.5,
                                              "ignoreA": ["Enemies/Runner"], "ignoreB": ["Post"]}]}
    halo = visual("Halo", [0, 2.3, 2.0], [0.5, 0.05, 0.5], "Halo", primitive="Cylinder",
                  components=[{"type": "CameraFollow", "target": "Enemies/Runner"}])
    lamp = {"name": "Lamp", "position": [0, 3.0, 9.0], "components": [{"type": "CameraLookAt", "target": "Enemies/Runner"}],
            "children": [visual("Shade", [0, 0, 0.3], [0.4, 0.4, 0.8], "Saucer", primitive="Cylinder",
                                rotation=[90, 0, 0])]}
    post = box("Post", [0, 1.5, 9.0], [0.25, 3.0, 0.25], "Switch")
    return stage("Level36", [rider, enemy("Guard1", -2.0, 7.5, animation="Idle", turn=20),
                             enemy("Guard2", 2.2, 8.5, animation="Cheer", turn=-20)],
                 scenery=[orbit, halo, lamp, post])


def conveyor_level():
    # Two belts: a low one carries crates to the right, a raised one brings its rider to the left.
    low = box("LowBelt", [0, 0.2, 8.5], [6.0, 0.4, 1.4], "Belt")
    low["components"].append({"type": "Conveyor", "direction": 3, "TargetDriveSpeed": 1.5, "forcePower": 30})
    high = box("HighBelt", [0, 1.4, 13.0], [6.0, 0.4, 1.6], "Belt")
    high["components"].append({"type": "Conveyor", "direction": 2, "TargetDriveSpeed": 0.6, "forcePower": 20})
    return stage("Level37", [enemy("Rider", 1.5, 13.0, y=1.6, animation="Idle"),
                             enemy("Catcher", 3.6, 9.5, animation="Wave", turn=-30),
                             enemy("Bystander", -2.6, 10.5, animation="Dance", turn=20)],
                 scenery=[low, high, platform("HighLegs", 0, 13.0, 1.2, 5.6, 1.2)],
                 props=[prop("Crate", -2.2, 8.5, 0.8), prop("Barrel", -0.6, 8.5, 0.85)])


def pendulum_level():
    # A chain swings from a gantry with an enemy on its end; two ghost crates pass through each other.
    anchor = [0, 5.6, 13.0]
    sections = []
    children = []
    for i in range(4):
        hinge = visual("Hinge%d" % i, anchor, [0.22, 0.22, 0.22], "Chain", primitive="Sphere")
        joint = {"name": "Joint%d" % i, "position": anchor,
                 "children": [visual("Rod", [0, 0, 0], [0.3, 0.3, 1.0], "Chain")]}
        children += [hinge, joint]
        section = {"hinge": "Chain/Hinge%d" % i, "joint": "Chain/Joint%d" % i, "jointRenderer": "Chain/Joint%d/Rod" % i}
        if i == 3:
            section.update({"enemy": "Enemies/Swinger", "enemyPosition": [0, -1.7, 0]})
        sections.append(section)
    chain = {"name": "Chain", "components": [{"type": "Pendulum", "gravity": [0, -9.81], "sections": sections,
                                              "length": 0.7, "anchor": "Gantry/Top", "startAngleOffset": -20,
                                              "startIndex": 2, "sharedMaterial": material("Chain"),
                                              "matColor": "#B0B6C2"}],
             "children": children}
    gantry = {"name": "Gantry", "children": [box("Top", anchor, [3.0, 0.3, 0.3], "Switch"),
                                              box("LeftLeg", [-1.5, 2.8, 13.0], [0.3, 5.6, 0.3], "Switch"),
                                              box("RightLeg", [1.5, 2.8, 13.0], [0.3, 5.6, 0.3], "Switch")]}
    ghost1 = with_components(prop("Crate", -2.6, 9.0, 0.4), {"type": "RigidbodySettings", "solverIterations": 10,
                                                             "solverVelocityIterations": 2, "com": [0, -0.2, 0]})
    ghost1["name"] = "Ghost1"
    ghost2 = prop("Crate", -2.4, 9.0, 1.2)
    ghost2["name"] = "Ghost2"
    ghosts = {"name": "Ghosts", "components": [{"type": "PhysicsIgnore", "ignores": ["Ghost1", "Ghost2"]}]}
    return stage("Level38", [kinematic(enemy("Swinger", anchor[0], anchor[2], y=1.0, animation="Cheer")),
                             enemy("Below1", -1.8, 10.5, animation="Idle"),
                             enemy("Below2", 2.2, 11.0, animation="Wave", turn=-20)],
                 scenery=[gantry, chain, ghosts], props=[ghost1, ghost2])


def levels():
    return {"Level33": blade_level(), "Level34": switches_level(), "Level35": carousel_level(),
            "Level36": orbit_level(), "Level37": conveyor_level(), "Level38": pendulum_level()}


def main():
    for name, colour in MATERIALS.items():
        write(os.path.join(ASSETS, "Levels", "Materials", name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": colour},
                          "floats": {"_Smoothness": 0.2}}) + "\n")
    for name, level in levels().items():
        write(os.path.join(ASSETS, "Levels", name + ".json"), json.dumps(level, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
