#!/usr/bin/env python3
"""Writes the levels built around the visual and sound effects and the enemy waves
(assets/Levels/Level93.json to Level96.json), their materials (assets/Levels/Materials), the blob mesh
with its blend shapes (assets/Levels/Meshes/Blob.mesh.json) and the effects those levels spawn
(assets/Prefabs/EffectLevels). The stage and the enemy, platform and prop helpers come from
make_levels.py, which also lists these levels in the standard table; the visual-only node helpers
from make_force_motion_levels.py, scene-event calls from make_gimmick_levels.py, the mesh grid from
hand_meshes.py.

Level93 a pond where waiting enemies step in as the living ones fall, and a fishing line bobbing on
the water; Level94 a dragon whose body pulses and whose steps shake the view, and a balloon that
swells until it pops; Level95 towers picked off through a sniper scope that turns the view to them and zooms in while
pressed; Level96 a goal that throws confetti at a ball, a bell, a
caught bear that sheds hearts and a door that opens to the heavens.
Run from anywhere: python3 tools/make_effect_levels.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hand_meshes import grid  # noqa: E402
from make_force_motion_levels import visual, with_components  # noqa: E402
from make_gimmick_levels import call  # noqa: E402
from make_levels import (ASSETS, CAMERA_POSITION, CAMERA_ROTATION, bench, box, enemy, material,  # noqa: E402
                         platform, seated, stage, write, write_lit_materials, write_levels)

MATERIALS = {
    "EffectPond": "#4F9FD8",
    "EffectReed": "#6E9A48",
    "EffectFishingLine": "#26262B",
    "EffectRod": "#7A5230",
    "EffectBobber": "#F4F1EA",
    "EffectDragonSkin": "#3E8E5A",
    "EffectDragonBelly": "#E8C27A",
    "EffectEye": "#FDFDF6",
    "EffectPupil": "#1E1E24",
    "EffectBalloon": "#F27EB0",
    "EffectTower": "#8C7B6B",
    "EffectScope": "#E8453C",
    "EffectGoalPost": "#F4F1EA",
    "EffectBell": "#E0B43A",
    "EffectDoor": "#F6E7B0",
    "EffectHeaven": "#FFF6D8",
}
BLOB = "Levels/Meshes/Blob"
HEARTS = "Prefabs/EffectLevels/Hearts"
HEAVEN_LIGHT = "Prefabs/EffectLevels/HeavenLight"


# --- the blob and its shapes ----------------------------------------------------------------------

def _ellipsoid_point(shape):
    """A point of the unit-diameter blob on the grid, moved by `shape`: None, "Bulge" or "Squash"."""
    def point(u, v):
        theta = math.pi * u - math.pi / 2  # bottom pole to top pole
        phi = 2 * math.pi * v
        ring, y = 0.5 * math.cos(theta), 0.5 * math.sin(theta)
        if shape == "Bulge":
            # A round belly: the middle swells most, the poles stay put.
            ring *= 1 + 0.6 * math.cos(theta) ** 2
        elif shape == "Squash":
            ring *= 1.25
            y *= 0.6
        return [ring * math.cos(phi), y, ring * math.sin(phi)]
    return point


def blob_mesh():
    """A sphere of diameter 1 with two blend shapes, "Bulge" (a belly) and "Squash" (flattened)."""
    rows, segments = 16, 24
    base = grid(rows, segments, _ellipsoid_point(None))
    mesh = {k: base[k] for k in ("positions", "normals", "uvs", "indices")}
    mesh["blendShapes"] = []
    for name in ("Bulge", "Squash"):
        shaped = grid(rows, segments, _ellipsoid_point(name))
        mesh["blendShapes"].append({
            "name": name,
            "positions": [round(a - b, 5) for a, b in zip(shaped["positions"], base["positions"])],
            "normals": [round(a - b, 5) for a, b in zip(shaped["normals"], base["normals"])]})
    return mesh


def blob(name, position, size, mat, components=(), children=()):
    node = visual(name, position, size, mat, components=components, children=children)
    node["components"][0] = {"type": "MeshFilter", "mesh": BLOB}
    return node


# --- small pieces ---------------------------------------------------------------------------------

def particles(name, position, colours, burst, speed=(2, 5), lifetime=(0.8, 1.4), gravity=0.4, play=False,
              looping=False, rate=0, shape="Sphere", size=(0.08, 0.16)):
    ps = {"type": "ParticleSystem", "duration": 0.5, "looping": looping, "playOnAwake": play,
          "startLifetime": list(lifetime), "startSpeed": list(speed), "startSize": list(size),
          "startColor": colours[0], "gravityModifier": gravity, "simulationSpace": "World", "maxParticles": 80,
          "rateOverTime": rate, "shape": shape, "shapeRadius": 0.2, "sizeOverLifetime": [1, 0.4],
          "colorOverLifetimeStart": "#FFFFFF", "colorOverLifetimeEnd": "#FFFFFF00",
          "material": "Effects/Materials/Spark"}
    if burst:
        ps["bursts"] = [{"time": 0, "count": burst}]
    node = {"name": name, "position": position, "components": [ps]}
    # Extra colours are bursts of their own on children, so confetti is many-coloured.
    if len(colours) > 1:
        node["children"] = [{"name": "%s%d" % (name, i), "components": [dict(ps, startColor=c)]}
                            for i, c in enumerate(colours[1:])]
    return node


def sound(clip):
    return {"type": "AudioSource", "clip": "Sounds/" + clip, "playOnAwake": False}


def hidden(node):
    node["active"] = False
    return node


def hearts_template():
    """Spawned on a caught bear: pink hearts rising off it for a moment."""
    return particles("Hearts", [0, 1.2, 0], ["#F57FC0", "#FF4F7B"], 18, speed=(0.6, 1.6), lifetime=(0.9, 1.5),
                     gravity=-0.2, play=True, size=(0.12, 0.22))


def heaven_light_template():
    """Spawned in the door: a pale column of light with sparkles drifting up through it."""
    column = visual("Column", [0, 2.5, 0], [1.3, 2.5, 1.3], "EffectHeaven", primitive="Cylinder")
    column["components"].append({"type": "ShakePosition", "target": ".", "duration": 1.0, "strength": [0.03, 0, 0.03],
                                 "vibrato": 4, "randomness": 90, "fadeOut": False})
    sparkles = particles("Sparkles", [0, 0.3, 0], ["#FFF3B0"], 0, speed=(0.8, 1.6), lifetime=(1.2, 2.0), gravity=-0.1,
                         play=True, looping=True, rate=24)
    return {"name": "HeavenLight", "children": [column, sparkles]}


# --- the levels -----------------------------------------------------------------------------------

def waves_level():
    # Three enemies by the pond; as they fall, the waiting ones step in: two when one is left, two
    # more when none is. An angler's line bobs on the water.
    pond = visual("Pond", [-3.0, 0.02, 13.5], [3.6, 0.04, 4.0], "EffectPond", primitive="Cylinder")
    reeds = [visual("Reed%d" % i, [x, 0.5, z], [0.08, 0.5, 0.08], "EffectReed", primitive="Cylinder")
             for i, (x, z) in enumerate([(-4.4, 12.2), (-4.6, 12.6), (-1.5, 15.2), (-1.3, 14.9)])]
    rod = {"name": "Rod", "position": [-1.4, 0.7, 11.6], "rotation": [0, 0, 35],
           "children": [visual("Pole", [0, 0.9, 0], [0.05, 0.9, 0.05], "EffectRod", primitive="Cylinder"),
                        {"name": "Tip", "position": [0, 1.8, 0]}]}
    bobber = visual("Bobber", [-3.2, 0.1, 13.2], [0.22, 0.22, 0.22], "EffectBobber", primitive="Sphere",
                    components=[{"type": "ShakePosition", "target": "Bobber", "duration": 1.2, "strength": [0.02, 0.06, 0.02],
                                 "vibrato": 2, "randomness": 30, "fadeOut": False}])
    line = visual("Line", [-2.3, 1, 12.4], [0.03, 1, 0.03], "EffectFishingLine", primitive="Cylinder",
                  components=[{"type": "Fishing", "startPoint": "Rod/Tip", "endPoint": "Bobber", "lineWidth": 0.025}])
    stand = box("RodStand", [-1.3, 0.35, 11.6], [0.5, 0.7, 0.5], "EffectRod")
    waves = {"name": "Waves",
             "components": [{"type": "EnemyWipeoutActiveHandler", "enemy_parent": "Enemies",
                             "waitingEnemies": [
                                 {"enemy": "Enemies/Second1", "fireCount": 1, "delayActive": 0.3},
                                 {"enemy": "Enemies/Second2", "fireCount": 1, "delayActive": 0.7},
                                 {"enemy": "Enemies/Last1", "fireCount": 0, "delayActive": 0.4},
                                 {"enemy": "Enemies/Last2", "fireCount": 0, "delayActive": 0.9}]}]}
    return stage("Level93", [enemy("Angler", -0.6, 11.0, animation="Idle", turn=30),
                             enemy("Near", 1.6, 7.5, animation="Wave", turn=-15),
                             enemy("Back", 1.0, 13.5, y=0.8, animation="Cheer"),
                             enemy("Second1", -1.4, 8.0, animation="Walk", turn=20),
                             enemy("Second2", 2.2, 10.0, animation="Dance", turn=-20),
                             enemy("Last1", 0.2, 9.0, animation="Idle"),
                             enemy("Last2", -0.4, 15.5, animation="Wave")],
                 scenery=[pond, stand, rod, bobber, line, waves, platform("Dock", 1.0, 13.5, 0.8, 1.8, 1.6)] + reeds)


def dragon_level():
    # A dragon breathes behind the yard: its body, head and tail pulse through their shapes and each
    # of its steps shakes the view. A balloon on a pedestal swells until it pops.
    def eye(name, z):
        return visual(name, [-0.3, 0.2, z], [0.3, 0.36, 0.26], "EffectEye", primitive="Sphere",
                      children=[visual("Pupil", [-0.35, 0, 0], [0.45, 0.5, 0.45], "EffectPupil", primitive="Sphere")])

    def pulsing(name, position, size, mat, rotation=None, children=()):
        node = blob(name, position, size, mat, components=[{"type": "Dragon"}], children=children)
        if rotation:
            node["rotation"] = rotation
        return node

    spikes = [visual("Spike%d" % i, [x, 2.85 - 0.1 * abs(x), 0], [0.32, 0.32, 0.32], "EffectDragonBelly", rotation=[0, 0, 45])
              for i, x in enumerate([-0.9, -0.3, 0.3, 0.9])]
    dragon = {"name": "Dragon", "position": [0.6, 0, 18.0], "rotation": [0, -25, 0],
              "components": [{"type": "ImpulseSource", "duration": 0.25, "amplitude": 0.05, "frequency": 0.8,
                              "defaultVelocity": [0, -1, 0]},
                             {"type": "WalkWithImpluse", "duration": 0.9}],
              "children": [pulsing("Body", [0, 1.5, 0], [3.0, 2.4, 2.2], "EffectDragonSkin"),
                           pulsing("Belly", [-0.3, 1.25, -0.75], [1.9, 1.7, 0.9], "EffectDragonBelly"),
                           pulsing("Neck", [-1.4, 2.7, -0.2], [0.9, 1.7, 0.9], "EffectDragonSkin", rotation=[0, 0, 35]),
                           pulsing("Head", [-2.1, 3.7, -0.3], [1.5, 1.0, 1.1], "EffectDragonSkin",
                                   children=[eye("EyeNear", -0.33), eye("EyeFar", 0.33)]),
                           pulsing("Snout", [-2.75, 3.5, -0.3], [0.9, 0.55, 0.75], "EffectDragonSkin"),
                           pulsing("Wing", [0.5, 2.9, 0.7], [1.8, 0.2, 2.4], "EffectDragonBelly", rotation=[-40, 0, 10]),
                           pulsing("Tail", [2.0, 0.8, 0.2], [2.2, 0.7, 0.8], "EffectDragonSkin", rotation=[0, 0, -10]),
                           pulsing("TailTip", [3.2, 0.55, 0.3], [1.1, 0.4, 0.5], "EffectDragonSkin"),
                           blob("LegFront", [-0.8, 0.4, -0.5], [0.7, 0.9, 0.7], "EffectDragonSkin"),
                           blob("LegBack", [0.9, 0.4, -0.5], [0.7, 0.9, 0.7], "EffectDragonSkin")] + spikes}
    pump = {"name": "Pump", "components": [{"type": "Timer", "duration": 0.08, "loop": True,
                                            "onTimerEnd": [call("Balloon", "Fat.AddBlend")]}]}
    balloon = blob("Balloon", [2.6, 1.45, 11.0], [0.9, 1.0, 0.9], "EffectBalloon",
                   components=[{"type": "Fat", "blendSpeed": 3,
                                "onCompleteFat": [call("Pump", "Timer.Stop"), call("Pop", "ParticleSystem.Play"),
                                                  call("Balloon", "SetActive", False)]}])
    pop = particles("Pop", [2.6, 1.45, 11.0], ["#F27EB0", "#FFFFFF", "#FFD23F"], 24, speed=(3, 6), lifetime=(0.4, 0.8))
    return stage("Level94", [enemy("Keeper", -1.8, 8.0, animation="Idle", turn=15),
                             enemy("Rider", 0.2, 12.5, y=0.9, animation="Cheer"),
                             enemy("Fan", 1.4, 8.8, animation="Wave", turn=-20),
                             enemy("Watcher", -2.2, 14.0, animation="Dance")],
                 scenery=[dragon, pump, balloon, pop, platform("Pedestal", 2.6, 11.0, 0.9, 0.8, 0.8),
                          platform("Step", 0.2, 12.5, 0.9, 1.8, 1.6)])


def sniper_level():
    # Lookouts on three towers far down the yard. Pressing looks through the scope: the view turns to
    # the towers and zooms in on them, and a red reticle frames them until the finger lifts.
    towers = [("West", -1.8, 14.5, 2.2), ("Middle", 0.3, 17.0, 2.8), ("East", 2.0, 13.5, 1.6)]
    scenery = [platform("Tower" + name, x, z, h, 1.4, 1.4) for name, x, z, h in towers]
    for tower in scenery:
        tower["components"][2]["materials"] = [material("EffectTower")]
    # The player's camera looks at the scope's dummy, which rests straight ahead of its usual view.
    pitch = math.radians(CAMERA_ROTATION[0])
    rest = [CAMERA_POSITION[0], round(CAMERA_POSITION[1] - 10 * math.sin(pitch), 4),
            round(CAMERA_POSITION[2] + 10 * math.cos(pitch), 4)]
    dummy = {"name": "ScopeDummy", "position": rest}
    zoom_point = {"name": "ZoomPoint", "position": [0.2, 2.8, 15.5]}
    scope = {"name": "Scope",
             "components": [{"type": "FollowZoom", "virtualCamera": "Player/VirtualCamera", "width": 9,
                             "damping": 0.12, "minFOV": 60, "maxFOV": 60},
                            {"type": "Sniper", "dummy": "ScopeDummy", "target": "ZoomPoint", "followZoom": "Scope",
                             "zoomScale": 32}]}
    # A square reticle of thin bars, open in the middle so the lookouts stay in sight.
    bars = [("Top", [0, 1.3, 0], [2.6, 0.06, 0.02]), ("Bottom", [0, -1.3, 0], [2.6, 0.06, 0.02]),
            ("Left", [-1.3, 0, 0], [0.06, 2.6, 0.02]), ("Right", [1.3, 0, 0], [0.06, 2.6, 0.02]),
            ("Cross", [0, 0, 0], [0.5, 0.03, 0.02]), ("Hair", [0, 0, 0], [0.03, 0.5, 0.02])]
    ring = {"name": "ScopeRing", "position": [0.2, -4, 15.5],
            "children": [visual(name, at, size, "EffectScope") for name, at, size in bars]}
    ring_spot = {"name": "RingSpot", "position": [0.2, 2.8, 15.0], "components": [{"type": "DummyImage", "dummy": "ScopeRing"}]}
    aim = {"Player/VirtualCamera": {"VirtualCamera": {"lookAt": "ScopeDummy"}}}
    return stage("Level95", [enemy("Near", -0.8, 8.5, animation="Idle", turn=10)] +
                 [enemy(name + "Lookout", x, z, y=h, animation=anim) for (name, x, z, h), anim in
                  zip(towers, ["Wave", "Idle", "Cheer"])],
                 scenery=scenery + [dummy, zoom_point, scope, ring, ring_spot], overrides=aim)


def goal_level():
    # Catching the bear sheds hearts on it and its fall drops a ball into the goal (confetti); the
    # seated enemy's fall rings the bell, the keeper's opens the door to the heavens, and whatever
    # is thrown through the door lights its glow.
    goal = {"name": "Goal", "position": [2.6, 0, 14.5],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.4, 1.0], "center": [0, 0.7, 0]},
                           {"type": "GoalDetector", "confetti": "Goal/Confetti"}],
            "children": [visual("PostL", [-0.85, 0.75, 0], [0.1, 0.75, 0.1], "EffectGoalPost", primitive="Cylinder"),
                         visual("PostR", [0.85, 0.75, 0], [0.1, 0.75, 0.1], "EffectGoalPost", primitive="Cylinder"),
                         visual("Bar", [0, 1.5, 0], [1.8, 0.1, 0.1], "EffectGoalPost"),
                         particles("Confetti", [0, 1.6, 0], ["#E8453C", "#3D8BEA", "#FFD23F", "#4CC45A"], 20,
                                   speed=(3, 6), lifetime=(1.2, 2.0), gravity=0.5)]}
    # Not the throwable ball prop: that one pulls itself down whatever its body's gravity says.
    ball = {"name": "Ball", "position": [2.6, 3.2, 14.5], "scale": [0.6, 0.6, 0.6],
            "components": [{"type": "Rigidbody", "mass": 2, "useGravity": False}, {"type": "SphereCollider"},
                           {"type": "MeshFilter", "primitive": "Sphere"},
                           {"type": "MeshRenderer", "materials": ["Prefabs/Props/Materials/Rubber"]},
                           {"type": "GravityEnableEvent", "rigidbody": "Ball"}]}
    bell = {"name": "Bell", "position": [-2.8, 2.4, 13.0],
            "components": [sound("Bell"), {"type": "RingBell", "SE": "Bell"}],
            "children": [visual("Cup", [0, 0, 0], [0.7, 0.45, 0.7], "EffectBell", primitive="Sphere"),
                         visual("Hook", [0, 0.5, 0], [0.06, 0.3, 0.06], "EffectRod", primitive="Cylinder")]}
    bell_post = box("BellPost", [-2.8, 1.35, 13.6], [0.2, 2.7, 0.2], "EffectRod")
    door = {"name": "Door", "position": [0, 0, 18.5],
            "children": [visual("Left", [-1.1, 1.4, 0], [0.3, 2.8, 0.3], "EffectDoor"),
                         visual("Right", [1.1, 1.4, 0], [0.3, 2.8, 0.3], "EffectDoor"),
                         visual("Lintel", [0, 2.95, 0], [2.5, 0.3, 0.3], "EffectDoor"),
                         hidden(visual("Glow", [0, 1.4, 0.05], [1.9, 2.6, 0.05], "EffectHeaven")),
                         {"name": "FxPos", "position": [0, 0, 0]},
                         {"name": "Threshold", "position": [0, 1.4, -0.6],
                          "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.2, 2.8, 1.6]},
                                         {"type": "EffectTrigger", "effect": "Door/Glow"}]}]}
    heaven = {"name": "Heaven", "components": [{"type": "HevensDoor", "effect": HEAVEN_LIGHT, "FX_POS": "Door/FxPos"}]}
    bear_fx = {"name": "BearFx", "components": [{"type": "BearEffect", "effectItem": HEARTS, "enemy": "Enemies/Bear"}]}
    # One enemy each, so two falls in one frame never skip a count.
    counters = {"name": "Counters",
                "children": [{"name": "On" + who,
                              "components": [{"type": "KillCountEvent", "enemies": ["Enemies/" + who], "eventKillCount": 1,
                                              "onKillEvent": actions}]}
                             # The resting ball sleeps: turning its gravity on alone would not wake it.
                             for who, actions in (("Bear", [call("Ball", "GravityEnableEvent.SetGravityEnable"),
                                                            call("Ball", "Rigidbody.WakeUp")]),
                                                  ("Ringer", [call("Bell", "RingBell.RingingBell")]),
                                                  ("Keeper", [call("Heaven", "HevensDoor.ToHeven")]))]}
    bear = with_components(enemy("Bear", -1.2, 8.0, animation="Idle", turn=15),
                           {"type": "GrabTrigger", "onGrab": [call("BearFx", "BearEffect.CatchBear")]})
    return stage("Level96", [bear, enemy("Striker", 1.5, 10.5, animation="Cheer", turn=-20),
                             enemy("Keeper", 0.9, 15.2, animation="Wave", turn=-10),
                             seated("Ringer", -2.0, 12.2)],
                 scenery=[goal, ball, bell, bell_post, door, heaven, bear_fx, counters, bench("RingerBench", -2.0, 12.2)])


def levels():
    return {"Level93": waves_level(), "Level94": dragon_level(), "Level95": sniper_level(), "Level96": goal_level()}


def main():
    write_lit_materials(MATERIALS, 0.2)
    write(os.path.join(ASSETS, BLOB + ".mesh.json"), json.dumps(blob_mesh(), separators=(",", ":")) + "\n")
    for path, template in ((HEARTS, hearts_template()), (HEAVEN_LIGHT, heaven_light_template())):
        write(os.path.join(ASSETS, path + ".json"), json.dumps(template, indent=1) + "\n")
    write_levels(levels())


if __name__ == "__main__":
    main()
