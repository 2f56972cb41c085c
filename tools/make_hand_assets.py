#!/usr/bin/env python3
"""Writes the hand templates, their materials, animator controller and pose clips under assets/Hands.

Every hand shares one rig ("Hands/HandPunch": rest, holding and pull-back points, the kinematic body
with its collider and five joints, the trail, the arm, the animator with the five triggers and the
sounds); the other eleven are that template with their own shapes (palm, finger, thumb meshes, some
fingers left out) and materials (colour, shine, glow). The smooth meshes come from hand_meshes.py
and are written to assets/Hands/Meshes. Run it again to rewrite the same files:
python3 tools/make_hand_assets.py
"""
import json
import os

import hand_meshes

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Hands")

# Points of the rig relative to the hand's root, which sits at the virtual camera (tilted 25 degrees
# down): the rest point lower right in view, the holding point in front, the pull-back point close.
REST = [0.3, -1.13, 1.24]
HOLD = [0.0, -1.55, 2.14]
PULLBACK = [0.35, -0.7, 0.67]
SHOULDER = [0.55, -1.2, 0.3]

FINGERS = ["Finger1", "Finger2", "Finger3", "Finger4"]
MODEL_PARTS = ["Palm"] + [f"{f}/Bone" for f in FINGERS] + ["Thumb/Bone"]

# The meshes by name: palms and mittens centred on the hand, fingers from the palm's edge along -Z.
MESHES = {
    "Palm": lambda: hand_meshes.superellipsoid([0.28, 0.1, 0.26], 0.45),
    "PalmRound": lambda: hand_meshes.superellipsoid([0.3, 0.17, 0.28], 0.85),
    "PalmBoxy": lambda: hand_meshes.superellipsoid([0.29, 0.11, 0.27], 0.16),
    "PalmLong": lambda: hand_meshes.superellipsoid([0.26, 0.15, 0.4], 0.7),
    "Mitten": lambda: hand_meshes.superellipsoid([0.3, 0.13, 0.46], 0.5),
    "Finger": lambda: hand_meshes.tube(0.16, 0.03),
    "FingerThick": lambda: hand_meshes.tube(0.17, 0.034, profile=lambda t: 1.0 - 0.1 * t),
    "Tentacle": lambda: hand_meshes.tube(0.3, 0.036, profile=lambda t: 1.0 - 0.8 * t, bend=1.3),
    "Claw": lambda: hand_meshes.tube(0.22, 0.055, profile=lambda t: 1.0 - 0.75 * t, bend=0.9, flatten=0.6),
    "Prong": lambda: hand_meshes.tube(0.3, 0.026, profile=lambda t: 1.0 - 0.35 * t, flatten=0.45),
    "Trunk": lambda: hand_meshes.tube(0.34, 0.07, profile=lambda t: 1.0 - 0.45 * t, bend=1.1),
    "Tooth": lambda: hand_meshes.tube(0.07, 0.03, profile=lambda t: 1.0 - 0.7 * t),
    "Bean": lambda: hand_meshes.tube(0.06, 0.036),
    "Arm": lambda: hand_meshes.hose(ridges=16, depth=0.14),
}


def mat(colour, smoothness=0.35, emission=None):
    return {"colour": colour, "smoothness": smoothness, "emission": emission}


# Each hand: the palm mesh and material, the mesh of each finger (None leaves it out) and their
# material, the thumb's mesh (None leaves it out), and the arm's material.
HANDS = {
    "HandPunch": {"palm": "Palm", "skin": mat("#F2C9A0"), "fingers": ["Finger"] * 4, "thumb": "Finger",
                  "arm": mat("#E0B48A", 0.25)},
    "HandOct": {"palm": "PalmRound", "skin": mat("#B266D9", 0.75), "fingers": ["Tentacle"] * 4,
                "thumb": "Tentacle", "arm": mat("#9A4FC2", 0.6)},
    "HandMiton": {"palm": "Mitten", "skin": mat("#D93A3A", 0.02), "fingers": [None] * 4, "thumb": "FingerThick",
                  "arm": mat("#F2F2F2", 0.02)},
    "HandTongs": {"palm": "PalmBoxy", "skin": mat("#9AA3AD", 0.92), "fingers": [None, "Prong", "Prong", None],
                  "thumb": None, "arm": mat("#6E7781", 0.85)},
    "HandRoboCrab": {"palm": "PalmBoxy", "skin": mat("#F28C28", 0.85), "fingers": ["Claw", None, None, "Claw"],
                     "thumb": None, "arm": mat("#8C8C8C", 0.9)},
    "HandElephantNose": {"palm": "PalmRound", "skin": mat("#8A96A8", 0.08), "fingers": [None, "Trunk", None, None],
                         "thumb": None, "arm": mat("#7A8698", 0.08)},
    "HandCrab": {"palm": "PalmRound", "skin": mat("#E0452B", 0.7), "fingers": ["Claw", None, None, "Claw"],
                 "thumb": "Claw", "arm": mat("#C2361F", 0.6)},
    "HandRobot": {"palm": "PalmBoxy", "skin": mat("#C8CED6", 0.95), "fingers": ["FingerThick"] * 4,
                  "thumb": "FingerThick", "arm": mat("#3C4654", 0.8, [0.05, 0.35, 0.6, 1])},
    "HandCat": {"palm": "PalmRound", "skin": mat("#F2A65A", 0.05), "fingers": ["Bean"] * 4, "thumb": None,
                "finger_skin": mat("#F58FA8", 0.3), "arm": mat("#F5F0E6", 0.05)},
    "HandShark": {"palm": "PalmLong", "skin": mat("#5F7F99", 0.7), "fingers": ["Tooth"] * 4, "thumb": None,
                  "finger_skin": mat("#FFFFFF", 0.6), "arm": mat("#E6EEF2", 0.6)},
    "HandMagicHand": {"palm": "Palm", "skin": mat("#FFFFFF", 0.4, [0.45, 0.25, 0.9, 1]), "fingers": ["Finger"] * 4,
                      "thumb": "Finger", "arm": mat("#3A3A8C", 0.5, [0.1, 0.05, 0.3, 1])},
    "HandDentures": {"palm": "PalmRound", "skin": mat("#E8798A", 0.55), "fingers": ["Tooth"] * 4, "thumb": "Tooth",
                     "finger_skin": mat("#FFFDF5", 0.8), "arm": mat("#F2B8C2", 0.4)},
}


