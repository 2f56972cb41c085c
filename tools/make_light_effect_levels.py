#!/usr/bin/env python3
"""Writes the levels built around the light and material effects (assets/Levels/Level89.json to
Level92.json) and their materials (assets/Levels/Materials). The stage and the enemy, platform and
material helpers come from make_levels.py, which also lists these levels in the standard table.

Level89 a night yard of glowing guards whose floodlights come on at the first kill, go out at the
third and come back when a body strikes the switch board, Level90 a wall that thrown bodies and bouncing balls paint in their colours,
Level91 an evening fair of rainbow arches and balloons, Level92 agents tinted in a colour that runs
round the wheel, eyes and hand included.
Run from anywhere: python3 tools/make_light_effect_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, material, platform, prop, stage, write, write_lit_materials, write_levels  # noqa: E402
from make_force_motion_levels import visual, with_components, with_override  # noqa: E402
from make_gimmick_levels import call  # noqa: E402

MATERIALS = {
    "LightNightFloor": "#3E4452",
    "LightSwitchBoard": "#D9A441",
    "LightPaintWall": "#3A3F4A",
    "LightPaintNeutral": "#F4F1EA",
    "LightFairPost": "#8E5B3A",
    "LightBalloon": "#FFFFFF",
    "LightMatrixPanel": "#1F2A24",
}
# Glowing things that stay visible when the lights are out.
GLOWING = {"LightLantern": ("#FFD27A", [1.0, 0.75, 0.35, 1]), "LightSwitchLamp": ("#FF6B5B", [0.9, 0.2, 0.15, 1]),
           "LightNeonGuard": ("#3D8BEA", [0.08, 0.3, 0.75, 1])}
HEAD = "Hips/Spine/Chest/Head/"


def coloured(node, colour):
    """An enemy wearing the body (and dead body) of one of the enemy colours."""
    node = with_override(node, "Enemy", {"bodyMaterial": "Materials/Enemy_" + colour,
                                          "deadMaterial": "Materials/Enemy_%s_Dead" % colour,
                                          "abTestMaterialChanger": None})
    return with_override(node, "SkinnedRenderer", {"materials": ["Materials/Enemy_" + colour]})


def night_level():
    # The yard is dark: only the lanterns and the guards' glowing suits show. The first kill raises
    # the alarm and the floodlights come on, the third blows the fuse; a body thrown onto the switch
    # board behind the guards turns them on again.
    lantern = lambda name, x, z: visual(name, [x, 1.7, z], [0.3, 0.4, 0.3], "LightLantern", primitive="Sphere",
                                        children=[visual("Post", [0, -2.2, 0], [0.25, 4.0, 0.25], "LightFairPost",
                                                         primitive="Cylinder")])
    board = box("SwitchBoard", [0, 1.8, 12.8], [4.4, 3.6, 0.3], "LightSwitchBoard")
    board = with_components(board, {"type": "EnemyContactEvent", "onGimmick": [call("Switcher", "LightSwitcher.SetOn")]})
    board["children"] = [visual("SwitchLamp", [0, 0.3, -0.6], [0.15, 0.15, 0.15], "LightSwitchLamp", primitive="Sphere")]
    guards = [("Guard1", -1.6, 7.5, 0.0, "Idle"), ("Guard2", 1.4, 8.5, 0.0, "Wave"),
              ("Guard3", -0.4, 10.2, 0.9, "Dance"), ("Guard4", 2.2, 10.8, 0.0, "Cheer")]
    enemies = [with_override(with_override(enemy(n, x, z, y=y, animation=a), "Enemy",
                                           {"bodyMaterial": material("LightNeonGuard"), "abTestMaterialChanger": None}),
                             "SkinnedRenderer", {"materials": [material("LightNeonGuard")]})
               for n, x, z, y, a in guards]
    everyone = ["Enemies/" + g[0] for g in guards]
    fuse = {"name": "Fuse", "components": [
        {"type": "KillCountEvent", "enemies": everyone, "eventKillCount": 1,
         "onKillEvent": [call("Switcher", "LightSwitcher.SetOn")]},
        {"type": "KillCountEvent", "enemies": everyone, "eventKillCount": 3,
         "onKillEvent": [call("Switcher", "LightSwitcher.SetOff")]}]}
    moon = {"name": "Directional Light", "rotation": [40, 20, 0],
            "components": [{"type": "Light", "color": "#DDE6FF", "intensity": 1.1}]}
    switcher = {"name": "Switcher", "components": [{"type": "LightSwitcher", "night": True}]}
    overrides = {"Sun": {"Light": {"intensity": 0}},
                 "Lighting": {"SceneLighting": {"sun": None, "skybox": material("Sky_LightNight"),
                                                "ambientSkyColor": "#8E97AA", "ambientGroundColor": "#5A5C66"}},
                 "Ground": {"MeshRenderer": {"materials": [material("LightNightFloor")]}}}
    return stage("Level89", enemies, overrides=overrides,
                 scenery=[moon, switcher, board, fuse, platform("Crate", -0.4, 10.2, 0.9, 1.6, 1.6),
                          lantern("LanternLeft", -3.2, 9.5), lantern("LanternRight", 3.2, 11.5)])


def painted_wall_level():
    # Red and green enemies before a slate wall, blue balls at its foot. What strikes the wall
    # leaves a disc of its colour; anything else a pale one.
    wall = {"name": "Wall", "position": [0, 3.0, 8.6], "scale": [9.0, 6.0, 0.4],
            "components": [{"type": "MeshFilter", "primitive": "Box"},
                           {"type": "MeshRenderer", "materials": [material("LightPaintWall")]},
                           {"type": "MeshCollider"},
                           {"type": "MultiHitColorOnHit", "objectMaterial": material("LightPaintWall"),
                            "mat_R": "Materials/Enemy_Red", "mat_G": "Materials/Enemy_Green",
                            "mat_B": "Prefabs/Props/Materials/Rubber", "mat_N": material("LightPaintNeutral"),
                            "radius": 20, "textureResolution": 256}]}
    balls = [prop("Ball", x, 8.0, 0.35) for x in (-3.0, -0.4, 2.9)]
    for i, b in enumerate(balls):
        b["name"] = "Ball%d" % i
    enemies = [coloured(enemy("Red1", -1.4, 5.0, animation="Idle"), "Red"),
               coloured(enemy("Green1", 1.2, 5.4, animation="Wave"), "Green"),
               coloured(enemy("Red2", 2.6, 7.0, y=0.8, animation="Dance"), "Red"),
               coloured(enemy("Green2", -0.6, 7.2, animation="Cheer"), "Green")]
    return stage("Level90", enemies, scenery=[wall, platform("Step", 2.6, 7.0, 0.8, 1.4, 1.4)], props=balls)


def rainbow_fair_level():
    # Evening at the fair: the sun low and warm, arches and balloons cycling round the wheel, each
    # at its own speed.
    def arch(name, x, z, speed):
        return visual(name, [x, 2.4, z], [0.3, 4.8, 0.3], "LightBalloon", primitive="Cylinder",
                      components=[{"type": "Rainbow", "speed": speed}])
    balloons = [visual("Balloon%d" % i, [-3.0 + 1.5 * i, 3.6 + 0.3 * (i % 2), 15.0], [0.6, 0.75, 0.6], "LightBalloon",
                       primitive="Sphere", components=[{"type": "Rainbow", "speed": 0.15 + 0.05 * i}])
                for i in range(5)]
    gate = visual("GateTop", [0, 4.9, 12.0], [6.4, 0.3, 0.3], "LightBalloon", components=[{"type": "Rainbow"}])
    day = {"name": "Evening", "components": [{"type": "DaySetter", "dayTime": "Evening", "sunLight": "Sun"}]}
    enemies = [enemy("Visitor1", -1.0, 7.5, animation="Cheer"), enemy("Visitor2", 1.8, 9.5, y=0.6, animation="Dance"),
               enemy("Visitor3", -2.2, 12.5, y=1.4, animation="Wave")]
    return stage("Level91", enemies, theme="Dusk",
                 scenery=[day, gate, arch("ArchLeft", -3.2, 12.0, 0.25), arch("ArchRight", 3.2, 12.0, 0.4),
                          platform("Stand", 1.8, 9.5, 0.6, 1.8, 1.8), platform("Tower", -2.2, 12.5, 1.4, 1.6, 1.6)]
                 + balloons)


def matrix_level():
    # Agents under a tint that runs round the colour wheel: bodies, eyes and the hand share it.
    names = ["Agent1", "Agent2", "Agent3", "Agent4", "Agent5"]
    spots = [(-1.8, 7.5, 0), (0.0, 8.5, 0), (1.8, 7.5, 0), (-0.9, 11.5, 1.2), (0.9, 11.5, 1.2)]
    anims = ["Idle", "Dance", "Idle", "Cheer", "Cheer"]
    agents = []
    for name, (x, z, y), anim in zip(names, spots, anims):
        path = "Enemies/%s/" % name + HEAD
        agents.append(with_components(enemy(name, x, z, y=y, animation=anim),
                                      {"type": "EnemyEyeRenderersCache",
                                       "leftEyeWhiteRenderer": path + "LeftEye", "rightEyeWhiteRenderer": path + "RightEye"}))
    manager = {"name": "Matrix", "components": [
        {"type": "HandMaterialReplacer", "replaceHandMaterialsEnabled": False},
        {"type": "MatrixEffectVisualManager", "enemies": ["Enemies/" + n for n in names],
         "enemyEyeRenderersCaches": ["Enemies/" + n for n in names], "handMaterialReplacer": "Matrix",
         "targetMeshRenderers": ["Panel%d" % i for i in range(3)],
         "autoTransitionHSVEnabled": True, "transitionInitialHue": 0.33, "transitionHueSpeed": 0.08,
         "transitionSaturation": 0.8, "transitionValue": 1.0}]}
    panels = [visual("Panel%d" % i, [-3.0 + 3.0 * i, 2.2, 15.0], [2.4, 3.6, 0.2], "LightMatrixPanel") for i in range(3)]
    return stage("Level92", agents, theme="Steel",
                 scenery=[manager, platform("Dais", 0, 11.5, 1.2, width=3.6, depth=2.0)] + panels)


def levels():
    return {"Level89": night_level(), "Level90": painted_wall_level(), "Level91": rainbow_fair_level(),
            "Level92": matrix_level()}


def main():
    write_lit_materials(MATERIALS, 0.15)
    for name, (colour, glow) in GLOWING.items():
        write(os.path.join(ASSETS, "Levels", "Materials", name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": colour, "_EmissionColor": glow},
                          "floats": {"_Smoothness": 0.3}}) + "\n")
    write(os.path.join(ASSETS, "Levels", "Materials", "Sky_LightNight.mat.json"),
          json.dumps({"name": "Sky_LightNight", "shader": "Sky",
                      "colors": {"_SkyColor": "#0B1026", "_HorizonColor": "#28304F", "_GroundColor": "#1A1C24"}}) + "\n")
    write_levels(levels())


if __name__ == "__main__":
    main()
