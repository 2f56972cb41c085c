#!/usr/bin/env python3
"""Writes the self-playing showcase level assets/Levels/Demo/Showcase.json and the scene
assets/Scenes/Demo.json that plays it (fling --scene Scenes/Demo).

The level is the first level's set (camera, ground, player, one enemy) with a DemoLevel whose track
is scripted here, one sample per frame at 60 Hz in the form `fling --record-demo` writes: aim at the
enemy and launch (the fist catches it), aim down the field and release (the fist throws it), then
watch it land. Every pass respawns the enemy; a day-long time limit keeps the level going.

    tools/make_demo_level.py
"""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
RATE = 60.0

# (seconds, pressed, aim point at the start of the phase, aim point at its end)
PHASES = [
    (0.35, True, (0.35, 1.25, 5.8), (0.0, 1.05, 5.8)),   # aim at the enemy's chest, launch on release
    (1.25, False, (0.0, 1.05, 5.8), (0.0, 1.05, 5.8)),   # the fist flies, catches and comes back
    (0.30, True, (1.2, 0.0, 12.0), (2.6, 0.0, 13.0)),    # aim down the field, throw on release
    (2.60, False, (2.6, 0.0, 13.0), (2.6, 0.0, 13.0)),   # the enemy flies and lands
]


def track():
    samples = []
    t = 0.0
    for seconds, pressed, start, end in PHASES:
        frames = int(round(seconds * RATE))
        for i in range(frames):
            f = i / max(1, frames - 1)
            pos = [round(a + (b - a) * f, 4) for a, b in zip(start, end)]
            samples.append({"time": round(t, 5), "pos": pos, "pointerDown": pressed})
            t += 1.0 / RATE
    return samples


def main() -> int:
    with open(os.path.join(ASSETS, "Levels", "Level01.json")) as f:
        base = json.load(f)
    level = copy.deepcopy(base)
    level["name"] = "Showcase"
    level["components"] = [
        {"type": "Level", "player": "Player", "enemyParent": "Enemies", "completeRule": ".",
         "levelCompleteDelayTime": 0.0},
        {"type": "TimeLimitRule", "timeLimit": 86400},
        {"type": "DemoLevel", "level": ".", "timeScale": 1, "handTimeScale": 1,
         "enemyPrefabs": ["Enemies/Enemy"], "inputs": track()},
    ]
    out = os.path.join(ASSETS, "Levels", "Demo", "Showcase.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")
    scene = {"template": "Scenes/Main", "name": "Main",
             "children": [{"template": "Levels/Demo/Showcase", "name": "Showcase"}]}
    with open(os.path.join(ASSETS, "Scenes", "Demo.json"), "w") as f:
        json.dump(scene, f, indent=4)
        f.write("\n")
    print(f"{os.path.relpath(out)}: {len(level['components'][2]['inputs'])} samples")
    return 0


if __name__ == "__main__":
    sys.exit(main())
