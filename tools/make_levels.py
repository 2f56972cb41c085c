#!/usr/bin/env python3
"""Writes the playable level templates (assets/Levels/LevelNN.json), their materials
(assets/Levels/Materials) and the two level tables (assets/LevelTables/Standard.txt, Variant.txt).

Every level nests one stage template (assets/Prefabs/Stage.json, also written here): the camera
rig at the near end of a long ground, a sun, the player rig with its aim marker. A level adds its
rule, its "Enemies" container and whatever else is its own, and may override the stage's fields;
levels differ in their enemies (pose, animation, height), platforms, benches and props, and take
turns through a few themes (sky, floor, light; the stage wears the first, the others are overrides),
each floor checked to stand apart from every enemy colour. The order of the standard table (RAMP) is
a gentle difficulty ramp over the levels of every generator.
Run from anywhere: python3 tools/make_levels.py (add --tables to write only the tables, once every
other generator has written its levels).
"""
import json
import math
import os
import sys

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
FACING_CAMERA = [0, 180, 0]
CAMERA_POSITION = [0, 3.2, -3.5]
CAMERA_ROTATION = [22, 0, 0]

# Each theme: floor and far-floor colours, the sky gradient (top, horizon, below), the sun's colour,
# intensity and rotation, and the ambient sky and ground light.
THEMES = {
    "Day": {"floor": "#9A8C74", "far": "#8C8068", "sky": ["#5FA8EE", "#DCEBFA", "#C3B28F"],
            "sun": ["#FFF6E6", 1.1, [50, -30, 0]], "ambient": ["#8C949E", "#6B6258"]},
    "Dusk": {"floor": "#A08A84", "far": "#9A847E", "sky": ["#4B5EA8", "#F5B48C", "#97736C"],
             "sun": ["#FFD2A0", 1.05, [28, -55, 0]], "ambient": ["#8A869A", "#6A5550"]},
    "Snow": {"floor": "#A4A9B0", "far": "#989EA6", "sky": ["#7DB6EA", "#F2F7FC", "#D9E6FA"],
             "sun": ["#FFFFFF", 0.95, [60, -20, 0]], "ambient": ["#9AA2AE", "#8A93A0"]},
    "Steel": {"floor": "#7A7C80", "far": "#6E7074", "sky": ["#2E3F63", "#9FB2CC", "#8B94A7"],
              "sun": ["#E2EAFF", 1.2, [45, 25, 0]], "ambient": ["#828A96", "#5A5E66"]},
}
THEME_ORDER = ["Day", "Dusk", "Snow", "Steel"]
# Base colours of every enemy material (assets/Materials/Enemy*.mat.json, living ones).
ENEMY_COLOURS = ["#F2C14E", "#2E2E38", "#3D8BEA", "#4CC45A", "#F57FC0", "#9456E0", "#E8453C"]
MIN_FLOOR_CONTRAST = 40  # CIE76 difference between any enemy colour and any floor as lit

MATERIALS = {
    "Floor": THEMES["Day"]["floor"],
    "FloorFar": THEMES["Day"]["far"],
    "Platform": "#E9DCC2",
    "PlatformSide": "#C9B48E",
    "Bench": "#8E5B3A",
    "Pillar": "#A7B4C6",
}


def material(name):
    return "Levels/Materials/" + name


def floor_material(theme, far=False):
    base = "FloorFar" if far else "Floor"
    return base if theme == "Day" else base + "_" + theme


def theme_of(name):
    """Levels take turns through the themes, so neighbours in a table never look alike."""
    digits = "".join(c for c in name if c.isdigit())
    return THEME_ORDER[(int(digits) - 1) % len(THEME_ORDER)] if digits else THEME_ORDER[0]


def lab(colour):
    r, g, b = rgb(colour)
    lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in (r, g, b)]
    x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047
    y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883
    f = [t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116 for t in (x, y, z)]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def contrast(a, b):
    return sum((p - q) ** 2 for p, q in zip(lab(a), lab(b))) ** 0.5