def mesh_path(name):
    return "Hands/Meshes/" + name


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def material(name, color, shader="Lit", smoothness=0.35, extra=None, emission=None):
    data = {"name": name, "shader": shader, "colors": {"_BaseColor": color}, "floats": {"_Smoothness": smoothness}}
    if emission:
        data["colors"]["_EmissionColor"] = emission
    if extra:
        data["floats"].update(extra)
    write(f"Materials/{name}.mat.json", data)


def part(name, position, mesh, material_path, rotation=None):
    node = {"name": name, "position": position,
            "components": [{"type": "MeshFilter", "mesh": mesh_path(mesh)},
                           {"type": "MeshRenderer", "materials": [material_path]}]}
    if rotation:
        node["rotation"] = rotation
    return node


def model(skin):
    # Fingers point along local -Z: the hand mirrors its body (x and z) while it aims and flies.
    fingers = []
    for i, name in enumerate(FINGERS):
        x = -0.105 + 0.07 * i
        fingers.append({"name": name, "position": [x, 0.0, -0.13],
                        "children": [part("Bone", [0, 0, 0.015], "Finger", skin)]})
    thumb = {"name": "Thumb", "position": [0.15, -0.01, -0.02], "rotation": [0, -35, 0],
             "children": [part("Bone", [0, 0, 0.015], "Finger", skin)]}
    return {"name": "Model", "children": [part("Palm", [0, 0, 0], "Palm", skin)] + fingers + [thumb]}


def joint(anchor):
    return {"type": "CharacterJoint", "enabled": False, "anchor": anchor, "axis": [1, 0, 0],
            "swingAxis": [0, 1, 0], "lowTwistLimit": {"limit": 0}, "highTwistLimit": {"limit": 0},
            "swing1Limit": {"limit": 0}, "swing2Limit": {"limit": 0}}


def rig():
    return {
        "name": "HandPunch",
        "components": [
            {"type": "Hand", "animator": ".", "trail": "Body/Trail", "TRAIL_TIME": 0.3, "enableTrail": True,
             "rigidbody": "Body", "collider": "Body", "resetTransform": "ResetPoint", "audioSource": ".",
             "punchSe": "Sounds/Punch", "breakSE": "Sounds/Break",
             "topGrabber": "Body#0", "bottomGrabber": "Body#1", "fixerGrabber": "Body#2",
             "fixedJointGrabber": "Body", "configurableJointGrabber": "Body",
             "grabbedTransform": "HoldingPoint", "pullbackTransformForInstantThrow": "PullbackPoint"},
            {"type": "Animator", "controller": "Hands/Animations/Hand"},
            {"type": "AudioSource", "playOnAwake": False},
        ],
        "children": [
            {"name": "ResetPoint", "position": REST},
            {"name": "HoldingPoint", "position": HOLD},
            {"name": "PullbackPoint", "position": PULLBACK},
            {"name": "Shoulder", "position": SHOULDER},
            {"name": "Arm",
             "components": [{"type": "ArmStretch", "from": "Shoulder", "to": "Body", "thickness": 0.11},
                            {"type": "MeshFilter", "mesh": mesh_path("Arm")},
                            {"type": "MeshRenderer", "materials": ["Hands/Materials/HandPunchArm"]}]},
            # Facing forward before the first aim flips it (the model points along -Z).
            {"name": "Body", "position": REST, "rotation": [0, 180, 0], "layer": "Player",
             "components": [
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 1, "solverIterations": 30},
                 {"type": "SphereCollider", "enabled": False, "radius": 0.22, "center": [0, 0, -0.06]},
                 joint([0, 0.06, -0.2]),
                 joint([0, -0.06, -0.2]),
                 joint([0, 0, -0.2]),
                 {"type": "FixedJoint", "enabled": False},
                 {"type": "ConfigurableJoint", "enabled": False},
             ],
             "children": [
                 model("Hands/Materials/HandPunch"),
                 {"name": "Trail", "position": [0, 0, 0.05],
                  "components": [{"type": "TrailRenderer", "time": 0, "startWidth": 0.22, "endWidth": 0.0,
                                  "startColor": [1, 1, 1, 0.55], "endColor": [1, 1, 1, 0],
                                  "minVertexDistance": 0.05, "castShadows": False,
                                  "materials": ["Hands/Materials/Trail"]}]},
             ]},
        ],
    }


