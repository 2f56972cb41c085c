#!/usr/bin/env python3
"""Writes the levels built around the small per-level devices and movers (assets/Levels/Level33.json
to Level44.json), their materials (assets/Levels/Materials). The stage and the enemy, platform and
prop helpers come from make_levels.py, which also lists these levels in the standard table; the
visual-only node and override helpers from make_force_motion_levels.py, scene-event calls from
make_gimmick_levels.py.

Level33 a sweeping blade and kill traps, Level34 switches wired to a kill count and a push button,
Level35 a carousel under a saucer and a clock, Level36 an enemy on an orbit with a watcher,
Level37 two conveyor belts, Level38 a pendulum chain with a rider, Level39 portals and a train,
Level40 a gift box, a board and what it sets off, Level41 loops and hoppers, Level42 arrangements
(with the ring templates of assets/Prefabs/DeviceRings), Level43 ice, a window, a cannon and a
crate that comes back, Level44 a stage show with a curtain, a counting sign and slow motion.
Run from anywhere: python3 tools/make_device_and_mover_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_force_motion_levels import visual, with_components, with_override  # noqa: E402
from make_gimmick_levels import call  # noqa: E402
from make_levels import ASSETS, box, enemy, material, platform, prop, stage, write, write_lit_materials, write_levels  # noqa: E402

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


def hidden(node):
    node["active"] = False
    return node


def body(name, position, size, mat, primitive="Box", kinematic=True, components=(), **fields):
    node = box(name, position, size, mat)
    node["components"][1]["primitive"] = primitive
    node["components"].insert(0, dict({"type": "Rigidbody", "isKinematic": kinematic}, **fields))
    node["components"].extend(components)
    return node


def kinematic(node):
    return with_override(node, "Rigidbody", {"isKinematic": True})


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
    gong["children"] = [hidden(visual("Flag", [0, 0.9, 0], [0.3, 0.6, 0.3], "Flag"))]
    bouncer = with_components(prop("Ball", 1.2, 7.0, 0.35), {"type": "Jump", "jumpForce": 4.5})
    return stage("Level33", [enemy("Left", -2.6, 8.2, animation="Idle", turn=15),
                             enemy("Right", 2.8, 9.0, animation="Wave", turn=-15),
                             enemy("Back", 0, 15.0, y=1.0, animation="Dance")],
                 scenery=[blade, trap, gong, platform("BackBlock", 0, 15.0, 1.0, 2.0, 1.6)],
                 props=[bouncer])


def switches_level():
    # Two kills release a hanging crate, unfreeze a block and arm a trap; the button drops the crate
    # too, and the code 1-2-3-1 punched on the keypad unfreezes the block as well.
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
                              "onPushed": [call("Hanging", "GravityEnableEvent.SetGravityEnable"),
                                           call("Enemies/First", "SetRandomEnemyAnimation.SetNextAnimation")]},
                             {"type": "BoxCollider", "isTrigger": True, "size": [0.9, 0.8, 0.9], "center": [0, 0.4, 0]},
                             {"type": "CommonGimmick", "triggerPoint": 2, "onTriggerLayerMask": 1 << PLAYER_LAYER,
                              "onTriggerEnter": [call("Button", "GimiicButton.OnPushed")]}],
              "children": [visual("Base", [0, 0, 0], [0.9, 0.1, 0.9], "Switch"),
                           visual("Top", [0, 0.15, 0], [0.6, 0.12, 0.6], "ButtonTop", primitive="Cylinder")]}
    keys = []
    for i, digit in enumerate([1, 2, 3]):
        keys.append({"name": "Key%d" % digit, "position": [-3.4 + 0.55 * i, 1.5, 14.0],
                     "components": [{"type": "BoxCollider", "size": [0.45, 0.45, 0.3]},
                                    {"type": "PushButton", "cap": "Keypad/Key%d/Cap" % digit, "pressDepth": 0.08,
                                     "pressLayers": 1 << PLAYER_LAYER,
                                     "onPressed": [{"target": "Keypad", "method": "Keypad.PressDigit", "argument": digit}]}],
                     "children": [visual("Cap", [0, 0, -0.12], [0.4, 0.4, 0.12], "ButtonTop")]})
    keypad = {"name": "Keypad", "components": [{"type": "Keypad", "code": "1231",
                                                "onCorrectCode": [call("Frozen", "ConstraintsUnlocker.UnlockConstraints"),
                                                                  call("Keypad", "SetActiveEvent.ActiveEvent")]},
                                               {"type": "SetActiveEvent", "target": "Keypad/Open"}],
              "children": keys + [box("Panel", [-2.85, 1.5, 14.25], [1.9, 0.8, 0.2], "Switch"),
                                  hidden(visual("Open", [-2.85, 2.1, 14.2], [0.3, 0.3, 0.3], "Flag"))]}
    # The first enemy shows a new move at every second press of the button.
    return stage("Level34", [with_components(enemy("First", -1.0, 7.5, animation="Idle"), {"type": "SetRandomEnemyAnimation"}),
                             enemy("Second", 0.8, 9.0, animation="Cheer"),
                             enemy("Third", 1.2, 12.0, y=1.2, animation="Wave")],
                 scenery=[counter, hanging, frozen, trap, button, keypad, platform("Perch", 1.2, 12.0, 1.2, 1.6, 1.6)])


def carousel_level():
    # Riders go round on a carousel; a saucer hovers over it and a clock ticks on the back wall.
    disc = body("Disc", [0, 0.15, 11.5], [5.0, 0.15, 5.0], "Carousel", primitive="Cylinder")
    ride = {"name": "Ride", "components": [{"type": "Carousel", "carousel": "Ride/Disc", "speed": 0.4}],
            "children": [disc]}
    saucer = {"name": "Saucer", "position": [2.6, 3.2, 15.0],
              "components": [{"type": "UFO", "lowerBody": "Saucer/Lower", "rotateSpeed": 2.0}],
              "children": [visual("Dome", [0, 0.25, 0], [0.8, 0.5, 0.8], "Flag", primitive="Sphere"),
                           visual("Lower", [0, 0, 0], [2.4, 0.16, 2.4], "Saucer", primitive="Cylinder",
                                  children=[visual("Light", [0.4, -1.0, 0], [0.12, 1.0, 0.12], "Halo",
                                                   primitive="Sphere")])]}
    clock = {"name": "Clock", "position": [-3.0, 2.2, 17.0],
             "components": [{"type": "ClockHandSpinner", "longHand": "Clock/Hand", "rotation": [0, 0, -360],
                             "duration": 6.0, "ease": "Linear"}],
             "children": [visual("Face", [0, 0, 0.1], [1.8, 0.1, 1.8], "ClockFace", primitive="Cylinder",
                                 rotation=[90, 0, 0]),
                          {"name": "Hand", "children": [visual("Needle", [0, 0.4, 0], [0.08, 0.8, 0.04], "ClockHand")]}]}
    hopper = with_components(enemy("Hopper", -2.4, 8.0, animation="Idle", turn=20),
                             {"type": "HoleGroundJumpingEnemy", "jumpInterval": 2.5, "jumpPower": 4})
    # A crane game in front of the carousel lifts whoever stands under it and sets them down aside.
    crane = {"name": "Crane", "position": [2.4, 0, 8.5],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.2, 2.0, 1.2], "center": [0, 1.0, 0]},
                            {"type": "CraneBehavior", "arm": "Crane/Arm", "armDownAmount": 1.2, "armDownDuration": 0.8,
                             "pinches": ["Crane/Arm/LeftPinch", "Crane/Arm/RightPinch"], "pinchDuration": 0.3,
                             "armUpDuration": 0.8, "armHorizontalMoveAmount": 1.0, "armHorizontalMoveDuration": 0.8,
                             "isMoveRight": False, "isLoop": True, "setTargetTransform": "Crane/Arm/Hook"}],
             "children": [visual("Rail", [0, 3.9, 0], [3.0, 0.15, 0.3], "Saucer"),
                          {"name": "Arm", "position": [0, 3.6, 0],
                           "children": [visual("Head", [0, 0.1, 0], [0.5, 0.3, 0.5], "Switch"),
                                        {"name": "Hook", "position": [0, -1.9, 0]},
                                        {"name": "LeftPinch", "position": [-0.25, -0.1, 0], "rotation": [0, 0, 45],
                                         "children": [visual("Claw", [0, -0.3, 0], [0.06, 0.6, 0.06], "ClockHand")]},
                                        {"name": "RightPinch", "position": [0.25, -0.1, 0], "rotation": [0, 180, 45],
                                         "children": [visual("Claw", [0, -0.3, 0], [0.06, 0.6, 0.06], "ClockHand")]}]}]}
    return stage("Level35", [enemy("Rider1", -1.2, 11.5, y=0.3, animation="Cheer"),
                             enemy("Rider2", 1.3, 12.2, y=0.3, animation="Dance"),
                             hopper, enemy("Prize", 2.4, 8.5, animation="Idle", turn=-10)],
                 scenery=[ride, saucer, clock, crane])


def orbit_level():
    # An enemy runs rings round the player's spot, a halo over its head and a lamp turning to it.
    rider = enemy("Runner", 0, 2.0, animation="Walk")
    orbit = {"name": "Orbit", "components": [{"type": "OrbitingEnemy", "enemy": "Enemies/Runner", "timeOffset": 1.5,
                                              "ignoreA": ["Enemies/Runner"], "ignoreB": ["Post"]}]}
    halo = visual("Halo", [0, 2.3, 2.0], [0.5, 0.05, 0.5], "Halo", primitive="Cylinder",
                  components=[{"type": "CameraFollow", "target": "Enemies/Runner"}])
    lamp = {"name": "Lamp", "position": [0, 3.0, 9.0], "components": [{"type": "CameraLookAt", "target": "Enemies/Runner"}],
            "children": [visual("Shade", [0, 0, 0.3], [0.4, 0.8, 0.4], "Saucer", primitive="Cylinder",
                                rotation=[90, 0, 0])]}
    post = box("Post", [0, 1.5, 9.0], [0.25, 3.0, 0.25], "Switch")
    # The two guards square up: sparks fly, they step in and sway at each other.
    def spark(name, x):
        return {"name": name, "position": [x, 1.2, 8.0],
                "components": [{"type": "ParticleSystem", "duration": 0.3, "startLifetime": [0.2, 0.4], "startSpeed": [2, 5],
                                "startSize": [0.06, 0.14], "startColor": "#FFF3B0", "simulationSpace": "World",
                                "maxParticles": 30, "rateOverTime": 0, "bursts": [{"time": 0, "count": 16}],
                                "shape": "Sphere", "shapeRadius": 0.1, "playOnAwake": False,
                                "material": "Effects/Materials/Spark"}]}
    def fighter(name, x, z, animation, turn, sway):
        return with_components(enemy(name, x, z, animation=animation, turn=turn),
                               {"type": "SimpleRotate", "isUseDefaultValue": True, "targetVector": [0, sway, 0],
                                "behaveDuration": 0.6, "loopAmount": -1, "_loopType": "Yoyo"},
                               {"type": "SimpleMove", "isUseDefaultValue": True, "targetVector": [0, 0, 0.3],
                                "behaveDuration": 0.5, "loopAmount": -1, "_loopType": "Yoyo"})
    fight = {"name": "Fight", "components": [{"type": "Fight", "particles": ["Fight/Spark0", "Fight/Spark1"],
                                              "particleSetInterval": 0.4, "particleUnsetDuration": 0.3,
                                              "simpleShake": "Post", "rightEnemy": "Enemies/Guard2", "leftEnemy": "Enemies/Guard1",
                                              "rightEnemyPos": "Fight/RightSpot", "leftEnemyPos": "Fight/LeftSpot",
                                              "moveEnemiesIntoCameraDuration": 0.6, "delayEnemiesIntoCameraDuration": 0.2}],
             "children": [spark("Spark0", -0.6), spark("Spark1", 0.6), {"name": "LeftSpot", "position": [-1.2, 0, 8.0]},
                          {"name": "RightSpot", "position": [1.2, 0, 8.0]}]}
    post["components"].append({"type": "SimpleShake", "isUseDefaultValue": True, "targetVector": [0.1, 0, 0.1],
                               "behaveDuration": 0.3})
    return stage("Level36", [rider, fighter("Guard1", -2.0, 7.5, "Idle", 20, 25),
                             fighter("Guard2", 2.2, 8.5, "Cheer", -20, -25)],
                 scenery=[orbit, halo, lamp, post, fight])


def conveyor_level():
    # Two belts: a low one carries crates to the right, a raised one brings its rider to the left.
    low = box("LowBelt", [0, 0.2, 8.5], [6.0, 0.4, 1.4], "Belt")
    low["components"].append({"type": "Conveyor", "direction": 3, "TargetDriveSpeed": 1.5, "forcePower": 30})
    high = box("HighBelt", [0, 1.4, 13.0], [6.0, 0.4, 1.6], "Belt")
    high["components"].append({"type": "Conveyor", "direction": 2, "TargetDriveSpeed": 0.6, "forcePower": 20})
    # At the front left an egg factory stamps and pushes an egg and its packer along.
    factory = {"name": "EggFactory", "position": [-3.4, 0, 7.0],
               "components": [{"type": "Factory", "pusher": "EggFactory/Pusher", "distance": 0.5, "down": 0.2, "wait1": 0.2,
                               "up": 0.6, "wait2": 0.2, "ease": "OutQuad", "egg": "Egg", "enemy": "Enemies/Packer",
                               "spawnPos": "EggFactory/Spawn", "pusherPos": "EggFactory/Press", "endPos": "EggFactory/End",
                               "sound": "EggFactory"},
                              sound("Impact")],
               "children": [visual("Pusher", [0, 1.6, 0.8], [1.0, 0.4, 1.0], "Switch"),
                            {"name": "Spawn", "position": [0, 0.3, 0.8]}, {"name": "Press", "position": [0.9, 0, 0.8]},
                            {"name": "End", "position": [0.9, 0, 1.6]},
                            visual("Frame", [0, 2.0, 0.8], [1.3, 0.2, 1.3], "Saucer")]}
    egg = body("Egg", [-3.4, 0.3, 7.8], [0.4, 0.5, 0.4], "ClockFace", primitive="Sphere")
    return stage("Level37", [enemy("Rider", 1.5, 13.0, y=1.6, animation="Idle"),
                             enemy("Catcher", 3.6, 9.5, animation="Wave", turn=-30),
                             enemy("Bystander", -2.6, 10.5, animation="Dance", turn=20),
                             kinematic(enemy("Packer", -2.5, 7.8, animation="Idle"))],
                 scenery=[low, high, platform("HighLegs", 0, 13.0, 1.2, 5.6, 1.2), factory, egg],
                 props=[prop("Crate", -2.2, 8.5, 0.8), prop("Barrel", -0.6, 8.5, 0.85)])


def pendulum_level():
    # A chain swings from a gantry with an enemy on its end; two ghost crates pass through each other.
    anchor = [0, 4.4, 13.0]
    sections = []
    children = []
    for i in range(3):
        hinge = visual("Hinge%d" % i, anchor, [0.22, 0.22, 0.22], "Chain", primitive="Sphere")
        joint = {"name": "Joint%d" % i, "position": anchor,
                 "children": [visual("Rod", [0, 0, 0], [0.3, 0.3, 1.0], "Chain")]}
        children += [hinge, joint]
        section = {"hinge": "Chain/Hinge%d" % i, "joint": "Chain/Joint%d" % i, "jointRenderer": "Chain/Joint%d/Rod" % i}
        if i == 2:
            section.update({"enemy": "Enemies/Swinger", "enemyPosition": [0, -1.6, 0]})
        sections.append(section)
    chain = {"name": "Chain", "components": [{"type": "Pendulum", "gravity": [0, -9.81], "sections": sections,
                                              "length": 0.55, "anchor": "Gantry/Top", "startAngleOffset": -20,
                                              "startIndex": 2, "sharedMaterial": material("Chain"),
                                              "matColor": "#B0B6C2"}],
             "children": children}
    gantry = {"name": "Gantry", "children": [box("Top", anchor, [3.0, 0.3, 0.3], "Switch"),
                                              box("LeftLeg", [-1.5, 2.2, 13.0], [0.3, 4.4, 0.3], "Switch"),
                                              box("RightLeg", [1.5, 2.2, 13.0], [0.3, 4.4, 0.3], "Switch")]}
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


def trigger(name, position, size, components=(), children=()):
    node = {"name": name, "position": position,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + list(components)}
    if children:
        node["children"] = list(children)
    return node


def sound(clip, loop=False, play=False):
    return {"type": "AudioSource", "clip": "Sounds/" + clip, "loop": loop, "playOnAwake": play}


def portal_level():
    # What is thrown through the left gate comes out of the right one; a bell sends the train away.
    gate_in = trigger("PortalIn", [-2.6, 1.2, 10.0], [1.4, 2.2, 0.6], [{"type": "PortalA", "exitPortal": "PortalOut"}],
                      [visual("Frame", [0, 0, 0], [1.5, 2.3, 0.1], "Flag")])
    gate_out = {"name": "PortalOut", "position": [2.6, 1.4, 14.0], "rotation": [0, -120, 0],
                "components": [{"type": "PortalB"}], "children": [visual("Frame", [0, 0, 0], [1.5, 2.3, 0.1], "Gong")]}
    enemy_gate = trigger("EnemyGate", [0, 1.0, 17.5], [2.0, 2.0, 1.0],
                         [{"type": "EnemyPortal", "enemyRigidbody": "Enemies/Lucky", "exitPortal": "GateExit"}],
                         [visual("Mark", [0, -0.98, 0], [2.0, 0.04, 1.0], "Trap")])
    gate_exit = {"name": "GateExit", "position": [-3.0, 0.2, 6.5]}
    bell = box("Bell", [3.0, 0.7, 8.5], [0.8, 1.4, 0.8], "Gong")
    bell["components"].append({"type": "TriggerTrain", "train": "Train", "speed": 12})
    train = {"name": "Train", "position": [-6.0, 0.7, 20.0],
             "children": [visual("Engine", [0, 0, 0], [2.4, 1.2, 1.2], "Trap"),
                          visual("Car1", [-2.6, -0.1, 0], [2.4, 1.0, 1.2], "Saucer")]}
    pool = trigger("Pool", [0, 0.3, 12.0], [2.2, 0.6, 2.2], [{"type": "Fountain", "particle": "Effects/HitEffect_A"}],
                   [visual("Water", [0, -0.28, 0], [2.2, 0.04, 2.2], "Flag")])
    table_clock = box("TableClock", [-3.0, 1.55, 14.0], [0.6, 0.6, 0.3], "ClockFace")
    table_clock["components"] += [sound("Click", loop=True, play=True), {"type": "Clock", "deadPower": 3}]
    # After every throw the view rides along with the hand for a moment, in slow motion.
    homing = {"name": "HomingCamera", "components": [{"type": "HomingCamera", "camera": "Player/VirtualCamera",
                                                      "offset": [0, 1.2, -2.6], "timeScale": 0.4, "homingRialTime": 1.2}]}
    return stage("Level39", [enemy("Lucky", -1.2, 8.5, animation="Wave"),
                             enemy("Guard", 1.4, 10.5, animation="Idle", turn=-15),
                             enemy("Far", -0.8, 15.0, animation="Cheer")],
                 scenery=[gate_in, gate_out, enemy_gate, gate_exit, bell, train, pool, table_clock, homing,
                          platform("ClockStand", -3.0, 14.0, 1.25, 1.0, 1.0)])


def board_level():
    # A gift box full of balls, a crate that drops when the hand reaches it, a noughts-and-crosses
    # board that, once hit, sounds the buzzer, pitches a ball and lowers a load from the pulley.
    balls = []
    for i, x in enumerate([-2.6, -2.2, -1.8]):
        b = prop("Ball", x, 9.0, 1.6)
        b["name"] = "GiftBall%d" % i
        balls.append(b)
    gift = box("GiftBox", [-2.2, 0.5, 9.0], [1.2, 1.0, 1.2], "ButtonTop")
    gift["components"].append({"type": "BalloonBehavior", "enemies": ["GiftBall0", "GiftBall1", "GiftBall2"],
                               "power": [0, 3, -1]})
    shelf_crate = body("ShelfCrate", [2.6, 2.2, 11.5], [0.8, 0.8, 0.8], "Switch", components=[{"type": "UnkinematicTrigger"}])
    shelf_crate["children"] = [trigger("Reach", [0, 0, 0], [2.2, 2.2, 2.2])]
    board = {"name": "Board", "position": [0, 2.2, 16.5],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.0, 2.0, 1.2]},
                            {"type": "TicTacToe", "circleObj": "Board/Circle", "lineObj": "Board/Line",
                             "win": [call("Buzzer", "Buzzer.OnBuzzer"), call("Pitcher", "Pitcher.OnAction"),
                                     call("Pulley", "PulleyController.OnGimmick")]}],
             "children": [visual("Face", [0, 0, 0.3], [2.0, 2.0, 0.05], "ClockFace"),
                          hidden(visual("Circle", [-0.6, 0.6, 0.25], [0.5, 0.05, 0.5], "Flag", primitive="Cylinder",
                                 rotation=[90, 0, 0])),
                          hidden(visual("Line", [0, 0, 0.22], [2.2, 0.1, 0.05], "Trap", rotation=[0, 0, 45]))]}
    buzzer = box("Buzzer", [-1.6, 2.6, 17.0], [0.5, 0.5, 0.2], "Switch")
    buzzer["components"] += [sound("Click"), {"type": "Buzzer", "buzzerOn": material("ButtonTop"),
                                              "buzzerSound": "Buzzer", "volume": 0.8}]
    pitcher = {"name": "Pitcher", "position": [2.0, 1.6, 17.0],
               "components": [{"type": "Pitcher", "ball": "Prefabs/Props/Ball", "releasePoint": [0, 0, -0.6],
                               "minPower": [-1, 1, -10], "maxPower": [1, 3, -7]}],
               "children": [visual("Arm", [0, -0.8, 0], [0.4, 1.6, 0.4], "Saucer")]}
    pulley = {"name": "Pulley", "position": [3.2, 3.6, 15.0],
              "components": [{"type": "PulleyController", "rotationAnchor": "Pulley/Wheel", "deltaRotationSpeed": 2,
                              "rigidbody": "Load", "fakePhysicalCollider": "LoadFloor"}],
              "children": [{"name": "Wheel", "children": [visual("Rim", [0, 0, 0], [0.9, 0.1, 0.9], "Saucer",
                                                                 primitive="Cylinder", rotation=[90, 0, 0]),
                                                          visual("Spoke", [0, 0, -0.06], [0.9, 0.1, 0.05], "ClockHand")]}]}
    load = body("Load", [3.2, 2.4, 15.0], [0.7, 0.7, 0.7], "Bench")
    floor = box("LoadFloor", [3.2, 0.05, 15.0], [1.6, 0.1, 1.6], "Gong")
    floor["active"] = False
    furnace = trigger("Furnace", [2.8, 0.6, 8.0], [1.2, 1.2, 1.6], [{"type": "FireTrigger1"}],
                      [visual("Grate", [0, -0.58, 0], [1.2, 0.04, 1.6], "Trap")])
    belt = box("FeedBelt", [0.8, 0.1, 8.0], [3.0, 0.2, 1.4], "Belt")
    belt["components"].append({"type": "Conveyor", "direction": 3, "TargetDriveSpeed": 0.5, "forcePower": 10})
    barrel = {"template": "Prefabs/Gimmicks/ExplosiveBarrel", "name": "Barrel", "position": [-0.2, 0.25, 8.0]}
    return stage("Level40", [enemy("Near", -0.6, 10.5, animation="Idle"),
                             enemy("Mid", 1.2, 13.0, animation="Dance", turn=-10),
                             enemy("Back", -1.4, 15.5, animation="Wave", turn=10)],
                 scenery=[gift, shelf_crate, platform("Shelf", 2.6, 11.5, 1.8, 1.0, 1.0), board, buzzer, pitcher,
                          pulley, load, floor, furnace, belt],
                 props=balls + [barrel])


def loops_level():
    # A hoop turns, a wrecking block swings through a pane of glass, a big head chatters, a mole
    # pops up from its holes, a frog and a chick hop, and a car drives down the left lane.
    hoop = {"name": "Hoop", "position": [0, 3.0, 17.0], "components": [{"type": "Ring", "rotation": [0, 0, 360],
                                                                     "duration": 3, "delay": 0.5}],
            "children": [visual("Rim%d" % i, [0.0, 0.0, 0.0], [0.15, 1.6, 0.15], "Gong", rotation=[0, 0, 45 * i])
                         for i in range(4)]}
    wrecker = body("Wrecker", [1.2, 0.5, 10.5], [0.8, 0.8, 0.8], "Blade",
                   components=[{"type": "Doge", "move": [2.2, 0, 0], "duration": 1.2, "ease": "InOutSine",
                                "startDelay": 0.5, "delay1": 0.3, "delay2": 0.3}])
    wrecker["tag"] = "Player"
    rider = body("Rider", [1.2, 1.1, 10.5], [0.4, 0.4, 0.4], "Halo",
                 components=[{"type": "Sit", "seat": "Wrecker", "offset": [0, 0.6, 0], "angleOffset": [0, 45, 0]}])
    glass = {"name": "Glass", "position": [3.7, 0.8, 10.5], "scale": [0.1, 1.6, 1.4],
             "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": "Box"},
                            {"type": "MeshRenderer", "materials": [material("Flag")]}, {"type": "Break"}]}
    head = {"name": "BigHead", "position": [-3.0, 2.2, 16.0],
            "components": [{"type": "BigHead", "mouthUpBone": "BigHead/Up", "mouthDownBone": "BigHead/Down",
                            "mouthUpTargetAngle": [-25, 0, 0], "mouthDownTargetAngle": [25, 0, 0],
                            "animationDuration": 0.4}],
            "children": [visual("Skull", [0, 0.4, 0], [1.2, 0.8, 1.0], "Carousel"),
                         {"name": "Up", "position": [0, 0, 0.5], "children": [visual("Lip", [0, 0, -0.5], [1.2, 0.15, 1.0], "Trap")]},
                         {"name": "Down", "position": [0, -0.1, 0.5], "children": [visual("Jaw", [0, -0.1, -0.5], [1.2, 0.3, 1.0], "Carousel")]}]}
    holes = [{"name": "Hole%d" % i, "position": [x, -0.9, 11.5], "children": [visual("Pit", [0, 0.91, 1.5], [0.7, 0.02, 0.7], "Belt", primitive="Cylinder")]}
             for i, x in enumerate([-2.8, -1.6])]
    mole = body("Mole", [-2.8, -0.9, 13.0], [0.5, 0.7, 0.5], "Bench", primitive="Capsule",
                components=[{"type": "mogura", "hideObjects": ["Hole0", "Hole1"], "moveDistance": 1.1, "moveTime": 0.6,
                             "easeType": "OutQuad"}])
    frog = prop("Ball", 2.6, 14.0, 0.35)
    frog["name"] = "Frog"
    frog = with_components(frog, {"type": "DogezaFrog", "jumpInterval": 1.8, "jumpPower": [0, 2.5, 0], "rotatePower": [0, 0.5, 0]})
    chick = prop("Ball", -0.8, 7.0, 0.35)
    chick["name"] = "Chick"
    chick = with_components(chick, {"type": "JumpChick", "jumpForce": 3})
    sign = visual("Sign", [1.8, 1.4, 14.5], [0.8, 0.5, 0.05], "ClockFace",
                  components=[{"type": "GoodByeDeathPerson", "enemy": "Enemies/Signed"}])
    road = platform("Road", -3.6, 6.0, 0.8, 1.4, 26.0)
    bomb = {"template": "Prefabs/Gimmicks/ExplosiveBarrel", "name": "CarBomb", "position": [-5.2, 0, 10.0]}
    bomb = with_components(bomb, {"type": "Gimic", "onGimic": [call("CarBomb", "Explosive.Explosion")]})
    car = body("Car", [-3.6, 1.1, 17.0], [1.0, 0.5, 1.6], "Trap", kinematic=False, constraints=112,
               components=[{"type": "Car", "speed": 3, "enemy": "Enemies/Driver", "offset": [0, 0.3, 0], "bomb": "CarBomb"}])
    car["rotation"] = [0, 180, 0]
    # A chick runs from wherever the player aims at an enemy.
    runner = body("Runner", [-1.8, 0.3, 8.0], [0.35, 0.3, 0.35], "Halo", primitive="Capsule", kinematic=False,
                  constraints=112, components=[{"type": "Chase", "speed": 0.4}])
    return stage("Level41", [enemy("Signed", 1.0, 13.0, animation="Idle"),
                             kinematic(enemy("Driver", -3.6, 17.0, y=1.4, animation="Cheer")),
                             enemy("Hopper", 0.2, 9.0, animation="Dance")],
                 scenery=[hoop, wrecker, rider, glass, head, mole, sign, road, car, runner] + holes, props=[frog, chick, bomb])


def ring_template(i, mat):
    return {"name": "Ring%d" % i,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 0.2, 1.0]}, {"type": "RingChild"}],
            "children": [visual("Band", [0, 0, 0], [1.0, 0.06, 1.0], mat, primitive="Cylinder"),
                         visual("Notch", [0.45, 0.05, 0], [0.12, 0.08, 0.12], "ClockHand")]}


RING_TEMPLATES = {"Prefabs/DeviceRings/Ring%d" % i: ring_template(i, m) for i, m in enumerate(["Gong", "Flag", "Trap"])}


def arrangement_level():
    # Three enemies hang on a wheel round a spinning barrel; a row of crates, a stack of rings,
    # a flickering lamp and a statue that watches the last enemy.
    bomb = body("Hub", [0, 2.4, 14.0], [0.6, 0.6, 0.6], "Trap", primitive="Sphere", kinematic=False, useGravity=False)
    wheel = {"name": "Wheel", "components": [{"type": "Circle", "enemyNum": 3, "enemys": ["Enemies/Wheel1", "Enemies/Wheel2", "Enemies/Wheel3"],
                                             "bomb": "Hub", "radius": 1.5, "angleOffset": 90, "offset": 0.3}]}
    factory = {"name": "CrateRow", "position": [0, 0.4, 18.0],
               "components": [{"type": "PrefabFactory", "prefab": "Prefabs/Props/Crate", "number": 4, "initPos": [-2.4, 0, 0],
                               "interval": 1.6, "initQuaternion": [0, 20, 0], "scale": [1, 1, 1]}]}
    rings = {"name": "RingStack", "position": [3.2, 3.8, 15.0],
             "components": [{"type": "Rings", "rings": list(RING_TEMPLATES), "ringNumber": 4}]}
    lamp = {"name": "Lamp", "rotation": [60, 20, 0], "components": [{"type": "Light", "intensity": 0.25, "shadows": "None"},
                                                                     {"type": "OscillateLightBrightness", "lower": 0.1, "upper": 0.35}]}
    statue = {"name": "Statue", "position": [-3.0, 0, 16.0],
              "children": [box("Plinth", [0, 0.6, 0], [0.8, 1.2, 0.8], "Switch"),
                           {"name": "Head", "position": [0, 1.6, 0],
                            "children": [visual("Face", [0, 0, 0], [0.6, 0.6, 0.6], "ClockFace"),
                                         visual("Nose", [0, 0, 0.35], [0.12, 0.12, 0.2], "Trap")]}],
              "components": [{"type": "HeadLookAt", "head": "Statue/Head", "lookPoint": "Enemies/Walker"}]}
    bleed = {"name": "Bleed", "position": [1.8, 0.6, 9.0],
             "components": [{"type": "ParticleSystem", "duration": 0.6, "startLifetime": [0.3, 0.6], "startSpeed": [1, 3],
                             "startSize": [0.06, 0.12], "startColor": "#B0121B", "gravityModifier": 1, "simulationSpace": "World",
                             "maxParticles": 30, "rateOverTime": 0, "bursts": [{"time": 0, "count": 20}], "shape": "Sphere",
                             "shapeRadius": 0.1, "playOnAwake": False, "material": "Effects/Materials/Spark"},
                            {"type": "blood", "enemy": "Enemies/Walker", "particle": "Bleed"}]}
    mood = {"name": "Mood", "components": [{"type": "KillCountEvent", "enemies": ["Enemies/Walker"], "eventKillCount": 1,
                                            "onKillEvent": [call("Enemies/Wheel1", "PlayAnimatorState.Play"),
                                                            {"target": "Enemies/Wheel2", "method": "DemoAnimationSelector.SwitchAnimation",
                                                             "argument": 1}]}]}
    wheel_enemies = [kinematic(with_components(enemy("Wheel%d" % (i + 1), 0, 14.0, y=2.4, animation=a),
                                               {"type": "AnimatorSpeedSetter", "minSpeed": 0.7, "maxSpeed": 1.3}))
                     for i, a in enumerate(["Cheer", "Dance", "Wave"])]
    with_components(wheel_enemies[0], {"type": "PlayAnimatorState", "animator": "Enemies/Wheel1", "stateName": "Default",
                                       "delay": 0.3})
    with_components(wheel_enemies[1], {"type": "DemoAnimationSelector"})
    # One ring lies on the ground as a landing mark.
    mark = {"template": "Prefabs/DeviceRings/Ring1", "name": "LandingRing", "position": [-1.2, 0.05, 11.0], "scale": [1.6, 1, 1.6]}
    return stage("Level42", wheel_enemies + [enemy("Walker", 1.8, 9.0, animation="Walk", turn=-30)],
                 scenery=[bomb, wheel, factory, rings, mark, lamp, statue, bleed, mood])


def ice_and_window_level():
    # Two enemies frozen in a block that breaks when either dies; a pre-broken window bursts when
    # the hand goes through it; a cannon enemy flies when the hand lights its fuse; a crate keeps
    # coming back after the hand knocks it.
    ice = {"name": "Ice", "position": [-1.6, 0, 12.0],
           "components": [{"type": "IceController", "collisionEventHandlersBroadcast": "Ice/Volume",
                           "relationEnemies": ["Enemies/Frozen1", "Enemies/Frozen2"], "exploderTarget": "Ice/Block",
                           "breakSE": "Ice"},
                          sound("Break")],
           "children": [visual("Block", [0, 1.0, 0], [2.4, 2.0, 1.4], "Flag"),
                        trigger("Volume", [0, 1.0, 0], [2.4, 2.0, 1.4], [{"type": "CollisionEventHandlersBroadcast"}])]}
    pieces = []
    for i in range(6):
        x, y = -0.6 + 0.6 * (i % 3), 0.5 + 0.6 * (i // 3)
        pieces.append(body("Piece%d" % i, [x, y, 0], [0.58, 0.58, 0.08], "Flag", kinematic=False))
    window = {"name": "Window", "position": [1.8, 1.0, 15.0],
              "components": [{"type": "WindowWallController", "fracturesRootObjects": ["Window/Pieces"],
                              "defaultVisibleObjects": ["Window/Pane"], "handEventHandlersBroadcast": "Window/Sensor",
                              "fakeImpulsePower": 2, "fakeImpulseRadius": 3, "fakeImpulseUpwardsModifier": 1,
                              "fakeManuallyImpulsePower": 1.5}],
              "children": [visual("Pane", [0, 0.8, 0], [1.8, 1.2, 0.08], "Flag"),
                           {"name": "Pieces", "position": [0, 0, 0], "children": pieces},
                           trigger("Sensor", [0, 0.8, 0], [1.8, 1.2, 0.6], [{"type": "CollisionEventHandlersBroadcast"},
                                                                             {"type": "HandEventHandlersBroadcast"}])]}
    cannon = {"name": "Cannon", "position": [2.8, 0, 9.0],
              "components": [{"type": "CannonHuman", "enemy": "Enemies/Cannonball", "forward": "Cannon/Muzzle",
                              "explosion": "Cannon/Blast", "force": 2}],
              "children": [trigger("Fuse", [0, 1.0, 0], [1.4, 2.0, 1.4]),
                           {"name": "Muzzle", "rotation": [-50, 0, 0]},
                           hidden(visual("Blast", [0, 0.4, 0], [1.2, 0.3, 1.2], "Trap", primitive="Sphere")),
                           visual("Barrel", [0, 0.3, 0], [1.0, 0.6, 1.0], "Switch", primitive="Cylinder")]}
    cannon["components"].insert(0, {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 2.0, 1.4], "center": [0, 1.0, 0]})
    cannon["children"].pop(0)
    spare = prop("Crate", -3.2, 7.5, 0.4)
    spare["name"] = "SpareCrate"
    spare["active"] = False
    respawn = {"name": "CrateSpring", "components": [{"type": "RespawnOnHandTouch", "original": "SpareCrate"}]}
    return stage("Level43", [enemy("Frozen1", -2.1, 12.0, animation="Idle"),
                             enemy("Frozen2", -1.1, 12.2, animation="Cheer"),
                             enemy("Cannonball", 2.8, 9.0, y=0.6, animation="Wave", turn=-20),
                             enemy("Watcher", 0.6, 16.5, animation="Dance")],
                 scenery=[ice, window, cannon, respawn], props=[spare])


def show_level():
    # A stage show: a curtain of slats opens, a score counts up on a sign with every kill, shadow
    # clones fly in, a symbol chatters over a performer, a swing rocks while its rider lives, and
    # each throw plays out in slow motion.
    slats = [visual("Slat%d" % i, [-2.5 + 0.72 * i, 1.6, 17.5], [0.7, 3.2, 0.1], "Carousel") for i in range(8)]
    curtain = {"name": "Curtain", "components": [{"type": "CartainBehavior", "parts": ["Curtain/Slat%d" % i for i in range(8)],
                                                 "rotateDuration": 0.5, "delayAddAmount": 0.12, "isSetOnStart": True}],
               "children": slats}
    score_ui = {"name": "ScoreUi",
                "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1080, 1920], "sortingOrder": 1}],
                "children": [{"name": "Score",
                              "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                              "pivot": [0.5, 1], "anchoredPosition": [0, -360], "sizeDelta": [400, 160]},
                                             {"type": "Text", "text": "20", "fontSize": 110, "alignment": "MiddleCenter",
                                              "color": "#FFE36E", "raycastTarget": False}]}]}
    sign = visual("Sign", [0, 3.6, 17.0], [1.2, 0.6, 0.1], "Gong",
                  components=[{"type": "TextAndScaleTweener", "LvText": "ScoreUi/Score", "number": 20, "duration": 0.6,
                               "scaleTarget": "Sign"},
                              {"type": "SimpleShake", "isUseDefaultValue": True, "targetVector": [0.2, 0.2, 0],
                               "behaveDuration": 0.5}])
    shaker = {"name": "Encore", "components": [{"type": "PlayAnimation", "animator": "Enemies/Performer", "delayDuration": 0.3,
                                                "simpleShake": "Sign"}]}
    counter = {"name": "Applause",
               "components": [{"type": "KillCountEvent", "enemies": ["Enemies/Performer", "Enemies/Swinger", "Enemies/Dancer"],
                               "eventKillCount": 1,
                               "onKillEvent": [{"target": "Sign", "method": "TextAndScaleTweener.AddNumber", "argument": 10},
                                               {"target": "Sign", "method": "TextAndScaleTweener.AddScale", "argument": 1.3},
                                               call("Encore", "PlayAnimation.DelayAndPlay"),
                                               call("Curtain", "CartainBehavior.SetCurtain")]}]}
    clones = [visual("Clone%d" % i, [0, 0.9, 14.0], [0.4, 1.8, 0.4], "Saucer", primitive="Capsule") for i in range(5)]
    jutsu = {"name": "Jutsu", "components": [{"type": "ShadowCloneJutsu", "clones": ["Jutsu/Clone%d" % i for i in range(5)],
                                             "cloneIntervalTime": 0.4, "cloneOrigin": "Enemies/Dancer", "fixAmount": [0, 0.9, 0],
                                             "repeat": 1, "radius": 1.2, "tornadoAmount": 0.25}],
             "children": clones}
    symbol = visual("Symbol", [-2.0, 2.6, 11.0], [0.4, 0.4, 0.05], "Trap",
                    components=[{"type": "SymbolOnMouthController", "scaleAnimationDuration": 0.6, "rotationAnimationDuration": 0.8,
                                 "scaleAnimationTargetScale": 1.5, "rotationAnimationAngle": 25,
                                 "scaleAnimationCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1},
                                                                  {"time": 1, "value": 0}]},
                                 "rotationAnimationCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 1},
                                                                     {"time": 1, "value": 1, "inTangent": 1}]}}])
    swing = {"name": "Swing", "position": [2.2, 3.4, 12.0],
             "components": [{"type": "SwingWhileAlive", "enemy": "Enemies/Swinger", "from": [0, 0, -25], "to": [0, 0, 25]}],
             "children": [visual("Rope", [0, -1.2, 0], [0.05, 2.4, 0.05], "ClockHand"),
                          visual("Seat", [0, -2.4, 0], [0.8, 0.08, 0.4], "Bench")]}
    director = {"name": "Director", "components": [{"type": "SlowTime"},
                                                   {"type": "GiveUpAnimation", "animator": "Enemies/Dancer", "delayDuration": 0.4}]}
    # The dancer's head is worn by a spinning mask.
    mask = {"name": "Mask", "position": [0, 1.55, 14.0], "components": [{"type": "Ring", "rotation": [0, 360, 0], "duration": 2.0},
                                                                         {"type": "HeadFollower", "humanoidAnimator": "Enemies/Dancer",
                                                                          "headTarget": "Mask"}]}
    dancer = with_override(enemy("Dancer", 0, 14.0, animation="Cheer"), "Animator", {"humanoid": True})
    # The performer's vanishing act: its body dissolves while its head glances around.
    performer = with_override(enemy("Performer", -2.0, 11.0, animation="Dance"), "Enemy",
                              {"bodyMaterial": material("Vanish"), "abTestMaterialChanger": None})
    performer = with_components(with_override(performer, "SkinnedRenderer", {"materials": [material("Vanish")]}),
                                {"type": "RandomAnimation", "animations": ["Dance", "Cheer", "Wave", "Idle"], "delay": 0.5})
    # Two search lights over the stage follow the aim and light the performers' bodies.
    def search_light(name, x, colour):
        beam = visual("Beam", [0, 0, 3.0], [0.35, 3.0, 0.35], "SpotBeam", primitive="Cylinder", rotation=[90, 0, 0])
        return {"name": name, "position": [x, 5.5, 7.0],
                "components": [{"type": "SearchLight", "spotLightConeEffectRenderer": name + "/Pivot/Scale/Beam",
                                "rotationAnchor": name + "/Pivot", "scaleAnchor": name + "/Pivot/Scale",
                                "spotBottomAnchor": name + "/Pivot/Bottom", "rotationSlerpRate": 0.08,
                                "minDistanceForAutoScale": 12.0, "coneCos": 0.95, "penumbraCos": 0.985,
                                "spotLightColor": colour, "spotLightIntensity": 1.6}],
                "children": [{"name": "Pivot", "rotation": [35, -x * 6, 0], "children": [{"name": "Scale", "children": [beam]},
                                                            {"name": "Bottom", "position": [0, 0, 6.0]}]}]}
    lights = [search_light("SpotLeft", -3.0, [1.0, 0.85, 0.4, 1]), search_light("SpotRight", 3.0, [0.4, 0.8, 1.0, 1])]
    lighting = {"name": "Lighting",
                "components": [{"type": "SearchLightVisualManager", "searchLights": ["SpotLeft", "SpotRight"],
                                "enemies": ["Enemies/Performer", "Enemies/Swinger", "Enemies/Dancer"],
                                "targetMeshRenderers": ["Curtain/Slat%d" % i for i in range(8)]}]}
    vanish = {"name": "VanishingAct", "components": [{"type": "RatioShaderController", "enemy": "Enemies/Performer"}]}
    return stage("Level44", [performer,
                             enemy("Swinger", 2.2, 12.0, animation="Idle", turn=-15),
                             dancer],
                 scenery=[curtain, sign, shaker, counter, jutsu, symbol, swing, director, mask, vanish, lighting] + lights, ui=score_ui)


def levels():
    return {"Level33": blade_level(), "Level34": switches_level(), "Level35": carousel_level(),
            "Level36": orbit_level(), "Level37": conveyor_level(), "Level38": pendulum_level(),
            "Level39": portal_level(), "Level40": board_level(), "Level41": loops_level(), "Level42": arrangement_level(),
            "Level43": ice_and_window_level(), "Level44": show_level()}


def main():
    write_lit_materials(MATERIALS, 0.2)
    write(os.path.join(ASSETS, "Levels", "Materials", "Vanish.mat.json"),
          json.dumps({"name": "Vanish", "shader": "Dissolve",
                      "colors": {"_BaseColor": "#F2C9A0", "_EdgeColor": [0.3, 0.9, 1.0, 1]},
                      "floats": {"_Smoothness": 0.3, "_Ratio": 1}}) + "\n")
    write(os.path.join(ASSETS, "Levels", "Materials", "SpotBeam.mat.json"),
          json.dumps({"name": "SpotBeam", "shader": "SpotLightCone", "colors": {"_BaseColor": [1, 1, 1, 0.12]},
                      "floats": {"_Cull": 0}}) + "\n")
    for path, ring in RING_TEMPLATES.items():
        write(os.path.join(ASSETS, path + ".json"), json.dumps(ring, indent=1) + "\n")
    write_levels(levels())


if __name__ == "__main__":
    main()