def rgb(colour):
    return [int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5)]


def lit_floor(colour, theme):
    """The floor's colour on screen: ambient sky light plus the sun at its elevation."""
    sun, intensity, rotation = theme["sun"]
    gain = [a + s * intensity * math.sin(math.radians(rotation[0]))
            for a, s in zip(rgb(theme["ambient"][0]), rgb(sun))]
    return "#" + "".join("%02X" % round(min(1.0, c * g) * 255) for c, g in zip(rgb(colour), gain))


def check_themes():
    for name, theme in THEMES.items():
        for floor in (lit_floor(theme["floor"], theme), lit_floor(theme["far"], theme)):
            for enemy_colour in ENEMY_COLOURS:
                if contrast(floor, enemy_colour) < MIN_FLOOR_CONTRAST:
                    raise SystemExit("make_levels: enemy colour %s is hard to see on the %s floor %s (%.0f < %d)"
                                     % (enemy_colour, name, floor, contrast(floor, enemy_colour), MIN_FLOOR_CONTRAST))


def box(name, position, size, mat="Platform", layer=None):
    node = {"name": name, "position": position, "scale": size,
            "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": "Box"},
                           {"type": "MeshRenderer", "materials": [material(mat)]}]}
    if layer is not None:
        node["layer"] = layer
    return node


def platform(name, x, z, height, width=2.2, depth=2.2):
    """A block whose top is at `height`."""
    return box(name, [x, height / 2, z], [width, height, depth], "PlatformSide")


def bench(name, x, z, height=0.45):
    return box(name, [x, height / 2, z], [1.0, height, 0.5], "Bench")


def enemy(name, x, z, y=0.0, animation=None, free_pose=None, turn=0.0, override_dead_power=None):
    fields = {}
    if animation:
        fields["animationName"] = animation
    if free_pose:
        fields["isFreePose"] = True
    if override_dead_power is not None:
        fields["overrideDeadPower"] = override_dead_power
    node = {"template": "Prefabs/Enemy", "name": name, "position": [x, y, z],
            "rotation": [0, 180 + turn, 0]}
    overrides = {}
    if fields:
        overrides[""] = {"Enemy": fields}
    for bone, rotation in (free_pose or {}).items():
        overrides[bone] = {"rotation": rotation}
    if overrides:
        node["overrides"] = overrides
    return node


def seated(name, x, z, bench_height=0.45, animation="Sitting_Idle"):
    """An enemy on a bench: its shortened capsule rests on the seat."""
    return enemy(name, x, z, y=bench_height - 0.1, animation=animation)


def prop(kind, x, z, y):
    return {"template": "Prefabs/Props/" + kind, "name": kind, "position": [x, y, z]}


# Hand-made poses for free-pose enemies (bone -> local Euler rotation).
ARM = "Hips/Spine/Chest/{}UpperArm"
FOREARM = ARM + "/{}LowerArm"
SURRENDER = {ARM.format("Left"): [0, 0, -165], ARM.format("Right"): [0, 0, 165],
             FOREARM.format("Left", "Left"): [0, 0, 10], FOREARM.format("Right", "Right"): [0, 0, -10]}
POINTING = {ARM.format("Right"): [-90, 0, 0], "Hips/Spine/Chest": [0, -20, 0],
            ARM.format("Left"): [0, 0, -20]}
FLEXING = {ARM.format("Left"): [0, 0, -90], FOREARM.format("Left", "Left"): [0, 0, -100],
           ARM.format("Right"): [0, 0, 90], FOREARM.format("Right", "Right"): [0, 0, 100]}
THINKING = {ARM.format("Right"): [-60, 0, 20], FOREARM.format("Right", "Right"): [-110, 0, 0],
            "Hips/Spine/Chest/Head": [10, 0, 10]}


