#!/usr/bin/env python3
"""Writes the levels built around held weapons and worn or breakable props (assets/Levels/Level81.json
to Level84.json), the weapon templates they use (assets/Prefabs/Weapons) and their materials
(assets/Prefabs/Weapons/Materials). The stage and the enemy, platform and material helpers come from
make_levels.py, which also lists these levels in the standard table.

Level81 a shooting range: a gatling gun on its stand and targets behind sandbags, Level82 a dojo whose
ninjas wear headbands and swords, with throwing knives and a shuriken on a low table, Level83 a shop
behind a big window that bursts, a grandma who spits her dentures and a television, Level84 a beach camp: a palm
whose coconuts drop when its lookout falls and a barricade that burns down and takes its bomb along.
Run from anywhere: python3 tools/make_weapon_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, stage, write, write_levels  # noqa: E402
from make_force_motion_levels import with_components, with_override  # noqa: E402
from make_gimmick_levels import ALL_LAYERS, call  # noqa: E402

WEAPONS = "Prefabs/Weapons/"
HELD = 12  # layer of held bodies: out of the aim, so shots and shells never catch the crosshair
FREEZE_POSITION = 14
FREEZE_ROTATION = 112
FREEZE_ALL = 126
CONTINUOUS_DYNAMIC = 2

MATERIALS = {
    "GunMetal": ("#3C4048", 0.6),
    "GunBrass": ("#D4A437", 0.7),
    "MuzzleFlash": ("#FFE066", 0.0),
    "Bullet": ("#FFB020", 0.5),
    "Sandbag": ("#B9A77A", 0.05),
    "RangeStand": ("#6B4F35", 0.1),
    "Blade": ("#D8DEE6", 0.8),
    "BladeGrip": ("#2B2B2B", 0.1),
    "Tatami": ("#C7C28A", 0.05),
    "DojoWall": ("#E8E0CC", 0.05),
    "Headband": ("#D7263D", 0.1),
    "Teeth": ("#FFFDF5", 0.5),
    "Gums": ("#E27D8E", 0.3),
    "ShopWall": ("#7C9CB8", 0.1),
    "Counter": ("#8A5A3B", 0.15),
    "TvCase": ("#2F2F35", 0.3),
    "TvScreen": ("#3B6E8F", 0.8),
    "PalmTrunk": ("#8B6B43", 0.05),
    "PalmLeaf": ("#3E9B4F", 0.1),
    "Coconut": ("#5A3A22", 0.1),
    "Sand": ("#E6D3A3", 0.02),
    "Barricade": ("#7A5230", 0.05),
    "Flame": ("#FF7B1C", 0.0),
}
# See-through panes, with their alpha.
GLASS = {"Glass": ("#8FCFF0", 0.45), "Shard": ("#BFE6FA", 0.7)}


def mat(name):
    return WEAPONS + "Materials/" + name


def shape(name, position, size, material, primitive="Box", rotation=None, children=(), components=()):
    """A drawn part without a collider."""
    node = {"name": name, "position": position, "scale": size,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [mat(material)]}] + list(components)}
    if rotation:
        node["rotation"] = rotation
    if children:
        node["children"] = list(children)
    return node


def solid(name, position, size, material, primitive="Box"):
    node = shape(name, position, size, material, primitive)
    node["components"].insert(0, {"type": "BoxCollider"})
    return node


def flame(rate=40, size=(0.3, 0.6)):
    return {"type": "ParticleSystem", "duration": 1, "looping": True, "startLifetime": [0.3, 0.6],
            "startSpeed": [0.8, 1.6], "startSize": list(size), "startColor": "#FFB347", "gravityModifier": -0.3,
            "simulationSpace": "World", "maxParticles": 60, "rateOverTime": rate, "shape": "Cone",
            "shapeAngle": 15, "shapeRadius": 0.15, "sizeOverLifetime": [1, 0.2],
            "colorOverLifetimeStart": "#FFE9A0", "colorOverLifetimeEnd": "#C0301000",
            "material": "Effects/Materials/Spark"}


# The templates the weapons spawn.

def gatling_bullet():
    blast = {"name": "Blast", "active": False,
             "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 1.1},
                            {"type": "Explosion", "force": 10, "collider": ".", "isDelayExplosion": True}]}
    return {"name": "GatlingBullet", "layer": HELD, "scale": [0.12, 0.12, 0.12],
            "components": [{"type": "Rigidbody", "mass": 0.4, "collisionDetectionMode": CONTINUOUS_DYNAMIC},
                           {"type": "SphereCollider", "radius": 0.5},
                           {"type": "MeshFilter", "primitive": "Sphere"},
                           {"type": "MeshRenderer", "materials": [mat("Bullet")]},
                           {"type": "Explosive", "explosion": "Blast", "destroyObject": True},
                           {"type": "GatlingBullet", "explosive": ".", "hitEffect": WEAPONS + "GatlingHitEffect"}],
            "children": [blast]}


def gatling_hit_effect():
    return {"name": "GatlingHitEffect",
            "components": [{"type": "ParticleSystem", "duration": 0.1, "startLifetime": [0.15, 0.3],
                            "startSpeed": [3, 7], "startSize": [0.1, 0.25], "startColor": "#FFD27A",
                            "gravityModifier": 0.5, "drag": 2, "simulationSpace": "World", "maxParticles": 16,
                            "stopAction": "Destroy", "rateOverTime": 0, "bursts": [{"time": 0, "count": 12}],
                            "shape": "Sphere", "shapeRadius": 0.1, "sizeOverLifetime": [1, 0.2],
                            "colorOverLifetimeStart": "#FFFFFF", "colorOverLifetimeEnd": "#FF602000",
                            "material": "Effects/Materials/Spark"}]}


def gatling_case():
    return {"name": "GatlingCartridgeCase", "layer": HELD, "scale": [0.05, 0.09, 0.05],
            "components": [{"type": "Rigidbody", "mass": 0.05},
                           {"type": "CapsuleCollider", "radius": 0.5, "height": 2},
                           {"type": "MeshFilter", "primitive": "Cylinder"},
                           {"type": "MeshRenderer", "materials": [mat("GunBrass")]}]}


def gatling_gun():
    # The grip lies along the gun with its own -Y down the barrels and +Z up: that is how the gun
    # puts it back on its stand.
    barrels = [shape("Barrel%d" % i, [0.07 * x, -0.3, 0.07 * z], [0.05, 0.3, 0.05], "GunMetal", "Cylinder")
               for i, (x, z) in enumerate([(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)])]
    grip = {"name": "Grip",
            "components": [{"type": "Rigidbody", "mass": 4, "constraints": FREEZE_ROTATION},
                           {"type": "BoxCollider", "size": [0.34, 1.3, 0.34], "center": [0, -0.2, 0.02]},
                           {"type": "ThrowableObject", "rigidbody": "Grip", "rigidbodyList": ["Grip"],
                            "grabPointRootList": ["Grip/Handle"]},
                           {"type": "ObjectDefinition", "objectType": 4}],
            "children": [shape("Body", [0, 0.1, 0], [0.28, 0.5, 0.3], "GunMetal"),
                         shape("Drum", [0.22, 0.1, -0.02], [0.16, 0.3, 0.26], "GunBrass"),
                         shape("Stock", [0, 0.45, 0.05], [0.12, 0.3, 0.12], "GunMetal"),
                         shape("HandleBar", [0, 0.0, 0.2], [0.3, 0.06, 0.06], "BladeGrip"),
                         {"name": "Handle", "position": [0, 0.05, 0.22]},
                         {"name": "Muzzle", "position": [0, -0.2, 0.02], "children": barrels},
                         {"name": "BulletSpawn", "position": [0, -0.95, 0.02], "rotation": [90, 0, 0]},
                         dict(shape("MuzzleFlash", [0, -0.95, 0.02], [0.25, 0.25, 0.25], "MuzzleFlash", "Sphere",
                                    components=[flame(60, (0.2, 0.35))]), active=False),
                         {"name": "CaseSpawn", "position": [0.25, 0.05, 0.05]},
                         {"name": "CaseDirection", "position": [0.8, 0.05, 0.5]}]}
    return {"name": "GatlingGun",
            "components": [{"type": "Gatling", "throwable": "Grip", "muzzle": "Grip/Muzzle",
                            "muzzleFlash": "Grip/MuzzleFlash", "bulletPrefab": WEAPONS + "GatlingBullet",
                            "bulletSpawnPoint": "Grip/BulletSpawn", "emptyBulletPrefab": WEAPONS + "GatlingCartridgeCase",
                            "emptyBulletSpawnPoint": "Grip/CaseSpawn", "emptyBulletDirectionPoint": "Grip/CaseDirection",
                            "muzzleSpeedFactor": 2, "shootInterval": 0.1, "shootSpeed": 1000, "emptyBulletSpeed": 10,
                            "emptyBulletCount": 15, "thrownResetTime": 2}],
            "children": [grip]}


def throwing_knife():
    return {"name": "ThrowingKnife",
            "components": [{"type": "Rigidbody", "mass": 1.5, "collisionDetectionMode": CONTINUOUS_DYNAMIC},
                           {"type": "BoxCollider", "size": [0.16, 0.08, 0.8]},
                           {"type": "ThrowableObject", "rigidbody": ".", "rigidbodyList": ["."],
                            "grabPointRootList": ["Grip"], "gravity": 0},
                           {"type": "ThrowingKnife", "throwable": ".", "rigidbody": "."},
                           {"type": "ObjectDefinition", "objectType": 4}],
            "children": [shape("Blade", [0, 0, 0.15], [0.12, 0.02, 0.5], "Blade"),
                         shape("Handle", [0, 0, -0.25], [0.06, 0.06, 0.3], "BladeGrip", "Cylinder", rotation=[90, 0, 0]),
                         {"name": "Grip", "position": [0, 0.04, -0.25]}]}


def shuriken():
    # It sticks where a hard hit stops it; resting on its table it is not struck.
    return {"name": "Shuriken",
            "components": [{"type": "Rigidbody", "mass": 1.2, "collisionDetectionMode": CONTINUOUS_DYNAMIC},
                           {"type": "BoxCollider", "size": [0.5, 0.06, 0.5]},
                           {"type": "ThrowableObject", "rigidbody": ".", "rigidbodyList": ["."],
                            "grabPointRootList": ["Grip"], "gravity": 0},
                           {"type": "ShurikenController", "throwable": ".", "rigidbody": "."},
                           {"type": "CommonGimmick", "triggerPoint": 8, "onCollisionOverSpeedLayerMask": ALL_LAYERS,
                            "onCollisionOverSpeedTypeMask": 15, "collisionEnterMinimumSpeed": 6,
                            "onCollisionEnterOverSpeed": [call(".", "ShurikenController.ShurikenStings")]},
                           {"type": "ObjectDefinition", "objectType": 4}],
            "children": [shape("Star1", [0, 0, 0], [0.5, 0.03, 0.14], "Blade", rotation=[0, 45, 0]),
                         shape("Star2", [0, 0, 0], [0.5, 0.03, 0.14], "Blade", rotation=[0, -45, 0]),
                         shape("Hub", [0, 0, 0], [0.14, 0.02, 0.14], "BladeGrip", "Cylinder"),
                         {"name": "Grip", "position": [0, 0.04, 0]}]}


def dentures():
    return {"name": "Dentures",
            "components": [{"type": "Rigidbody", "mass": 0.3},
                           {"type": "BoxCollider", "size": [0.3, 0.16, 0.22]},
                           {"type": "ThrowableObject", "rigidbody": ".", "rigidbodyList": ["."],
                            "grabPointRootList": ["Grip"]},
                           {"type": "ObjectDefinition", "objectType": 4}],
            "children": [shape("UpperGum", [0, 0.05, 0], [0.3, 0.06, 0.22], "Gums", "Sphere"),
                         shape("LowerGum", [0, -0.05, 0], [0.3, 0.06, 0.22], "Gums", "Sphere"),
                         shape("UpperTeeth", [0, 0.015, -0.05], [0.24, 0.04, 0.12], "Teeth"),
                         shape("LowerTeeth", [0, -0.015, -0.05], [0.24, 0.04, 0.12], "Teeth"),
                         {"name": "Grip", "position": [0, 0.08, 0]}]}


def glass_shard():
    return {"name": "GlassShard", "active": False, "scale": [0.35, 0.3, 0.03],
            "components": [{"type": "Rigidbody", "mass": 0.2, "useGravity": True},
                           {"type": "BoxCollider"},
                           {"type": "MeshFilter", "primitive": "Box"},
                           {"type": "MeshRenderer", "materials": [mat("Shard")]}]}


def fire_effect():
    return {"name": "FireIgnitionFlame", "rotation": [-90, 0, 0],
            "components": [flame()],
            "children": [{"name": "Glow", "position": [0, 0, 0.3], "components": [flame(25, (0.6, 1.0))]}]}


def prefabs():
    return {"GatlingGun": gatling_gun(), "GatlingBullet": gatling_bullet(), "GatlingHitEffect": gatling_hit_effect(),
            "GatlingCartridgeCase": gatling_case(), "ThrowingKnife": throwing_knife(), "Shuriken": shuriken(),
            "GrandmaDentures": dentures(), "GlassShard": glass_shard(), "FireIgnitionFlame": fire_effect()}


def nested(kind, name, position, rotation=None):
    node = {"template": WEAPONS + kind, "name": name, "position": position}
    if rotation:
        node["rotation"] = rotation
    return node


def pane(name, position, size, component, shards=(3, 2), path=None):
    """A pane of glass that bursts when anything goes into it (the fist on its way to whoever is
    behind, a thrown body); it hides nobody. Its shards wait hidden inside.
    `path` is the pane's path from the level's root (default: its name)."""
    path = path or name
    columns, rows = shards
    pieces = [dict(nested("GlassShard", "Shard%d" % (r * columns + c),
                          [(c + 0.5) / columns - 0.5, (r + 0.5) / rows - 0.5, 0]))
              for r in range(rows) for c in range(columns)]
    for piece in pieces:
        # Shard sizes are in the pane's own units (the pane is scaled to `size`).
        piece["overrides"] = {"": {"scale": [0.9 / columns, 0.9 / rows, 1]}}
    return {"name": name, "position": position, "scale": size,
            "components": [{"type": "BoxCollider", "isTrigger": True},
                           {"type": "MeshFilter", "primitive": "Box"},
                           {"type": "MeshRenderer", "materials": [mat("Glass")]},
                           {"type": "AudioSource", "clip": "Sounds/Break", "playOnAwake": False, "pitch": 1.6},
                           {"type": component, "SE": path, "debris": ["%s/Shard%d" % (path, i) for i in range(len(pieces))]},
                           {"type": "CommonGimmick", "triggerPoint": 2, "onTriggerLayerMask": ALL_LAYERS,
                            "onTriggerTypeMask": 15, "onTriggerEnter": [call(path, component + ".GlassBroken")]}],
            "children": pieces}


def headband(name):
    return shape(name, [0, 0, 0], [0.36, 0.07, 0.36], "Headband", "Cylinder")


def range_level():
    # The gun waits on its stand in front; the targets hide behind sandbags and on a gantry.
    # The stand is off to the side and low, out of the line of fire.
    stand = solid("Stand", [-1.6, 0.35, 3.6], [1.2, 0.7, 1.6], "RangeStand")
    gun = nested("GatlingGun", "Gatling", [-1.6, 0.9, 3.6])
    bags = [solid("Sandbags%d" % i, [x, 0.3, z], [w, 0.6, 0.6], "Sandbag")
            for i, (x, z, w) in enumerate([(-1.8, 9.2, 2.2), (1.6, 10.2, 2.2), (0, 13.4, 3.0)])]
    gantry = box("Gantry", [2.6, 0.9, 14.5], [1.8, 1.8, 1.8], "PlatformSide")
    return stage("Level81", [enemy("Gunner1", -1.8, 10.0, animation="Idle"),
                             enemy("Gunner2", 1.6, 11.0, animation="Cheer"),
                             enemy("Spotter", 0, 14.2, animation="Wave"),
                             enemy("Lookout", 2.6, 14.5, y=1.8, animation="Idle", turn=-20)],
                 scenery=[stand, gun, gantry] + bags)


def dojo_level():
    # Knives and a shuriken wait on a low table; every ninja wears a headband, the master a sword.
    table = solid("LowTable", [0, 0.35, 4.2], [2.6, 0.7, 1.0], "Counter")
    knives = [nested("ThrowingKnife", "Knife%d" % i, [x, 0.76, 4.2], rotation=[0, 90 + turn, 0])
              for i, (x, turn) in enumerate([(-1.05, 10), (0.0, -8)])]
    star = nested("Shuriken", "Shuriken", [1.0, 0.76, 4.2])
    floor = shape("Tatami", [0, 0.01, 12], [7, 0.02, 8], "Tatami")
    wall = solid("BackWall", [0, 2.0, 17.5], [9, 4, 0.4], "DojoWall")
    dais = box("Dais", [0, 0.3, 14.8], [3.0, 0.6, 1.8], "PlatformSide")
    ninjas = [("Ninja1", -2.0, 9.5, 0.0, "Idle"), ("Ninja2", 2.0, 10.5, 0.0, "Cheer"),
              ("Ninja3", -0.6, 12.0, 0.0, "Wave"), ("Master", 0.4, 14.8, 0.6, "Idle")]
    enemies, gear = [], []
    for name, x, z, y, animation in ninjas:
        # Only a humanoid rig names its bones.
        enemies.append(with_override(enemy(name, x, z, y=y, animation=animation), "Animator", {"humanoid": True}))
        gear.append(headband(name + "Band"))
        gear.append({"name": name + "Dress",
                     "components": [{"type": "AttachToHead", "humanoidModel": "Enemies/" + name,
                                     "objectToAttach": name + "Band", "positionOffset": [0, 0.24, 0]}]})
    # The enemy's rig ends at its forearms: the master's left hand is the end of its left forearm.
    with_override(enemies[-1], "Animator", {"humanBones": [{"bone": "LeftHand", "node": "LeftLowerArm"}]})
    gear.append(shape("Katana", [0, 0, 0], [0.05, 0.5, 0.05], "Blade", "Cylinder"))
    gear.append({"name": "MasterArms",
                 "components": [{"type": "AttachToHand", "humanoidModel": "Enemies/Master", "objectToAttach": "Katana",
                                 "attachToLeftHand": True, "positionOffset": [0, -0.3, 0.2],
                                 "rotationOffset": [60, 0, 0]}]})
    return stage("Level82", enemies, scenery=[table, star, floor, wall, dais] + knives + gear)


def shop_level():
    # A big shop window bursts when the fist goes through it; the grandma spits her dentures at
    # whoever looks in.
    window = pane("ShopWindow", [0, 1.3, 3.0], [5.0, 2.6, 0.06], "BreakableGlass", shards=(4, 3))
    frame = [solid("FrameTop", [0, 2.7, 3.0], [5.4, 0.2, 0.3], "ShopWall"),
             solid("FrameLeft", [-2.6, 1.3, 3.0], [0.2, 2.8, 0.3], "ShopWall"),
             solid("FrameRight", [2.6, 1.3, 3.0], [0.2, 2.8, 0.3], "ShopWall"),
             solid("Awning", [0, 3.1, 2.7], [5.6, 0.12, 1.0], "Headband")]
    counter = solid("Counter", [1.8, 0.5, 9.5], [2.0, 1.0, 0.8], "Counter")
    chair = solid("Armchair", [-1.6, 0.25, 11.0], [1.1, 0.5, 1.0], "Gums")
    tv = {"name": "Television", "position": [0.6, 0, 14.0], "rotation": [0, 180, 0],
          "children": [solid("Stand", [0, 0.35, 0], [1.6, 0.7, 0.6], "Counter"),
                       solid("Case", [0, 1.3, 0], [1.7, 1.1, 0.5], "TvCase"),
                       pane("Screen", [0, 1.3, 0.27], [1.4, 0.85, 0.05], "TVglass", shards=(3, 2),
                            path="Television/Screen")]}
    spout = {"name": "GrandmaMouth", "position": [-1.6, 1.55, 10.6], "rotation": [-25, 180, 0],
             "components": [{"type": "DeathGrandma", "denturesPrefab": WEAPONS + "GrandmaDentures",
                             "spornPoint": "GrandmaMouth", "parent": "Spat", "denturesSpeed": 2.4},
                            {"type": "Timer", "duration": 1.5, "loop": True,
                             "onTimerEnd": [call("GrandmaMouth", "DeathGrandma.DenturesShot")]}]}
    grandma = with_components(enemy("Grandma", -1.6, 11.0, y=0.4, animation="Sitting_Idle"),
                              {"type": "Death", "enemy": "Enemies/Grandma",
                               "onDeath": [call("GrandmaMouth", "Timer.Stop")]})
    return stage("Level83", [enemy("Clerk", 1.8, 10.4, animation="Wave"), grandma,
                             enemy("Viewer", 0.6, 12.2, animation="Idle", turn=180)],
                 scenery=[window, counter, chair, tv, spout, {"name": "Spat"}] + frame)


def beach_level():
    # A lookout stands under a palm: when he falls, its coconuts drop on the sunbathers. A guard
    # keeps a torch by the barricade: when he falls, the torch lights the barricade's bomb.
    sand = shape("Sand", [0, 0.01, 12], [12, 0.02, 12], "Sand")
    trunk = [shape("Trunk%d" % i, [-2.6 + 0.12 * i, 0.45 + 0.9 * i, 12.5], [0.35, 0.48, 0.35], "PalmTrunk",
                   "Cylinder", rotation=[0, 0, -6]) for i in range(5)]
    leaves = [shape("Leaf%d" % i, [-2.0, 4.6, 12.5], [2.2, 0.08, 0.5], "PalmLeaf", rotation=[0, 45 * i, -12])
              for i in range(4)]
    coconuts = [{"name": "Coconut%d" % i, "position": [-2.0 + x, 4.25, 12.5 + z], "scale": [0.36, 0.36, 0.36],
                 "components": [{"type": "Rigidbody", "mass": 3, "constraints": FREEZE_ALL},
                                {"type": "SphereCollider"},
                                {"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": [mat("Coconut")]},
                                {"type": "CocoSpread"}]}
                for i, (x, z) in enumerate([(0.25, 0), (-0.2, 0.22), (0, -0.25)])]
    lookout = with_components(enemy("Lookout", -1.0, 9.0, animation="Wave"),
                              {"type": "Death", "enemy": "Enemies/Lookout",
                               "onDeath": [call("Coconut%d" % i, "CocoSpread.Spread") for i in range(3)]})
    barricade = {"name": "Barricade", "position": [1.8, 0, 13.0],
                 # Its own collider, so that a bomb thrown at it lights it as well.
                 "components": [{"type": "BoxCollider", "size": [2.4, 1.4, 0.3], "center": [0, 0.7, 0]},
                                {"type": "FireIgnition", "fireEffect": "Barricade/Torch/Flame",
                                 "explosive": "Barricade/Bomb", "moveDistance": -10, "downTime": 1}],
                 "children": [shape("Planks", [0, 0.7, 0], [2.4, 1.4, 0.3], "Barricade"),
                              {"name": "Torch", "position": [-1.4, 0, -0.4],
                               "children": [shape("Pole", [0, 0.6, 0], [0.08, 0.6, 0.08], "PalmTrunk", "Cylinder"),
                                            dict(nested("FireIgnitionFlame", "Flame", [0, 1.25, 0]), active=False)]},
                              {"template": "Prefabs/Gimmicks/ExplosiveBarrel", "name": "Bomb", "position": [0.6, 0, 0.5]}]}
    guard = with_components(enemy("Guard", 0.6, 10.0, animation="Idle"),
                            {"type": "EnemyDeadEvent", "enemy": "Enemies/Guard", "targetObj": "Barricade/Torch/Flame"})
    return stage("Level84", [lookout, guard,
                             enemy("Sunbather1", -2.4, 13.2, animation="Sitting_Idle"),
                             enemy("Sunbather2", 2.2, 14.2, animation="Cheer")],
                 scenery=[sand, barricade] + trunk + leaves + coconuts)


def levels():
    return {"Level81": range_level(), "Level82": dojo_level(), "Level83": shop_level(), "Level84": beach_level()}


def main():
    for name, (colour, smoothness) in MATERIALS.items():
        write(os.path.join(ASSETS, WEAPONS + "Materials", name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": colour},
                          "floats": {"_Smoothness": smoothness}}) + "\n")
    for name, (colour, alpha) in GLASS.items():
        rgba = [round(int(colour[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)] + [alpha]
        write(os.path.join(ASSETS, WEAPONS + "Materials", name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": rgba},
                          "floats": {"_Smoothness": 0.9, "_Surface": 1}}) + "\n")
    for name, prefab in prefabs().items():
        write(os.path.join(ASSETS, WEAPONS + name + ".json"), json.dumps(prefab, indent=1, ensure_ascii=False) + "\n")
    write_levels(levels())


if __name__ == "__main__":
    main()
