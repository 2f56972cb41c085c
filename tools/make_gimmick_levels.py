#!/usr/bin/env python3
"""Writes the gimmick props (assets/Prefabs/Gimmicks/), the levels built around them
(assets/Levels/Level17.json .. Level24.json); make_levels.py lists them in the standard table right
after Level16.

Each level shows one mechanism where the player meets it: the bot's throws land around z = 16 in
the middle of the stage, so the props that a hard hit sets off stand there. Level17 an explosive
chain, Level18 vases that shatter, Level19 pillars cut by planes, Level20 a tower that is taken
apart, Level21 and Level22 enemies of the six reaction colours (the black one raises a black hole),
Level23 a bull that tosses enemies, Level24 an enemy whose heart is stolen.
Run from anywhere (after make_levels.py): python3 tools/make_gimmick_levels.py
"""
import json
import os

import make_levels as ml

ASSETS = ml.ASSETS
GIMMICKS = "Prefabs/Gimmicks/"
ALL_LAYERS = -1
FREEZE_ALL = 126
# Hand contact and hard collisions.
TOUCH_OR_HIT = 1 | 8

MATERIALS = {
    "ExplosiveRed": ("#D8362B", "Lit"),
    "ExplosiveBand": ("#F5D547", "Lit"),
    "Burnt": ("#2B2522", "Lit"),
    "Fire": ("#FF8A2A", "Unlit"),
    "VaseBlue": ("#4F7BD9", "Lit"),
    "Marble": ("#E9E4DA", "Lit"),
    "MarbleCut": ("#B9AE9C", "Lit"),
    "TowerCrate": ("#B77A45", "Lit"),
    "Bull": ("#4A3222", "Lit"),
    "Horn": ("#F2EAD8", "Lit"),
    "Heart": ("#FF3D7F", "Unlit"),
}


def mat(name):
    return GIMMICKS + "Materials/" + name


def call(target, method, argument=None):
    c = {"target": target, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def hit_watch(action, speed):
    """A CommonGimmick that runs `action` when the hand touches the prop or something slams into it."""
    return {"type": "CommonGimmick", "triggerPoint": TOUCH_OR_HIT, "onHandContact": [action],
            "onCollisionOverSpeedLayerMask": ALL_LAYERS, "onCollisionOverSpeedTypeMask": 15,
            "collisionEnterMinimumSpeed": speed, "onCollisionEnterOverSpeed": [action]}


def shape(name, primitive, position, scale, material, rotation=None):
    node = {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [mat(material)]}]}
    if rotation:
        node["rotation"] = rotation
    return node


def explosive_barrel():
    blast = {"name": "Blast", "active": False,
             "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 2.1},
                            {"type": "Explosion", "force": 12, "collider": ".", "isDelayExplosion": True},
                            {"type": "AudioSource", "clip": "Sounds/Break", "playOnAwake": True, "pitch": 0.6}],
             "children": [
                 {"name": "Fire", "components": [{
                     "type": "ParticleSystem", "duration": 0.3, "startLifetime": [0.35, 0.7],
                     "startSpeed": [4, 10], "startSize": [0.3, 0.7], "startColor": "#FFB347",
                     "gravityModifier": -0.2, "drag": 3, "simulationSpace": "World", "maxParticles": 70,
                     "rateOverTime": 0, "bursts": [{"time": 0, "count": 60}], "shape": "Sphere",
                     "shapeRadius": 0.4, "sizeOverLifetime": [1, 0.3], "colorOverLifetimeStart": "#FFF2B0",
                     "colorOverLifetimeEnd": "#60202000", "material": "Effects/Materials/Spark"}]},
                 {"name": "Smoke", "components": [{
                     "type": "ParticleSystem", "duration": 0.3, "startLifetime": [0.8, 1.4],
                     "startSpeed": [1, 3], "startSize": [0.5, 1.0], "startColor": "#55504A",
                     "gravityModifier": -0.1, "drag": 2, "simulationSpace": "World", "maxParticles": 30,
                     "rateOverTime": 0, "bursts": [{"time": 0.05, "count": 24}], "shape": "Sphere",
                     "shapeRadius": 0.5, "sizeOverLifetime": [0.6, 1.4], "colorOverLifetimeStart": "#FFFFFF",
                     "colorOverLifetimeEnd": "#FFFFFF00", "material": "Effects/Materials/Dust"}]}]}
    return {"name": "ExplosiveBarrel",
            "components": [{"type": "Rigidbody", "mass": 20},
                           {"type": "CapsuleCollider", "center": [0, 0.45, 0], "radius": 0.3, "height": 0.9},
                           {"type": "Explosive", "explosion": "Blast", "renderer": "Body",
                            "explovedMat": mat("Burnt"), "rb": ".", "destroyObject": True},
                           hit_watch(call(".", "Explosive.Explosion"), 6)],
            "children": [shape("Body", "Cylinder", [0, 0.45, 0], [0.6, 0.45, 0.6], "ExplosiveRed"),
                         shape("Band", "Cylinder", [0, 0.6, 0], [0.62, 0.05, 0.62], "ExplosiveBand"),
                         blast]}


