#!/usr/bin/env python3
"""Writes the enemy's looping keyframe clips (assets/Animations/<Name>.anim.json) and its animator
controller (assets/Animations/Controllers/Enemy.controller.json).

The clips animate the bone hierarchy of Prefabs/Enemy (tools/make_enemy_prefab.py): every bone
rests at identity rotation with the limbs hanging down, so a clip key is the bone's local Euler
rotation in degrees. +X swings a hanging limb backwards, -X forwards; +Z turns it towards +X.
Run from anywhere: python3 tools/make_animations.py
"""
import json
import math
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Animations")

HIPS = "Hips"
SPINE = "Hips/Spine"
CHEST = "Hips/Spine/Chest"
HEAD = "Hips/Spine/Chest/Head"
L_ARM = "Hips/Spine/Chest/LeftUpperArm"
L_FOREARM = L_ARM + "/LeftLowerArm"
R_ARM = "Hips/Spine/Chest/RightUpperArm"
R_FOREARM = R_ARM + "/RightLowerArm"
L_LEG = "Hips/LeftUpperLeg"
L_SHIN = L_LEG + "/LeftLowerLeg"
R_LEG = "Hips/RightUpperLeg"
R_SHIN = R_LEG + "/RightLowerLeg"

HIPS_HEIGHT = 0.95  # the prefab's rest height of the hips bone


def wave(t, length, phase=0.0):
    """sin over one loop of `length` seconds, `phase` in loops."""
    return math.sin(2 * math.pi * (t / length + phase))


def clip(length, samples, tracks):
    """tracks: {path: {"rotation": f(t) -> (x, y, z), "position": f(t) -> (x, y, z)}}."""
    out = {"loop": True, "length": length, "tracks": []}
    for path, channels in tracks.items():
        track = {"path": path}
        for channel in ("position", "rotation"):
            f = channels.get(channel)
            if not f:
                continue
            keys = []
            for i in range(samples + 1):
                t = length * i / samples
                keys.append([round(t, 4)] + [round(v, 4) for v in f(t)])
            track[channel] = keys
        out["tracks"].append(track)
    return out


def walk():
    n = 1.0

    def leg(phase):
        return lambda t: (-28 * wave(t, n, phase), 0, 0)

    def shin(phase):
        # The knee bends while the leg swings back and straightens on the way forward.
        return lambda t: (20 + 20 * wave(t, n, phase + 0.25), 0, 0)

    def arm(phase, side):
        return lambda t: (22 * wave(t, n, phase), 0, side * 6)

    return clip(n, 12, {
        HIPS: {"position": lambda t: (0, HIPS_HEIGHT + 0.03 * abs(wave(t, n)), 0),
               "rotation": lambda t: (0, 6 * wave(t, n), 0)},
        CHEST: {"rotation": lambda t: (4, -9 * wave(t, n), 0)},
        L_LEG: {"rotation": leg(0.0)}, L_SHIN: {"rotation": shin(0.0)},
        R_LEG: {"rotation": leg(0.5)}, R_SHIN: {"rotation": shin(0.5)},
        L_ARM: {"rotation": arm(0.5, -1)}, L_FOREARM: {"rotation": lambda t: (-20, 0, 0)},
        R_ARM: {"rotation": arm(0.0, 1)}, R_FOREARM: {"rotation": lambda t: (-20, 0, 0)},
    })


def idle():
    n = 2.0
    return clip(n, 8, {
        HIPS: {"position": lambda t: (0, HIPS_HEIGHT - 0.01 + 0.01 * wave(t, n), 0)},
        CHEST: {"rotation": lambda t: (2 * wave(t, n), 0, 0)},
        HEAD: {"rotation": lambda t: (-2 * wave(t, n, 0.2), 0, 0)},
        L_ARM: {"rotation": lambda t: (0, 0, -5 - 2 * wave(t, n))},
        R_ARM: {"rotation": lambda t: (0, 0, 5 + 2 * wave(t, n))},
        L_FOREARM: {"rotation": lambda t: (-10, 0, 0)},
        R_FOREARM: {"rotation": lambda t: (-10, 0, 0)},
    })