def camera(theme):
    return {"type": "Camera", "fieldOfView": 60, "clearFlags": "Skybox", "backgroundColor": THEMES[theme]["sky"][1]}


def sun(theme):
    colour, intensity, _ = THEMES[theme]["sun"]
    return {"type": "Light", "color": colour, "intensity": intensity}


def lighting(theme):
    sky, ground = THEMES[theme]["ambient"]
    return {"type": "SceneLighting", "sun": "Sun", "skybox": material("Sky_" + theme), "ambientSkyColor": sky,
            "ambientGroundColor": ground}


def stage_template():
    """The stage every level nests: camera rig, sun, lighting, ground and the player with its aim marker."""
    theme = THEME_ORDER[0]
    return {
        "name": "Stage",
        "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": CAMERA_POSITION, "rotation": CAMERA_ROTATION,
             "components": [camera(theme), {"type": "CameraBrain", "defaultBlend": 0}, {"type": "AudioListener"}]},
            {"name": "Sun", "rotation": THEMES[theme]["sun"][2], "components": [sun(theme)]},
            {"name": "Lighting", "components": [lighting(theme)]},
            box("Ground", [0, -0.5, 10], [16, 1, 34], floor_material(theme)),
            box("GroundFar", [0, -0.52, 34], [40, 1, 20], floor_material(theme, far=True)),
            {"name": "Player",
             "components": [{"type": "Player", "target": "Player/Target", "virtualCamera": "Player/VirtualCamera",
                             "throwForce": 60}],
             "children": [
                 {"name": "VirtualCamera", "position": CAMERA_POSITION, "rotation": CAMERA_ROTATION,
                  "components": [{"type": "VirtualCamera"}]},
                 {"template": "Prefabs/Props/Crosshair", "name": "Target"},
             ]},
        ]}


def theme_overrides(theme):
    """What a level of `theme` changes in the stage (nothing for the stage's own theme)."""
    if theme == THEME_ORDER[0]:
        return {}
    fields = lambda component: {k: v for k, v in component.items() if k != "type"}
    return {"Main Camera": {"Camera": fields(camera(theme))},
            "Sun": {"rotation": THEMES[theme]["sun"][2], "Light": fields(sun(theme))},
            "Lighting": {"SceneLighting": fields(lighting(theme))},
            "Ground": {"MeshRenderer": {"materials": [material(floor_material(theme))]}},
            "GroundFar": {"MeshRenderer": {"materials": [material(floor_material(theme, far=True))]}}}


STAGE = "Prefabs/Stage"


def stage(name, enemies, scenery=(), props=(), rule=None, delay=0.0, ui=None, overrides=None, theme=None):
    """A level: the shared stage with this level's rule, scenery, props, enemies and UI added.
    `overrides` changes the stage's own nodes, keyed by their path in the stage template
    (for example {"Player": {"Player": {"throwForce": 80}}}); `theme` (default: the level's turn)
    dresses its sky, floor and light."""
    level_component = {"type": "Level", "player": "Player", "enemyParent": "Enemies",
                       "levelCompleteDelayTime": delay}
    components = [level_component]
    if rule:
        level_component["completeRule"] = "."
        components.append(rule)
    children = list(scenery) + list(props)
    children.append({"name": "Enemies", "components": [{"type": "EnemyParent"}], "children": list(enemies)})
    if ui:
        children.append(ui)
    overrides = {**theme_overrides(theme or theme_of(name)), **(overrides or {})}
    level = {"template": STAGE, "name": name}
    if overrides:
        level["overrides"] = overrides
    level["components"] = components
    level["children"] = children
    return level


