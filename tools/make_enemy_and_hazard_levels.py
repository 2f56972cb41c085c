#!/usr/bin/env python3
"""Writes the levels built around enemy behaviours, kill devices, the reaction chain and the force
props (assets/Levels/Level45.json to Level56.json) and their materials (assets/Levels/Materials).
The stage and the enemy, platform and prop helpers come from make_levels.py, which also lists these
levels in the standard table.

Level45 a lava strip and a crusher, Level46 enemies that react to each other's deaths, Level47 a
death counter that opens the yard, Level48 trampoline, spring pad and updraft, Level49 a conveyor
belt into the lava, Level50 launched and spinning props, Level51 an angry room with a captain whose
fall knocks everyone down, Level52 a trolley, a grinder and a balloon, Level53 props that react in a
chain, Level54 bumpers, a hover field, a bat and a puffing pipe, Level55 cars, a homing ball and an
attracting well, Level56 a respawning core, a black hole, a hen and a bird.
Run from anywhere: python3 tools/make_enemy_and_hazard_levels.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, material, platform, prop, stage, write_lit_materials, write_levels  # noqa: E402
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
    "HazardRedEye": "#FF1A1A",
    "HazardDark": "#1B1B2A",
    "HazardCookie": "#C98A4B",
    "HazardBalloon": "#F25C54",
    "HazardCar": "#2F80ED",
    "HazardSign": "#F2C94C",
    "HazardSignLit": "#27AE60",
}
FREEZE_ALL = 126
FREEZE_POSITION = 14
FREEZE_ROTATION = 112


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


HEAD = "Hips/Spine/Chest/Head/"


def angry_level():
    # Knock out the first and the rest turn angry (red eyes, the room goes dark); the captain's fall
    # knocks everyone down; a shield-bearer's body lets the first blow through; the scout steps
    # forward to dance when the lookout falls.
    def angry(name, x, z, y=0.0, animation="Idle"):
        path = "Enemies/" + name + "/" + HEAD
        return with_components(enemy(name, x, z, y=y, animation=animation), {
            "type": "AngerEnemy", "pupilList": [path + "LeftEye", path + "RightEye"],
            "redEyeMaterial": material("HazardRedEye"), "angryAnimationName": "Cheer", "headCostume": path})
    names = ["Angry1", "Angry2", "Captain"]
    lookout = with_components(enemy("Lookout", 0.0, 7.5, animation="Wave"), {
        "type": "Death", "onDeath": [call("Stage", "AngerStage.AngerAll"), call("Scout", "ReactionEnemy.Reaction"),
                                     call("Roach", "GokiEvent.Death")]})
    captain = with_components(angry("Captain", 0.4, 15.5, y=1.6, animation="Dance"),
                              {"type": "Charge", "enemyParent": "Enemies",
                               "onEndCharge": [call("Roach", "GokiEvent.Lost")]})
    shielded = with_components(enemy("Shielded", 2.4, 10.5, animation="Idle", turn=-20), {"type": "Shield"})
    scout = {"name": "Scout", "components": [{"type": "ReactionEnemy", "enemy": "Enemies/Runner", "duration": 0.8,
                                              "changePosition": True, "position": [-2.2, 0, 10.0],
                                              "lookAtPlayer": True, "changeAnimation": True, "animationName": "Dance"}]}
    stage_node = {"name": "Stage", "components": [{"type": "AngerStage", "darkRoom": "DarkRoom",
                                                   "enemyList": ["Enemies/" + n for n in names]}]}
    dark = visual("DarkRoom", [0, 3.0, 20.5], [14, 6, 0.2], "HazardDark")
    dark["active"] = False
    roach = {"name": "Roach", "position": [-3.5, 0.05, 8],
             "components": [{"type": "Animator"}, {"type": "GokiEvent"}],
             "children": [visual("Shell", [0, 0, 0], [0.25, 0.1, 0.4], "HazardDark", primitive="Sphere")]}
    glancer = with_components(enemy("Glancer", -3.2, 10.5, animation="Idle", turn=25),
                              {"type": "Chira", "head": "Enemies/Glancer/" + HEAD.rstrip("/")})
    # Dropped in from above: it starts walking when it touches the ground.
    dropper = with_components(enemy("Dropper", 3.2, 14, y=3.0, animation="Idle", turn=-20),
                              {"type": "Landing", "animationName": "Walk", "ground_name": "Ground", "delayAnimation": 0.3})
    last = with_components(enemy("Last", -0.8, 17.5, animation="Idle"),
                           {"type": "EnemyWipeoutAnimatorHandler", "enemy_parent": "Enemies", "fireCount": 2,
                            "animationName": "Dance", "delayAnimation": 0.2})
    return stage("Level51", [lookout, angry("Angry1", -1.6, 12, animation="Idle"), angry("Angry2", 1.4, 12.5),
                             captain, shielded, enemy("Runner", -2.8, 13.5, animation="Walk"), glancer, dropper, last],
                 scenery=[platform("CaptainBlock", 0.4, 15.5, 1.6, 1.6, 1.6), scout, stage_node, dark, roach])


def trolley_level():
    # The first knock-out sends a trolley along the back row; a grinder turns at the side, a balloon
    # holds a lookout up high, and every death bakes another cookie.
    trolley = {"name": "Trolley", "position": [-5.0, 0.5, 15.5],
               "components": [{"type": "Rigidbody", "isKinematic": True},
                              {"type": "BoxCollider", "size": [1.2, 1.0, 1.4]},
                              {"type": "Trolley", "moveTarget": "TrolleyEnd", "moveDuration": 2.5, "killPower": 30,
                               "moveCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}],
               "children": [visual("Cart", [0, 0, 0], [1.2, 1.0, 1.4], "HazardCar")]}
    grinder = body("Grinder", [3.0, 0.4, 10], [1.6, 0.8, 0.4], "HazardCrusher", {"type": "MeatGrinder", "rotateSpeed": 90},
                   mass=10, constraints=0)
    grinder["components"][0]["isKinematic"] = True
    balloon = body("Balloon", [-2.6, 3.6, 12], [0.9, 1.1, 0.9], "HazardBalloon",
                   {"type": "HotAirBalloon", "enemy": "Enemies/Passenger", "explosionEffect": "Balloon/Pop"},
                   mass=1, constraints=FREEZE_ALL, gravity=False, primitive="Sphere", collider="SphereCollider")
    balloon["children"] = [spark("Pop")]
    cookie = body("Cookie", [0, 0, 0], [1, 1, 1], "HazardCookie", mass=1, primitive="Cylinder",
                  collider="CapsuleCollider")
    cookie["active"] = False
    oven = {"name": "Oven", "position": [0, 2.5, 18], "children": [cookie],
            "components": [{"type": "CookieDuplicate", "cookie": "Oven/Cookie", "parent": "Oven",
                            "position": [0, 0, 0], "scale": [0.5, 0.15, 0.5], "deathCookie": True, "limit": 6}]}

    def baking(node, *more):
        return with_components(node, {"type": "Death", "onDeath": [call("Oven", "CookieDuplicate.Duplicate")] + list(more)})

    return stage("Level52", [baking(enemy("Front", -0.6, 7.5, animation="Idle"), call("Trolley", "Trolley.MoveTrolley"),
                                    call("Balloon", "HotAirBalloon.Explode")),
                             baking(enemy("Back1", -1.5, 15.5, animation="Dance")),
                             baking(enemy("Back2", 1.5, 15.5, animation="Cheer")),
                             baking(enemy("Passenger", -2.6, 12, y=2.2, animation="Wave")),
                             baking(enemy("Side", 2.0, 8.5, animation="Idle", turn=-20))],
                 scenery=[trolley, {"name": "TrolleyEnd", "position": [5.0, 0.5, 15.5]}, grinder, balloon,
                          platform("PassengerBlock", -2.6, 12, 2.2, 1.4, 1.4), oven])


def prop_chain_level():
    # A lid slides off a crate, then the crate bursts, a sign turns green and a dancer freezes.
    crate = box("Crate", [1.8, 0.5, 12], [1.0, 1.0, 1.0], "HazardGate")
    crate["components"].append({"type": "ReactionExplode", "duration": 0.3})
    lid = {"name": "Lid", "position": [1.8, 1.08, 12],
           "components": [{"type": "ReactionProp", "duration": 0.6, "enablePosition": True,
                           "targetPosition": [1.8, 1.08, 13.4], "enableRotation": True, "targetRotation": [0, 45, 0],
                           "enableScale": True, "targetScale": [0.8, 1, 0.8],
                           "cascades": ["Crate", "Sign", "Enemies/Dancer"]}],
           "children": [visual("Top", [0, 0, 0], [1.1, 0.15, 1.1], "HazardCrusher")]}
    sign = {"name": "Sign", "position": [-3.0, 2.0, 13],
            "components": [{"type": "MeshFilter", "primitive": "Box"},
                           {"type": "MeshRenderer", "materials": [material("HazardSign")]},
                           {"type": "ReactionMaterials", "meshRenderer": "Sign",
                            "materials": [material("HazardSignLit")]}],
            "scale": [1.2, 0.8, 0.1]}
    dancer = with_components(enemy("Dancer", 0, 14.5, y=1.0, animation="Dance"),
                             {"type": "ReactionAnimator", "stopAnimator": True, "duration": 0.5})
    opener = with_components(enemy("Opener", -1.2, 8, animation="Idle"),
                             {"type": "Death", "onDeath": [call("Lid", "ReactionProp.Reaction")]})
    return stage("Level53", [opener, dancer, enemy("Beside", 2.6, 9.5, animation="Wave", turn=-20),
                             enemy("Far", -2.0, 16, y=1.8, animation="Cheer")],
                 scenery=[crate, lid, sign, platform("DancerBlock", 0, 14.5, 1.0, 1.8, 1.8),
                          platform("FarBlock", -2.0, 16, 1.8, 1.4, 1.4)])


def bumper_level():
    # Bumpers kick what hits them, a hover field keeps crates bobbing, a pipe puffs a ball up now
    # and then, a bat spins on its stand and a lift rides up to the top deck.
    bumper = {"name": "Bumper", "position": [-2.6, 0.5, 10],
              "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.0},
                             {"type": "AddForceOnCollision", "collisionType": "Collision",
                              "collisionEventType": "Enter", "ignoreTagList": ["Fragment"],
                              "directionAndForce": [0, 6, 4], "forceMode": 2}],
              "children": [visual("Dome", [0, 0, 0], [0.8, 1.0, 0.8], "HazardSpring", primitive="Cylinder")]}
    hover = {"name": "Hover", "position": [2.4, 1.6, 12],
             "components": [{"type": "HoverRotator", "angularVelocity": [0, 2, 0], "velocityUpYTargetSpeed": 0.6,
                             "velocityDownYTargetSpeed": -0.6, "addForce": 14, "isPullToCenter": True,
                             "pullForce": 2}]}
    hover_volume = {"name": "HoverVolume", "position": [2.4, 1.6, 12],
                    "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.0, 3.2, 2.0]},
                                   {"type": "ForceFieldRegistrator", "forceField": "Hover"}]}
    puffed = body("PuffBall", [0, 0.3, 11.5], [0.5, 0.5, 0.5], "HazardBalloon", mass=1, primitive="Sphere",
                  collider="SphereCollider")
    pipe = {"name": "Pipe", "position": [0, 0.15, 11.5],
            "components": [{"type": "Pipe", "duration": 1.5, "power": 6, "targetRigidbody": "PuffBall"}],
            "children": [visual("Mouth", [0, 0, 0], [0.7, 0.3, 0.7], "HazardCrusher", primitive="Cylinder")]}
    bat = {"name": "BatStand", "position": [-1.2, 0.6, 14.5], "components": [spinning_stand()],
           "children": [{"name": "Bat", "components": [{"type": "BoxCollider", "size": [0.2, 0.9, 0.1]},
                                                       {"type": "TennisRacket", "force": 6}],
                         "children": [visual("Blade", [0, 0, 0], [0.2, 0.9, 0.1], "HazardFlag")]}]}
    crane = body("CraneBall", [3.6, 0.5, 8], [0.8, 0.8, 0.8], "HazardCrusher", {"type": "CraneBall", "force": 4},
                 {"type": "Launcher", "startLaunch": True, "initialLaunchPower": 10}, mass=3, primitive="Sphere",
                 collider="SphereCollider")
    crane["rotation"] = [0, -90, 0]
    lift = {"name": "Lift", "position": [0, 0.1, 17.5],
            "components": [{"type": "BoxCollider", "size": [1.6, 0.2, 1.6]},
                           {"type": "BeltConveyor", "speed": 0.8,
                            "positions": ["LiftStops/LiftStops0", "LiftStops/LiftStops1"]}],
            "children": [visual("Floor", [0, 0, 0], [1.6, 0.2, 1.6], "HazardBelt")]}
    stops = {"name": "LiftStops", "children": [{"name": "LiftStops0", "position": [0, 1.0, 17.5]},
                                               {"name": "LiftStops1", "position": [0, 2.0, 17.5]}]}
    return stage("Level54", [enemy("Near", -0.8, 8, animation="Idle"), enemy("Hover1", 2.4, 12, y=0.0, animation="Cheer"),
                             enemy("Mid", -1.6, 12.5, animation="Dance"), enemy("Back", 1.2, 16, animation="Wave")],
                 scenery=[bumper, hover, hover_volume, puffed, pipe, bat, crane, lift, stops],
                 props=[prop("Crate", 2.4, 12.6, 1.0)])


def spinning_stand():
    return {"type": "SimpleRotation", "_rotation": [0, 360, 0], "_duration": 2.0, "_ease": "Linear"}


def car_level():
    # Knock out the driver and his car rolls away; the truck starts when the guard falls; a homing
    # ball chases the flag and a well draws in the run's ball.
    car = body("Car", [-3.0, 0.45, 11], [1.4, 0.8, 0.9], "HazardCar", mass=30, constraints=0)
    driver = with_components(enemy("Driver", -1.8, 10, animation="Idle"),
                             {"type": "EnemyDeadCarEvent", "GE": "CarPusher"})
    pusher = {"name": "CarPusher", "components": [{"type": "GimicEvents", "targetObj": "Car", "force": [-400, 0, 0]}]}
    truck = body("Truck", [3.4, 0.6, 13.5], [1.6, 1.2, 1.0], "HazardCar", {"type": "CarMove"}, mass=60)
    truck["rotation"] = [0, 0, 0]
    guard = with_components(enemy("Guard", 1.8, 13.5, animation="Cheer"),
                            {"type": "Death", "onDeath": [call("Truck", "CarMove.StartCar")]})
    homing = body("HomingBall", [-2.0, 2.5, 16], [0.4, 0.4, 0.4], "HazardBalloon", mass=1, gravity=False,
                  primitive="Sphere", collider="SphereCollider")
    homing["components"].append({"type": "GravitationManager", "HomingRigidbody": "HomingBall",
                                 "TgtTransform": "HomingGoal", "Speed": 1.5, "Kp": 4, "Ki": 0.2, "Kd": 0.1,
                                 "MaxForce": 20})
    well = {"name": "Well", "position": [0, 0.5, 18],
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 2.5},
                           {"type": "GravityBall", "attractionRange": 4, "attractionForce": 6}],
            "children": [visual("Core", [0, 0, 0], [0.6, 0.6, 0.6], "HazardDark", primitive="Sphere")]}
    run_ball = body("BallRunBall_play", [2.5, 0.3, 17], [0.5, 0.5, 0.5], "HazardSign",
                    {"type": "Launcher", "startLaunch": True, "initialLaunchPower": 3}, mass=1, primitive="Sphere",
                    collider="SphereCollider")
    run_ball["rotation"] = [0, -90, 0]
    # A van paces up and down the left lane and knocks back whatever it meets.
    van = {"name": "Van", "position": [-4.6, 0.5, 8],
           "components": [{"type": "Rigidbody", "isKinematic": True}, {"type": "BoxCollider", "size": [1.0, 1.0, 1.8]},
                          {"type": "CarAccident", "goal": "VanGoal", "duration": 3.0, "ease": "InOutSine",
                           "force": 8}],
           "children": [visual("Shell", [0, 0, 0], [1.0, 1.0, 1.8], "HazardCar")]}
    # A pickup starts off once anything rolls up to its bonnet and runs down whoever stands behind.
    pickup = body("Pickup", [4.4, 0.45, 10], [1.0, 0.8, 2.0], "HazardSign", mass=40)
    pickup["children"] = [{"name": "Bonnet", "position": [0, 0, 0.8]}, {"name": "Trunk", "position": [0, 0, -0.9]}]
    trunk = {"name": "TrunkRoom", "components": [{"type": "CarTrunkRoom", "carCollider": "Pickup/Bonnet",
                                                  "attackedCollider": "Pickup/Trunk", "targetMask": 1 << 3 | 1 << 12,
                                                  "radius": 1.0, "speed": 400, "direction": [0, 0, 1]}]}
    return stage("Level55", [driver, guard, enemy("Back1", -0.8, 15.5, y=1.2, animation="Dance"),
                             enemy("Back2", 0.9, 16, y=1.2, animation="Idle")],
                 scenery=[car, pusher, truck, homing, {"name": "HomingGoal", "position": [2.0, 2.5, 16]}, well,
                          run_ball, platform("BackBlock", 0, 15.7, 1.2, 3.4, 1.4), van,
                          {"name": "VanGoal", "position": [-4.6, 0.5, 16]}, pickup, trunk])


def core_level():
    # A core in the middle keeps growing a new enemy; knock out its guardian to stop it. A black
    # hole in the corner swallows the crates, a hen pecks round in circles and a bird floats over.
    core = {"name": "Core", "position": [0, 0, 14],
            "components": [{"type": "RespawningCore", "centerBitPrefab": "Prefabs/Enemy", "enemyParent": "Enemies",
                            "spawnDelay": 1.0, "spawnEffect": "Core/Glow", "spawnEffect2": "Core/Glow"}],
            "children": [visual("Base", [0, 0.05, 0], [1.4, 0.1, 1.4], "HazardSpark", primitive="Cylinder"),
                         dict(spark("Glow"), active=True)]}
    core["children"][1]["components"][0]["looping"] = False
    guardian = with_components(enemy("Guardian", 0.6, 8, animation="Idle"),
                               {"type": "Death", "onDeath": [call("Core", "RespawningCore.OnCoreDeath"),
                                                             call("Bird", "HotAirBalloonBird.SetDead")]})
    hole = {"name": "Hole", "position": [-3.6, 0.6, 11],
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.45},
                           {"type": "BlackHoleOrigin", "power": 6, "range": "Hole/Range"}],
            "children": [visual("Core", [0, 0, 0], [0.8, 0.8, 0.8], "HazardDark", primitive="Sphere"),
                         {"name": "Range", "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 2.2},
                                                          {"type": "PullRange", "origin": "Hole"}]}]}

    def swallowable(name, x, z):
        crate = body(name, [x, 0.3, z], [0.5, 0.5, 0.5], "HazardGate", mass=1)
        crate["components"].append({"type": "BlackHoleReceiver", "root": name})
        return crate

    hen = body("Hen", [2.8, 0.3, 10], [0.4, 0.5, 0.6], "HazardCookie", {"type": "Hen", "radius": 0.8, "speed": 1.5},
               mass=1)
    hen["components"][0]["isKinematic"] = True
    bird = {"name": "Bird", "position": [-6, 4.2, 13], "rotation": [0, 90, 0],
            "components": [{"type": "HotAirBalloonBird", "flySpeed": 0.5}],
            "children": [visual("Body", [0, 0, 0], [0.5, 0.4, 0.7], "HazardSign", primitive="Sphere"),
                         visual("Balloon", [0, 0.9, 0], [0.8, 1.0, 0.8], "HazardBalloon", primitive="Sphere")]}
    return stage("Level56", [guardian, enemy("Left", -1.8, 12.5, animation="Dance"),
                             enemy("Right", 2.2, 15.5, y=1.0, animation="Wave")],
                 scenery=[core, hole, swallowable("Crate1", -2.6, 10.2), swallowable("Crate2", -2.4, 11.8), hen, bird,
                          platform("RightBlock", 2.2, 15.5, 1.0, 1.6, 1.6)])


def levels():
    return {"Level45": lava_level(), "Level46": reactions_level(), "Level47": counter_level(),
            "Level48": bounce_level(), "Level49": conveyor_level(), "Level50": spinner_level(),
            "Level51": angry_level(), "Level52": trolley_level(), "Level53": prop_chain_level(),
            "Level54": bumper_level(), "Level55": car_level(), "Level56": core_level()}


def main():
    write_lit_materials(MATERIALS, 0.2)
    write_levels(levels())


if __name__ == "__main__":
    main()
