#!/usr/bin/env python3
"""Writes the hand templates, their materials, animator controller and pose clips under assets/Hands.

Every hand shares one rig ("Hands/HandPunch": rest, holding and pull-back points, the kinematic body
with its collider and five joints, the trail, the arm, the animator with the five triggers and the
sounds); the other eleven are that template with their own materials and palm shape. Run it again
to rewrite the same files: python3 tools/make_hand_assets.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Hands")

# Points of the rig relative to the hand's root, which sits at the virtual camera (tilted 25 degrees
# down): the rest point lower right in view, the holding point in front, the pull-back point close.
REST = [0.3, -1.13, 1.24]
HOLD = [0.0, -1.55, 2.14]
PULLBACK = [0.35, -0.7, 0.67]
SHOULDER = [0.55, -1.2, 0.3]

FINGERS = ["Finger1", "Finger2", "Finger3", "Finger4"]
MODEL_PARTS = ["Palm"] + [f"{f}/Bone" for f in FINGERS] + ["Thumb/Bone"]

# name: (skin colour, palm primitive, arm colour)
HANDS = {
    "HandPunch": ("#F2C9A0", "Box", "#E0B48A"),
    "HandOct": ("#B266D9", "Sphere", "#9A4FC2"),
    "HandMiton": ("#D93A3A", "Box", "#F2F2F2"),
    "HandTongs": ("#9AA3AD", "Box", "#6E7781"),
    "HandRoboCrab": ("#F28C28", "Box", "#8C8C8C"),
    "HandElephantNose": ("#8A96A8", "Sphere", "#7A8698"),
    "HandCrab": ("#E0452B", "Sphere", "#C2361F"),
    "HandRobot": ("#C8CED6", "Box", "#5A6470"),
    "HandCat": ("#F5F0E6", "Sphere", "#E89B4A"),
    "HandShark": ("#5F7F99", "Sphere", "#E6EEF2"),
    "HandMagicHand": ("#FFFFFF", "Box", "#3A3A8C"),
    "HandDentures": ("#FFF6EE", "Box", "#E88A9A"),
}


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def material(name, color, shader="Lit", smoothness=0.35, extra=None):
    data = {"name": name, "shader": shader, "colors": {"_BaseColor": color}, "floats": {"_Smoothness": smoothness}}
    if extra:
        data["floats"].update(extra)
    write(f"Materials/{name}.mat.json", data)


def box(name, position, scale, mat, primitive="Box", rotation=None):
    node = {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [mat]}]}
    if rotation:
        node["rotation"] = rotation
    return node


def model(skin):
    # Fingers point along local -Z: the hand mirrors its body (x and z) while it aims and flies.
    fingers = []
    for i, name in enumerate(FINGERS):
        x = -0.105 + 0.07 * i
        fingers.append({"name": name, "position": [x, 0.0, -0.13],
                        "children": [box("Bone", [0, 0, -0.08], [0.055, 0.06, 0.16], skin)]})
    thumb = {"name": "Thumb", "position": [0.15, -0.01, -0.02], "rotation": [0, -35, 0],
             "children": [box("Bone", [0, 0, -0.06], [0.06, 0.06, 0.13], skin)]}
    return {"name": "Model", "children": [box("Palm", [0, 0, 0], [0.28, 0.1, 0.26], skin)] + fingers + [thumb]}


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
                            {"type": "MeshFilter", "primitive": "Cylinder"},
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


def variant(name, skin_mat, arm_mat, palm):
    overrides = {part: {"MeshRenderer": {"materials": [skin_mat]}} for part in
                 ["Body/Model/" + p for p in MODEL_PARTS]}
    overrides["Body/Model/Palm"]["MeshFilter"] = {"primitive": palm}
    overrides["Arm"] = {"MeshRenderer": {"materials": [arm_mat]}}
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


def main():
    material("Trail", [1, 1, 1, 0.6], shader="Unlit", extra={"_Surface": 1, "_Cull": 0})
    for name, (skin, palm, arm) in HANDS.items():
        material(name, skin)
        material(name + "Arm", arm, smoothness=0.25)
        if name != "HandPunch":
            write(f"{name}.json", variant(name, f"Hands/Materials/{name}", f"Hands/Materials/{name}Arm", palm))
    write("HandPunch.json", rig())
    clips()


if __name__ == "__main__":
    main()