def variant(name, hand):
    skin = f"Hands/Materials/{name}"
    finger_skin = f"Hands/Materials/{name}Fingers" if "finger_skin" in hand else skin
    overrides = {"Body/Model/Palm": {"MeshFilter": {"mesh": mesh_path(hand["palm"])},
                                     "MeshRenderer": {"materials": [skin]}}}
    for finger, mesh in zip(FINGERS + ["Thumb"], hand["fingers"] + [hand["thumb"]]):
        path = f"Body/Model/{finger}/Bone"
        if mesh is None:
            overrides[path] = {"active": False}
        else:
            overrides[path] = {"MeshFilter": {"mesh": mesh_path(mesh)}, "MeshRenderer": {"materials": [finger_skin]}}
    overrides["Arm"] = {"MeshRenderer": {"materials": [f"Hands/Materials/{name}Arm"]}}
    return {"template": "Hands/HandPunch", "name": name, "overrides": overrides}


def pose(fingers, thumb, spread=0.0):
    """Rotation tracks of a still pose: finger curl and spread in degrees, thumb curl."""
    tracks = []
    for i, name in enumerate(FINGERS):
        yaw = spread * (i - 1.5)
        tracks.append({"path": f"Body/Model/{name}", "rotation": [[0, fingers, yaw, 0]]})
    tracks.append({"path": "Body/Model/Thumb", "rotation": [[0, thumb, -35, 0]]})
    return tracks


def clips():
    write("Animations/HandIdle.anim.json", {"loop": True, "length": 1.0, "tracks": pose(-40, -20)})
    write("Animations/HandGrabReady.anim.json", {"loop": True, "length": 1.0, "tracks": pose(8, 5, spread=6)})
    write("Animations/HandGrabbing.anim.json", {"loop": True, "length": 1.0, "tracks": pose(0, 10, spread=10)})
    write("Animations/HandGrab.anim.json", {"loop": True, "length": 1.0, "tracks": pose(-95, -60)})
    # The throw: a fist through the swing, opening as it lets go.
    launch = []
    for i, name in enumerate(FINGERS):
        launch.append({"path": f"Body/Model/{name}",
                       "rotation": [[0, -95, 0, 0], [0.34, -95, 0, 0], [0.44, 8, 6 * (i - 1.5), 0]]})
    launch.append({"path": "Body/Model/Thumb", "rotation": [[0, -60, -35, 0], [0.34, -60, -35, 0], [0.44, 5, -35, 0]]})
    write("Animations/HandGrabLaunch.anim.json", {"loop": False, "length": 0.6, "tracks": launch})

    states = [("Idle", "HandIdle"), ("GrabReady", "HandGrabReady"), ("Grabbing", "HandGrabbing"),
              ("Grab", "HandGrab"), ("GrabLaunch", "HandGrabLaunch")]
    triggers = ["triggerIdle", "triggerGrabReady", "triggerGrabbing", "triggerGrab", "triggerGrabLaunch"]
    write("Animations/Hand.controller.json", {
        "parameters": [{"name": t, "type": "Trigger"} for t in triggers],
        "layers": [{
            "name": "Base Layer", "weight": 1, "defaultState": "Idle",
            "states": [{"name": s, "clip": f"Hands/Animations/{c}"} for s, c in states],
            "transitions": [{"from": "Any", "to": s, "conditions": [{"parameter": t, "mode": "If"}],
                             "duration": 0.06} for (s, _), t in zip(states, triggers)],
        }],
    })


def write_material(name, m):
    material(name, m["colour"], smoothness=m["smoothness"], emission=m["emission"])


def main():
    for name, build in MESHES.items():
        path = os.path.join(ROOT, "Meshes", name + ".mesh.json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(build(), f, separators=(",", ":"))
            f.write("\n")
    material("Trail", [1, 1, 1, 0.6], shader="Unlit", extra={"_Surface": 1, "_Cull": 0})
    for name, hand in HANDS.items():
        write_material(name, hand["skin"])
        write_material(name + "Arm", hand["arm"])
        if "finger_skin" in hand:
            write_material(name + "Fingers", hand["finger_skin"])
        if name != "HandPunch":
            write(f"{name}.json", variant(name, hand))
    write("HandPunch.json", rig())
    clips()


if __name__ == "__main__":
    main()