def shatter_vase():
    return {"name": "ShatterVase",
            "components": [{"type": "Rigidbody", "mass": 2},
                           {"type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.28, "height": 1.0},
                           {"type": "AudioSource", "clip": "Sounds/Break", "playOnAwake": False},
                           {"type": "BreakGimmick", "breakType": "Exploder", "breakSeAudioSource": "."},
                           hit_watch(call(".", "BreakGimmick.BreakSelf"), 5)],
            "children": [shape("Vase", "Cylinder", [0, 0.5, 0], [0.55, 0.5, 0.55], "VaseBlue")]}


def cut_pillar():
    return {"name": "CutPillar",
            "components": [{"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]},
                           {"type": "AudioSource", "clip": "Sounds/Break", "playOnAwake": False},
                           {"type": "BreakGimmick", "breakType": "MeshCut", "breakSeAudioSource": ".",
                            "numberOfCuts": 3, "crossSectionMaterial": mat("MarbleCut"), "colliderList": ["."],
                            "meshRendererList": ["Stone"], "breakForce": 6, "breakForceOffset": [0, 0.9, -0.6],
                            "freezeAxis": 0},
                           hit_watch(call(".", "BreakGimmick.BreakSelf"), 5)],
            "children": [shape("Stone", "Box", [0, 0.9, 0], [0.8, 1.8, 0.8], "Marble")]}


def dismantle_tower():
    """Three frozen crates and a lock beam; a hard hit on the tower takes it apart."""
    crates = [("Crate%d" % i, [0, 0.45 + 0.9 * i, 0]) for i in range(3)]
    children = []
    for name, position in crates:
        node = shape(name, "Box", position, [1.6, 0.9, 1.2], "TowerCrate")
        # The watch comes first: the tower's removal list names it by its node.
        node["components"] = [hit_watch(call(".", "DismantleGimmick.Dismantle"), 5)] + node["components"] + [
            {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 6, "constraints": FREEZE_ALL}]
        children.append(node)
    lock = shape("Lock", "Box", [0, 1.4, -0.62], [1.8, 0.12, 0.05], "Burnt")
    lock["components"].append({"type": "BoxCollider"})
    children.append(lock)
    release = {"adjustmentType": 1 | 2, "rigidbodyList": [n for n, _ in crates]}
    return {"name": "DismantleTower",
            "components": [{"type": "DismantleGimmick", "dismantleType": 2 | 8 | 16 | 32,
                            "rigidBodyAdjustmentList": [release],
                            "behaviourRemovalList": [{"removeType": "Disable",
                                                      "removeTargetList": [n for n, _ in crates]}],
                            "nodeRemovalList": [{"removeType": "Disable", "removeTargetList": ["Lock"]}],
                            "colliderRemovalList": [{"removeType": "Disable", "removeTargetList": ["Lock"]}]}],
            "children": children}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def gimmick(kind, name, x, z, y=0.0, turn=0.0):
    node = {"template": GIMMICKS + kind, "name": name, "position": [x, y, z]}
    if turn:
        node["rotation"] = [0, turn, 0]
    return node


def coloured(name, colour, x, z, y=0.0, animation="Idle"):
    """An enemy of a fixed reaction colour: the lottery is off and the body shows the colour."""
    node = ml.enemy(name, x, z, y=y, animation=animation)
    body = "Materials/Enemy_" + colour
    node["overrides"] = {"": {"Enemy": {"animationName": animation, "abTestMaterialChanger": None,
                                        "bodyMaterial": body, "deadMaterial": body + "_Dead"},
                              "SkinnedRenderer": {"materials": [body]}}}
    return node


def plain(name, x, z, y=0.0, animation="Idle"):
    """An enemy that keeps the standard look (no colour lottery), so the coloured ones stand out."""
    node = ml.enemy(name, x, z, y=y, animation=animation)
    node["overrides"] = {"": {"Enemy": {"animationName": animation, "abTestMaterialChanger": None}}}
    return node


def bull(x, z, charge):
    """A bull at the side that charges across the stage once the first enemy has died."""
    horns = {"name": "Horns", "position": [0, 0.9, 0.9],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.8, 1.2]},
                            {"type": "CommonGimmick", "triggerPoint": 2, "onTriggerLayerMask": 1 << 10,
                             "onTriggerEnter": [call("Bull/Horns", "PunchObject.PunchObjectOnTrigger")]},
                            {"type": "PunchObject"},
                            {"type": "BullFight", "attackForceDir": [0.5, 1.0, 0.25], "forceValue": 22}]}
    return {"name": "Bull", "position": [x, 0, z], "rotation": [0, 90 if charge > 0 else -90, 0],
            "components": [{"type": "Rigidbody", "isKinematic": True},
                           {"type": "DeadListener", "_target": "Enemies/Scout",
                            "_moveSettings": [{"_position": [charge, 0, 0], "_duration": 1.6, "_ease": "InQuad",
                                               "_isRelative": True, "_delay": 0.3}]}],
            "children": [ml.box("Body", [0, 0.8, 0], [0.9, 0.9, 1.8], "Bench"),
                         shape("Head", "Box", [0, 1.0, 1.05], [0.6, 0.6, 0.5], "Bull"),
                         shape("LeftHorn", "Capsule", [-0.4, 1.35, 1.1], [0.1, 0.22, 0.1], "Horn", [0, 0, 50]),
                         shape("RightHorn", "Capsule", [0.4, 1.35, 1.1], [0.1, 0.22, 0.1], "Horn", [0, 0, -50]),
                         horns]}