def dance():
    n = 1.0
    return clip(n, 12, {
        HIPS: {"position": lambda t: (0.06 * wave(t, n), HIPS_HEIGHT - 0.05 + 0.04 * abs(wave(t, n)), 0),
               "rotation": lambda t: (0, 0, 8 * wave(t, n))},
        CHEST: {"rotation": lambda t: (0, 12 * wave(t, n, 0.25), -14 * wave(t, n))},
        HEAD: {"rotation": lambda t: (0, 0, 12 * wave(t, n))},
        L_ARM: {"rotation": lambda t: (0, 0, -140 - 25 * wave(t, n))},
        L_FOREARM: {"rotation": lambda t: (0, 0, -30 * wave(t, n, 0.25))},
        R_ARM: {"rotation": lambda t: (0, 0, 140 - 25 * wave(t, n))},
        R_FOREARM: {"rotation": lambda t: (0, 0, 30 * wave(t, n, 0.25))},
        L_LEG: {"rotation": lambda t: (-10, 0, -8)}, L_SHIN: {"rotation": lambda t: (18 + 10 * abs(wave(t, n)), 0, 0)},
        R_LEG: {"rotation": lambda t: (-10, 0, 8)}, R_SHIN: {"rotation": lambda t: (18 + 10 * abs(wave(t, n)), 0, 0)},
    })


def sitting_idle():
    # Seated on a bench: the hips drop to just above the seat, thighs forward, shins down.
    n = 2.0
    return clip(n, 8, {
        HIPS: {"position": lambda t: (0, 0.3, 0)},
        CHEST: {"rotation": lambda t: (6 + 2 * wave(t, n), 0, 0)},
        HEAD: {"rotation": lambda t: (-4, 5 * wave(t, n, 0.3), 0)},
        L_LEG: {"rotation": lambda t: (-90, 0, -4)}, L_SHIN: {"rotation": lambda t: (88 + 4 * wave(t, n), 0, 0)},
        R_LEG: {"rotation": lambda t: (-90, 0, 4)}, R_SHIN: {"rotation": lambda t: (88 - 4 * wave(t, n), 0, 0)},
        L_ARM: {"rotation": lambda t: (-35, 0, -8)}, L_FOREARM: {"rotation": lambda t: (-45, 0, 0)},
        R_ARM: {"rotation": lambda t: (-35, 0, 8)}, R_FOREARM: {"rotation": lambda t: (-45, 0, 0)},
    })


def wave_hello():
    n = 1.2
    return clip(n, 12, {
        HIPS: {"position": lambda t: (0, HIPS_HEIGHT - 0.01, 0)},
        CHEST: {"rotation": lambda t: (0, 0, -4)},
        HEAD: {"rotation": lambda t: (0, 0, 6 * wave(t, n))},
        R_ARM: {"rotation": lambda t: (0, 0, 150)},
        R_FOREARM: {"rotation": lambda t: (0, 0, 35 * wave(t, n))},
        L_ARM: {"rotation": lambda t: (0, 0, -6)},
        L_FOREARM: {"rotation": lambda t: (-15, 0, 0)},
    })


def cheer():
    n = 0.6
    return clip(n, 10, {
        HIPS: {"position": lambda t: (0, HIPS_HEIGHT - 0.04 + 0.05 * abs(wave(t, n / 2)), 0)},
        CHEST: {"rotation": lambda t: (-6, 0, 0)},
        HEAD: {"rotation": lambda t: (-10, 0, 0)},
        L_ARM: {"rotation": lambda t: (0, 0, -155 - 10 * wave(t, n))},
        R_ARM: {"rotation": lambda t: (0, 0, 155 + 10 * wave(t, n))},
        L_FOREARM: {"rotation": lambda t: (0, 0, -20 - 20 * wave(t, n))},
        R_FOREARM: {"rotation": lambda t: (0, 0, 20 + 20 * wave(t, n))},
        L_LEG: {"rotation": lambda t: (-8, 0, 0)}, L_SHIN: {"rotation": lambda t: (14 + 8 * wave(t, n), 0, 0)},
        R_LEG: {"rotation": lambda t: (-8, 0, 0)}, R_SHIN: {"rotation": lambda t: (14 + 8 * wave(t, n), 0, 0)},
    })


CLIPS = {
    "Walk": walk,
    "Idle": idle,
    "Dance": dance,
    "Sitting_Idle": sitting_idle,
    "Wave": wave_hello,
    "Cheer": cheer,
}

CONTROLLER = {
    "parameters": [],
    "layers": [{
        "name": "Base Layer",
        "weight": 1,
        "defaultState": "Default",
        # The enemy overrides the slot with its own clip (Enemy.ChangeAnimation).
        "states": [{"name": "Default", "slot": "Default"}],
        "transitions": [],
    }],
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1)
    # One key per line: collapse the innermost arrays of numbers.
    text = re.sub(r"\[\s*(-?[\d.e-]+(?:,\s*-?[\d.e-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")


def main():
    for name, make in CLIPS.items():
        write(os.path.join(ROOT, name + ".anim.json"), make())
    write(os.path.join(ROOT, "Controllers", "Enemy.controller.json"), CONTROLLER)


if __name__ == "__main__":
    main()