def countdown_ui():
    return {"name": "TimeUi",
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "referenceResolution": [1080, 1920], "sortingOrder": 1}],
            "children": [{"name": "Countdown",
                          "components": [
                              {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                               "pivot": [0.5, 1], "anchoredPosition": [0, -420], "sizeDelta": [400, 200]},
                              {"type": "Text", "text": "10", "fontSize": 150, "alignment": "MiddleCenter",
                               "color": "#FFFFFF", "raycastTarget": False},
                              {"type": "Shadow", "effectDistance": [4, -4]},
                              {"type": "TimeLimitUi", "countdownText": "TimeUi/Countdown"}]}]}


def levels():
    L = {}
    L["Level01"] = stage("Level01", [enemy("Enemy", 0, 6, animation="Idle")])
    L["Level02"] = stage("Level02", [enemy("Enemy1", -1.2, 6, animation="Idle"),
                                     enemy("Enemy2", 1.3, 7.5, animation="Wave")])
    L["Level03"] = stage("Level03", [enemy("Enemy1", -1.8, 7, animation="Walk", turn=20),
                                     enemy("Enemy2", 0, 8, animation="Dance"),
                                     enemy("Enemy3", 1.8, 7, animation="Idle", turn=-20)])
    L["Level04"] = stage("Level04", [enemy("Enemy1", -1.2, 6, animation="Idle"),
                                     enemy("OnBlock", 1.4, 9, y=1.0, animation="Cheer")],
                         scenery=[platform("Block", 1.4, 9, 1.0)])
    L["Level05"] = stage("Level05", [seated("Sitter", 0, 7), enemy("Enemy", -1.8, 8.5, animation="Wave")],
                         scenery=[bench("Bench", 0, 7)], props=[prop("Crate", 1.8, 6.5, 0.4)])
    L["Level06"] = stage("Level06", [enemy("Low", -1.8, 7, animation="Idle"),
                                     enemy("Middle", 0, 10, y=1.5, animation="Dance"),
                                     enemy("High", 2.0, 13, y=2.5, animation="Cheer")],
                         scenery=[platform("MiddleBlock", 0, 10, 1.5), platform("HighBlock", 2.0, 13, 2.5)])
    L["Level07"] = stage("Level07", [enemy("HandsUp", -1.5, 7, free_pose=SURRENDER),
                                     enemy("Pointer", 1.5, 7.5, free_pose=POINTING, turn=-25),
                                     enemy("Walker", 0, 10, animation="Walk")])
    L["Level08"] = stage("Level08", [enemy("Dancer1", -1.8, 11, y=1.2, animation="Dance"),
                                     enemy("Dancer2", 0, 11.5, y=1.2, animation="Dance"),
                                     enemy("Dancer3", 1.8, 11, y=1.2, animation="Dance")],
                         scenery=[platform("Stage", 0, 11.3, 1.2, width=6.0, depth=2.4)],
                         rule={"type": "TimeLimitRule", "timeLimit": 10, "timeLimitUi": "TimeUi/Countdown"},
                         ui=countdown_ui())
    L["Level09"] = stage("Level09", [enemy("Front", 0, 7, animation="Idle"),
                                     enemy("Left", -0.9, 8, animation="Cheer"),
                                     enemy("Right", 0.9, 8, animation="Cheer"),
                                     enemy("Back", 0, 9, animation="Dance")])
    L["Level10"] = stage("Level10", [seated("SitterLeft", -1.5, 7), seated("SitterRight", 1.5, 8),
                                     enemy("Standing1", -0.5, 10.5, animation="Wave"),
                                     enemy("Standing2", 1.0, 11.5, animation="Idle")],
                         scenery=[bench("BenchLeft", -1.5, 7), bench("BenchRight", 1.5, 8)],
                         props=[prop("Barrel", 0.2, 6, 0.45)])
    L["Level11"] = stage("Level11", [enemy("Ground", -1.6, 8, animation="Idle"),
                                     enemy("Step1", 1.3, 10.5, y=0.8, animation="Walk", turn=-15),
                                     enemy("Step2", -0.9, 13, y=1.6, animation="Cheer", turn=10),
                                     enemy("Top", 1.0, 15.5, y=2.4, animation="Dance")],
                         scenery=[platform("Step1Block", 1.3, 10.5, 0.8, 1.8, 1.8),
                                  platform("Step2Block", -0.9, 13, 1.6, 1.8, 1.8),
                                  platform("TopBlock", 1.0, 15.5, 2.4, 1.8, 1.8)])
    L["Level12"] = stage("Level12", [enemy("Enemy1", -2.0, 7, animation="Walk", turn=30),
                                     enemy("Enemy2", -0.7, 9, animation="Idle"),
                                     enemy("Enemy3", 0.7, 8, animation="Dance"),
                                     enemy("Enemy4", 2.0, 10, animation="Wave"),
                                     enemy("Enemy5", 0, 12, animation="Cheer")],
                         props=[prop("Ball", -1.0, 5.5, 0.35), prop("Crate", 1.3, 5.8, 0.4)])
    L["Level13"] = stage("Level13", [enemy("LeftHigh", -2.2, 11, y=2.4, animation="Cheer", turn=20),
                                     enemy("RightHigh", 2.2, 11, y=2.4, animation="Cheer", turn=-20),
                                     enemy("Middle", 0, 8, animation="Idle"),
                                     enemy("Behind", 0, 12, animation="Dance")],
                         scenery=[platform("LeftTower", -2.2, 11, 2.4, width=1.6, depth=1.6),
                                  platform("RightTower", 2.2, 11, 2.4, width=1.6, depth=1.6)])
    L["Level14"] = stage("Level14", [enemy("OnPillar", 0, 12, y=2.0, free_pose=FLEXING),
                                     enemy("Waver1", -1.8, 8, animation="Wave", turn=15),
                                     enemy("Waver2", 1.8, 8.5, animation="Wave", turn=-15),
                                     seated("Thinker", 0, 6.5)],
                         scenery=[box("Pillar", [0, 1.0, 12], [1.2, 2.0, 1.2], "Pillar"), bench("Bench", 0, 6.5)])
    L["Level15"] = stage("Level15", [enemy("Base1", -1.6, 8, animation="Idle"),
                                     enemy("Base2", 0, 8, animation="Cheer"),
                                     enemy("Base3", 1.6, 8, animation="Idle"),
                                     enemy("Mid1", -0.8, 10.5, y=1.0, animation="Dance"),
                                     enemy("Mid2", 0.8, 10.5, y=1.0, animation="Dance"),
                                     enemy("Top", 0, 13, y=2.0, animation="Cheer")],
                         scenery=[platform("MidStep", 0, 10.5, 1.0, width=3.6, depth=2.2),
                                  platform("TopStep", 0, 13, 2.0, width=2.2, depth=2.2)])
    L["Level16"] = stage("Level16", [seated("Sitter", -1.8, 7), enemy("Thinker", 1.8, 7, free_pose=THINKING),
                                     enemy("Walker", 0, 9, animation="Walk"),
                                     enemy("High1", -2.4, 11, y=2.2, animation="Dance", turn=20),
                                     enemy("High2", 2.4, 11, y=2.2, animation="Dance", turn=-20),
                                     enemy("Far1", -0.7, 14.6, y=1.2, animation="Wave"),
                                     enemy("Far2", 0.7, 14.6, y=1.2, animation="Cheer")],
                         scenery=[bench("Bench", -1.8, 7), platform("LeftBlock", -2.4, 11, 2.2, 1.6, 1.6),
                                  platform("RightBlock", 2.4, 11, 2.2, 1.6, 1.6),
                                  platform("BackStage", 0, 16, 1.2, width=4.0, depth=4.0)],
                         props=[prop("Barrel", 0, 6, 0.45), prop("Ball", -0.8, 10.5, 0.35)])
    return L