def heart_scene():
    """Grabbing the thief steals the lover's heart: heart eyes, a heart burst, a happy dance."""
    head = "Enemies/Lover/Hips/Spine/Chest/Head/"
    lover = ml.enemy("Lover", 1.2, 10.5, animation="Idle")
    lover["children"] = [
        shape("HeartEyeLeft", "Sphere", [-0.065, 1.72, 0.16], [0.09, 0.09, 0.04], "Heart"),
        shape("HeartEyeRight", "Sphere", [0.065, 1.72, 0.16], [0.09, 0.09, 0.04], "Heart"),
        {"name": "HeartBurst", "position": [0, 1.9, 0], "components": [{
            "type": "ParticleSystem", "duration": 0.5, "looping": True, "startLifetime": [0.6, 1.0],
            "startSpeed": [0.6, 1.4], "startSize": [0.12, 0.24], "startColor": "#FF3D7F",
            "gravityModifier": -0.2, "simulationSpace": "World", "maxParticles": 40, "rateOverTime": 24,
            "shape": "Sphere", "shapeRadius": 0.2, "sizeOverLifetime": [1, 0.4],
            "colorOverLifetimeStart": "#FFFFFF", "colorOverLifetimeEnd": "#FF3D7F00",
            "material": "Effects/Materials/Spark"}]}]
    for child in lover["children"]:
        child["active"] = False
    steal = {"name": "HeartSteal",
             "components": [{"type": "HeartSteal", "enemy": "Enemies/Lover", "animationName": "Dance",
                             "normalEyeList": [head + "LeftEye", head + "RightEye"],
                             "heartEyeList": ["Enemies/Lover/HeartEyeLeft", "Enemies/Lover/HeartEyeRight"],
                             "heartParticle": "Enemies/Lover/HeartBurst", "heart": "Enemies/Lover/HeartBurst"},
                            {"type": "CommonGimmick", "triggerPoint": 16 | 32, "onGrabThrowType": "Ragdoll",
                             "onGrabEnemy": "Enemies/Thief",
                             "onGrab": [call("HeartSteal", "HeartSteal.EnemyGrabbed"),
                                        call("HeartSteal", "HeartSteal.HeartStolen")],
                             "onThrowThrowType": "Ragdoll", "onThrowEnemy": "Enemies/Lover",
                             "onThrow": [call("Enemies/Lover/HeartEyeLeft", "SetActive", False),
                                         call("Enemies/Lover/HeartEyeRight", "SetActive", False)]}]}
    return lover, steal


