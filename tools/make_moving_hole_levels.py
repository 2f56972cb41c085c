#!/usr/bin/env python3
"""Writes the levels built around the hole that slides through the ground (assets/Levels/Level97.json
and Level98.json) and their materials (assets/Levels/Materials). The stage and the enemy, prop and
material helpers come from make_levels.py, which also lists these levels in the standard table.

Each level swaps the stage's box ground for an outline ground that the hole cuts: whatever the hole
passes under drops into a deadly pit below.
Level97 a hole drifting across a lawn under a line of guests until it stops at its far end,
Level98 an island whose hole rocks back and forth along a diagonal of guests, some standing on crates.
Run from anywhere: python3 tools/make_moving_hole_levels.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import ASSETS, enemy, floor_material, material, prop, stage, theme_of, write_lit_materials, write_levels  # noqa: E402
from make_force_motion_levels import visual  # noqa: E402
from make_gimmick_levels import call  # noqa: E402

MATERIALS = {"MovingHolePit": "#1E1A18"}
# The stage's ground reaches from z = -7 to 27; the outline ground takes its place.
PIT_DEPTH = -3.0


def outline_ground(name, points, level_name):
    return {"name": name,
            "components": [{"type": "Outline2D", "outerPath": points, "thickness": 1.0},
                           {"type": "MeshFilter"},
                           {"type": "MeshRenderer", "materials": [material(floor_material(theme_of(level_name)))]},
                           {"type": "MeshCollider"}]}


def pit():
    """Kills what falls through, over a dark floor that shows through the hole."""
    return [{"name": "Pit", "position": [0, PIT_DEPTH, 10],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [20, 1, 40]},
                            {"type": "KillOnTrigger", "force": 4}]},
            visual("PitFloor", [0, PIT_DEPTH - 1.0, 10], [20, 0.2, 40], "MovingHolePit")]


def hole(position, radius, ground, low, high, components=()):
    # The outline is a unit circle: the hole's radius is its scale times the initial scale.
    initial = 0.5
    return {"name": "Hole", "position": position, "scale": [radius / initial, 1, radius / initial],
            "components": [{"type": "OnChangePosition", "ground": ground, "min": low, "max": high,
                            "initialScale": initial}] + list(components)}


def drifting_hole_level():
    # The hole drifts right under four guests in a line and stays at its far end.
    name = "Level97"
    ground = outline_ground("HoleGround", [[-8, -7], [8, -7], [8, 27], [-8, 27]], name)
    drift = hole([-5.5, 0, 9], 1.2, "HoleGround", -5.5, 5.5, [{"type": "ConstantMove", "move": [1, 0, 0],
                                                                "speed": 1.6}])
    return stage(name, [enemy("Guest1", -3.0, 9, animation="Idle"),
                        enemy("Guest2", -1.0, 9, animation="Wave"),
                        enemy("Guest3", 1.0, 9, animation="Dance"),
                        enemy("Guest4", 3.0, 9, animation="Cheer")],
                 scenery=[ground, drift] + pit(), overrides={"Ground": {"active": False}})


def rocking_hole_level():
    # An island whose hole, set going after a second, rocks along a diagonal of guests (its X and Z
    # reach alike, so it keeps to the line); two of them
    # stand on crates that drop with them.
    name = "Level98"
    island = [[-6, -7], [6, -7], [7.5, 4], [7.5, 18], [5, 23], [-5, 23], [-7.5, 18], [-7.5, 4]]
    ground = outline_ground("Island", island, name)
    rock = hole([-3.0, 0, 10], 1.3, "Island", -3.0, 3.0,
                [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                 {"type": "ObjectMoveController", "ObjRB": "Hole", "moveVal": [6, 0, 6], "SPEED": 1.5},
                 {"type": "Timer", "duration": 1.0, "onTimerEnd": [call("Hole", "ObjectMoveController.GoingCar")]}])
    crates = [prop("Crate", -1.5, 11.5, 0.4), prop("Crate", 1.5, 14.5, 0.4)]
    crates[1]["name"] = "Crate2"
    return stage(name, [enemy("OnCrate1", -1.5, 11.5, y=0.8, animation="Cheer"),
                        enemy("Middle", 0, 13, animation="Idle", turn=15),
                        enemy("OnCrate2", 1.5, 14.5, y=0.8, animation="Dance"),
                        enemy("Far", 3.0, 16, animation="Wave", turn=-15)],
                 scenery=[ground, rock] + pit(), props=crates, overrides={"Ground": {"active": False}})


def levels():
    return {"Level97": drifting_hole_level(), "Level98": rocking_hole_level()}


def main():
    write_lit_materials(MATERIALS, 0.1)
    write_levels(levels())


if __name__ == "__main__":
    main()