# The order of the standard table, across every level generator: the basics first, each new
# mechanism alone between two of them, then the families take turns, and the mixed levels last.
# Names whose file does not exist (yet) are left out, so the order holds as generators land.
# Ranges: 01-16 the basics (this file), 17-24 contact, destruction and reaction gimmicks, 25-32
# forces, spawners and movers, 33-44 devices and movers, 45-56 enemy behaviours and hazards,
# 57-68 puzzles and weapons, 69-80 vehicles, the suction cup and the crystals (79, 80 mixed).
RAMP = [
    1, 2, 3, 4, 5, 6, 17, 7, 18, 8, 25, 9, 69, 10, 23, 11, 70, 12, 19, 13, 26, 14, 73, 15, 20, 16,
    21, 27, 71, 33, 45, 57, 22, 28, 72, 34, 46, 58, 24, 29, 74, 35, 47, 59, 30, 75, 36, 48, 60,
    31, 76, 37, 49, 61, 32, 77, 38, 50, 62, 78, 39, 51, 63, 40, 52, 64, 41, 53, 65, 42, 54, 66,
    43, 55, 67, 81, 85, 89, 93, 97, 44, 56, 68, 82, 86, 90, 94, 98, 83, 87, 91, 95, 79, 84, 88,
    92, 96, 80,
]