def levels():
    E, P, G = ml.enemy, ml.platform, gimmick
    L = {}
    L["Level17"] = ml.stage("Level17", [
        E("Scout", 0, 7, animation="Idle"),
        E("Guard1", -1.9, 15.6, animation="Cheer"), E("Guard2", 0.6, 17.4, animation="Dance"),
        E("Guard3", 2.6, 15.2, animation="Wave", turn=-20)],
        props=[G("ExplosiveBarrel", "Barrel%d" % i, x, z) for i, (x, z) in
               enumerate([(-2.6, 16.4), (-1.2, 16.2), (0, 16.6), (1.3, 16.2), (2.6, 16.6), (0.1, 14.9)])])
    L["Level18"] = ml.stage("Level18", [
        E("Scout", -0.8, 7, animation="Wave"),
        E("OnShelf1", -2.0, 16.5, y=1.0, animation="Idle"), E("OnShelf2", 2.0, 16.5, y=1.0, animation="Cheer")],
        scenery=[P("Shelf1", -2.0, 16.5, 1.0, 1.6, 1.6), P("Shelf2", 2.0, 16.5, 1.0, 1.6, 1.6),
                 P("Plinth", 0, 15.5, 0.5, 3.0, 1.2)],
        props=[G("ShatterVase", "Vase%d" % i, x, z, y) for i, (x, y, z) in
               enumerate([(-0.9, 0.5, 15.5), (0, 0.5, 15.5), (0.9, 0.5, 15.5), (-2.0, 1.0, 15.9),
                          (2.0, 1.0, 15.9), (0, 0, 13.5)])])
    L["Level19"] = ml.stage("Level19", [
        E("Scout", 1.0, 7.5, animation="Idle"),
        E("Between1", -1.1, 16.2, animation="Dance"), E("Between2", 1.1, 16.2, animation="Dance"),
        E("Top", 0, 18.5, y=1.8, animation="Cheer")],
        scenery=[P("Back", 0, 18.5, 1.8, 2.0, 1.6)],
        props=[G("CutPillar", "Pillar%d" % i, x, z) for i, (x, z) in
               enumerate([(-2.2, 15.2), (0, 15.0), (2.2, 15.2), (-2.0, 17.6), (2.0, 17.6)])])
    L["Level20"] = ml.stage("Level20", [
        E("Scout", 0, 7, animation="Wave"),
        E("TopLeft", -0.4, 16.2, y=2.7, animation="Cheer"), E("TopRight", 0.5, 16.2, y=2.7, animation="Idle"),
        E("Side", 2.4, 14.5, animation="Dance", turn=-25)],
        props=[G("DismantleTower", "Tower", 0, 16.2)])
    L["Level21"] = ml.stage("Level21", [
        coloured("Scout", "Red", 0, 7),
        coloured("Blue", "Blue", -1.6, 10.5, y=1.2, animation="Cheer"),
        coloured("Green", "Green", 1.6, 10.5, y=1.2, animation="Dance"),
        coloured("Purple", "Purple", 0, 13.5, y=2.0, animation="Wave"),
        coloured("RedBack", "Red", -2.6, 14.0, animation="Idle")],
        scenery=[P("LeftStep", -1.6, 10.5, 1.2, 1.6, 1.6), P("RightStep", 1.6, 10.5, 1.2, 1.6, 1.6),
                 P("TopStep", 0, 13.5, 2.0, 1.8, 1.8)])
    L["Level22"] = ml.stage("Level22", [
        coloured("Scout", "Pink", -1.0, 7),
        coloured("Black", "Black", 1.2, 8.2, animation="Dance"),
        plain("Watcher1", 0.4, 11.5, y=0.8, animation="Idle"), plain("Watcher2", -2.0, 11, animation="Wave"),
        plain("Watcher3", 2.2, 13, y=1.4, animation="Cheer")],
        scenery=[P("Low", 0.4, 11.5, 0.8, 1.6, 1.6), P("High", 2.2, 13, 1.4, 1.6, 1.6)])
    L["Level23"] = ml.stage("Level23", [
        E("Scout", 0, 6.5, animation="Idle"),
        E("Runner1", -1.2, 11, animation="Walk"), E("Runner2", 0.4, 11.2, animation="Dance"),
        E("Runner3", 1.9, 10.8, animation="Cheer")],
        scenery=[bull(-5.5, 11, 12.0)])
    lover, steal = heart_scene()
    L["Level24"] = ml.stage("Level24", [
        E("Thief", -1.2, 7.5, animation="Wave"), lover,
        E("Friend", -2.2, 12.5, y=1.5, animation="Cheer")],
        scenery=[P("Stand", -2.2, 12.5, 1.5, 1.6, 1.6), steal])
    return L


def main():
    for name, (colour, shader) in MATERIALS.items():
        write(os.path.join(ASSETS, GIMMICKS, "Materials", name + ".mat.json"),
              {"name": name, "shader": shader, "colors": {"_BaseColor": colour}, "floats": {"_Smoothness": 0.3}})
    for make in (explosive_barrel, shatter_vase, cut_pillar, dismantle_tower):
        prefab = make()
        write(os.path.join(ASSETS, GIMMICKS, prefab["name"] + ".json"), prefab)
    for name, level in levels().items():
        write(os.path.join(ASSETS, "Levels", name + ".json"), level)


if __name__ == "__main__":
    main()
