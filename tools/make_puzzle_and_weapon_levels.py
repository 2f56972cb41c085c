#!/usr/bin/env python3
"""Writes the levels built around the whack-a-mole designs (assets/Levels/Level57.json to Level59.json)
and their materials (assets/Levels/Materials). The stage and the enemy, platform and material helpers
come from make_levels.py, which also lists these levels in the standard table.

Level57 a table whose moles pop up at random holes, Level58 moles that rise out of the lawn and
reappear elsewhere, Level59 moles sharing the holes of one manager.
Run from anywhere: python3 tools/make_puzzle_and_weapon_levels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, box, enemy, stage, write  # noqa: E402
from make_force_motion_levels import visual, with_components  # noqa: E402

MATERIALS = {
    "MoleTable": "#6F8F3A",
    "MoleHole": "#3B2A1E",
}
# Deep enough that a mole waiting below the lawn is out of sight.
BURIED = -1.95


def hole(name, x, z, y):
    return visual(name, [x, y + 0.01, z], [0.9, 0.02, 0.9], "MoleHole", primitive="Cylinder")


def mole_table_level():
    # Four holes on a raised table; three moles pop up at random free ones and sink again.
    top = 0.9
    spots = [(-2.0, 9.0), (-0.7, 10.2), (0.7, 9.0), (2.0, 10.2)]
    points = [{"name": "Point%d" % i, "position": [x, top, z], "rotation": [0, 180, 0],
               "children": [{"name": "Up", "position": [0, 0.02, 0]}]} for i, (x, z) in enumerate(spots)]
    table = {"name": "MoleTable",
             "components": [{"type": "MoguraTable", "spawnPoints": ["MoleTable/Point%d" % i for i in range(len(spots))],
                             "enemyParent": "Enemies", "popUpDelay": 0.4, "appearTime": 2.6}],
             "children": points}
    moles = [with_components(enemy("Mole%d" % i, 0, 14 + i, animation="Idle"), {"type": "Mogura"})
             for i in range(3)]
    return stage("Level57", moles,
                 scenery=[box("Table", [0, top / 2, 9.6], [5.6, top, 2.8], "MoleTable"), table]
                 + [hole("Hole%d" % i, x, z, top) for i, (x, z) in enumerate(spots)])


def rising_moles_level():
    # Moles wait below the lawn, rise for three seconds and come up again somewhere else.
    moles = [with_components(enemy("Mole%d" % i, x, z, y=BURIED, animation="Wave"),
                             {"type": "WhackAMole", "popUpHeight": -BURIED, "popUpDuration": 3,
                              "moveRangeX": [-2.4, 2.4], "moveDelay": 0.8 + 0.4 * i})
             for i, (x, z) in enumerate([(-1.2, 8.5), (1.4, 11.5)])]
    return stage("Level58", moles,
                 scenery=[hole("Lane%d" % i, 0, z, 0) for i, z in enumerate([8.5, 11.5])])


def shared_holes_level():
    # Five holes, three moles: each takes a free hole, rises, waits and gives the hole back.
    spots = [(-2.2, 8.0), (0, 8.6), (2.2, 8.0), (-1.2, 11.0), (1.2, 11.0)]
    manager = {"name": "MoleHoles", "components": [{"type": "Mogura2Manager"}],
               "children": [{"name": "Hole_%d" % i, "position": [x, 0, z]} for i, (x, z) in enumerate(spots)]}
    moles = [with_components(enemy("Mole%d" % i, 0, 14 + i, y=BURIED, animation="Cheer"),
                             {"type": "Mogura2", "startDelay": 0.3 + 0.7 * i, "aoriDelay": 3, "moveDelay": 0.6,
                              "popUpHeight": 0, "moveSpeed": 3})
             for i in range(3)]
    return stage("Level59", moles,
                 scenery=[manager] + [hole("HoleMark%d" % i, x, z, 0) for i, (x, z) in enumerate(spots)])


def levels():
    return {"Level57": mole_table_level(), "Level58": rising_moles_level(), "Level59": shared_holes_level()}


def main():
    for name, colour in MATERIALS.items():
        write(os.path.join(ASSETS, "Levels", "Materials", name + ".mat.json"),
              json.dumps({"name": name, "shader": "Lit", "colors": {"_BaseColor": colour},
                          "floats": {"_Smoothness": 0.1}}) + "\n")
    for name, level in levels().items():
        write(os.path.join(ASSETS, "Levels", name + ".json"), json.dumps(level, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