def level_exists(name):
    return os.path.exists(os.path.join(ASSETS, "Levels", name + ".json"))


def standard_table():
    return [name for name in ("Level%02d" % n for n in RAMP) if level_exists(name)]


# The alternative ramp: the time-limit level and the first tower come earlier.
VARIANT = ["Level01", "Level02", "Level04", "Level03", "Level08", "Level05", "Level06", "Level09",
           "Level07", "Level11", "Level10", "Level12", "Level13", "Level15", "Level14", "Level16"]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def write_lit_materials(materials, smoothness, folder=os.path.join("Levels", "Materials")):
    """One lit material per name: colour."""
    for name, colour in materials.items():
        write(os.path.join(ASSETS, folder, name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": colour},
                          "floats": {"_Smoothness": smoothness}}) + "\n")


def write_levels(levels):
    """Each level (name: level) as Levels/<name>.json."""
    for name, level in levels.items():
        write(os.path.join(ASSETS, "Levels", name + ".json"), json.dumps(level, indent=1, ensure_ascii=False) + "\n")


def write_tables():
    standard = standard_table()
    write(os.path.join(ASSETS, "LevelTables", "Standard.txt"), "\n".join(standard) + "\n")
    write(os.path.join(ASSETS, "LevelTables", "Variant.txt"), "\n".join(VARIANT) + "\n")
    write(os.path.join(ASSETS, "LevelSelect", "LevelSelectParameterTable.levelselect.json"),
          json.dumps({"levels": ["Levels/" + name for name in standard]}, indent=1) + "\n")


def main():
    if sys.argv[1:] == ["--tables"]:
        write_tables()
        return
    check_themes()
    write(os.path.join(ASSETS, STAGE + ".json"), json.dumps(stage_template(), indent=1, ensure_ascii=False) + "\n")
    materials = dict(MATERIALS)
    for theme, look in THEMES.items():
        materials[floor_material(theme)] = look["floor"]
        materials[floor_material(theme, far=True)] = look["far"]
        top, horizon, below = look["sky"]
        write(os.path.join(ASSETS, "Levels", "Materials", "Sky_" + theme + ".mat.json"),
              json.dumps({"name": "Sky_" + theme, "shader": "Sky",
                          "colors": {"_SkyColor": top, "_HorizonColor": horizon, "_GroundColor": below}}) + "\n")
    for name, colour in materials.items():
        write(os.path.join(ASSETS, "Levels", "Materials", name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": colour},
                          "floats": {"_Smoothness": 0.15}}) + "\n")
    write_levels(levels())
    write_tables()


if __name__ == "__main__":
    main()
