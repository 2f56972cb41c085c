#!/usr/bin/env python3
"""Writes the colour hit-reaction effects (assets/Effects/Reactions/) and their materials.

Each of the six reaction colours has three templates: "<Colour>Hit" (the old effect style: a
plain burst of its colour), "<Colour>Hit2" (the newer styles: a bigger burst with a white flash
and a ring, so the two styles are easy to tell apart) and "<Colour>Grab" (a small glow carried on
the spine while the enemy is held). The behaviour sits on the effect's root: red blasts bodies
away (HitReaction), blue freezes what it touches (CrystalHitReaction), pink unfolds a heart zone
(PinkHitReaction), green and purple play their sound by style (purple also slows time), black is
a black hole with its capture zone (BlackHole in the old style, the growing RE_BlackHole in the
new ones). Run from anywhere: python3 tools/make_reaction_effects.py
"""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
FOLDER = "Effects/Reactions/"

COLOURS = {
    "Red": ("#FF4A3A", "#FFC04A"),
    "Pink": ("#FF7FC8", "#FFD6EE"),
    "Blue": ("#5AB8FF", "#DFF4FF"),
    "Black": ("#3A2A55", "#9A7BFF"),
    "Green": ("#54E066", "#DFFFD0"),
    "Purple": ("#A45BFF", "#F0DAFF"),
}


def burst(colour, end, count, speed, size, lifetime, shape="Sphere", gravity=0.0, blend="Spark", stop=None):
    ps = {"type": "ParticleSystem", "duration": 0.2, "startLifetime": lifetime, "startSpeed": speed,
          "startSize": size, "startColor": colour, "gravityModifier": gravity, "drag": 2,
          "simulationSpace": "World", "maxParticles": count, "rateOverTime": 0,
          "bursts": [{"time": 0, "count": count}], "shape": shape, "shapeRadius": 0.2,
          "sizeOverLifetime": [1, 0.1], "colorOverLifetimeStart": "#FFFFFF", "colorOverLifetimeEnd": end,
          "material": "Effects/Materials/" + blend}
    if stop:
        ps["stopAction"] = stop
    return ps


def glow(colour):
    return {"type": "ParticleSystem", "duration": 1, "looping": True, "startLifetime": [0.3, 0.5],
            "startSpeed": [0.2, 0.6], "startSize": [0.12, 0.22], "startColor": colour,
            "simulationSpace": "World", "maxParticles": 30, "rateOverTime": 30, "shape": "Sphere",
            "shapeRadius": 0.18, "sizeOverLifetime": [1, 0], "colorOverLifetimeStart": "#FFFFFF",
            "colorOverLifetimeEnd": colour[:7] + "00", "material": "Effects/Materials/Spark"}


def sound(clip, pitch=1.0):
    return {"type": "AudioSource", "clip": "Sounds/" + clip, "playOnAwake": True, "pitch": pitch, "volume": 0.8}


def looks(colour, new_style):
    """The visible part: a plain burst (old) or a burst, a flash and a ring (new)."""
    body, light = COLOURS[colour]
    if not new_style:
        return [{"name": "Burst", "components": [burst(body, body[:7] + "00", 24, [2, 5], [0.1, 0.2], [0.3, 0.5],
                                                        blend="Dust")]}]
    return [
        {"name": "Burst", "components": [burst(body, light[:7] + "00", 60, [5, 11], [0.16, 0.34], [0.4, 0.7])]},
        {"name": "Flash", "components": [burst("#FFFFFFDD", body[:7] + "00", 2, [0, 0], [2.2, 2.2], [0.14, 0.14])]},
        {"name": "Ring", "rotation": [-90, 0, 0],
         "components": [burst(light, body[:7] + "00", 40, [7, 9], [0.12, 0.2], [0.25, 0.35], shape="Cone")]},
    ]


def material(name, colour, shader="Unlit"):
    return {"name": name, "shader": shader, "colors": {"_BaseColor": colour}, "floats": {"_Smoothness": 0.6}}


def red(new_style):
    return {"name": "RedHit2" if new_style else "RedHit",
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 3.0 if new_style else 2.2},
                           {"type": "HitReaction", "force": 14, "collider": ".", "impulse": ".",
                            "isDelayExplosion": True, "killDelay": 0.2},
                           {"type": "ImpulseSource", "duration": 0.3, "amplitude": 0.3, "frequency": 1.4,
                            "defaultVelocity": [0, -1, 0], "impactRadius": 30, "dissipationDistance": 60},
                           sound("Break", 0.8)],
            "children": looks("Red", new_style)}


def blue(new_style):
    return {"name": "BlueHit2" if new_style else "BlueHit",
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 2.2 if new_style else 1.6},
                           {"type": "CrystalHitReaction"}, sound("Click", 1.6)],
            "children": looks("Blue", new_style) + [
                {"name": "Crystal", "scale": [0.5, 0.8, 0.5], "rotation": [0, 45, 0],
                 "components": [{"type": "MeshFilter", "primitive": "Box"},
                                {"type": "MeshRenderer", "materials": ["Effects/Reactions/Materials/Ice"]}]}]}


def pink(new_style):
    return {"name": "PinkHit2" if new_style else "PinkHit",
            "components": [{"type": "PinkHitReaction", "pinkParticle": "Hearts", "pinkZone": "Zone",
                            "duration": 0.2, "audioSource": "."}, sound("Click", 1.3)],
            "children": looks("Pink", new_style) + [
                {"name": "Hearts", "active": False, "scale": [1, 0.2, 1],
                 "components": [burst("#FF7FC8", "#FFD6EE00", 30, [1, 3], [0.2, 0.35], [0.6, 1.0], gravity=-0.3)]},
                {"name": "Zone", "active": False, "scale": [3.2 if new_style else 2.4, 0.02, 3.2 if new_style else 2.4],
                 "position": [0, -0.8, 0],
                 "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                {"type": "MeshRenderer", "materials": ["Effects/Reactions/Materials/PinkZone"],
                                 "castShadows": False}]}]}


def green(new_style):
    return {"name": "GreenHit2" if new_style else "GreenHit",
            "components": [{"type": "GreenHitReaction", "audioSource": "."}, sound("Punch", 1.4)],
            "children": looks("Green", new_style) + [
                {"name": "Bubbles",
                 "components": [burst("#A8FF9A", "#54E06600", 30, [0.5, 1.5], [0.15, 0.3], [0.8, 1.4],
                                      gravity=-0.5)]}]}


def purple(new_style):
    return {"name": "PurpleHit2" if new_style else "PurpleHit",
            "components": [{"type": "PurpleHitReaction", "audioSource": ".", "hitStopTimeScale": 0.25,
                            "hitStopDelay": 0.02, "hitStopDuration": 0.25}, sound("Impact", 0.7)],
            "children": looks("Purple", new_style)}


def black(new_style):
    hole = {"type": "RE_BlackHole", "power": 14, "range": "Range", "blackHoleObject": "Hole",
            "scaleMultiplier": 0.35, "scaleSpeed": 0.3, "scaleLimit": 2.0, "angularVelocity": 3,
            "audioSource": "."} if new_style else {"type": "BlackHole", "power": 10, "range": "Range"}
    return {"name": "BlackHit2" if new_style else "BlackHit",
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.6}, hole,
                           sound("Impact", 0.5)],
            "children": [
                {"name": "Hole", "scale": [1.1, 1.1, 1.1] if new_style else [0.8, 0.8, 0.8],
                 "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": ["Effects/Reactions/Materials/Void"],
                                 "castShadows": False}]},
                {"name": "Swirl",
                 "components": [{"type": "ParticleSystem", "duration": 1, "looping": True,
                                 "startLifetime": [0.5, 0.8], "startSpeed": [-3, -2], "startSize": [0.1, 0.22],
                                 "startColor": COLOURS["Black"][1], "simulationSpace": "World",
                                 "maxParticles": 80 if new_style else 40, "rateOverTime": 80 if new_style else 40,
                                 "shape": "Sphere", "shapeRadius": 1.6, "sizeOverLifetime": [0.4, 1],
                                 "colorOverLifetimeStart": "#FFFFFF00", "colorOverLifetimeEnd": "#FFFFFF",
                                 "material": "Effects/Materials/Spark"}]},
                {"name": "Range",
                 "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 6},
                                {"type": "BlackHoleRange", "origin": "."}]},
            ]}


def grab(colour):
    return {"name": colour + "Grab", "components": [glow(COLOURS[colour][0])]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    makers = {"Red": red, "Pink": pink, "Blue": blue, "Black": black, "Green": green, "Purple": purple}
    for colour, make in makers.items():
        write(os.path.join(ASSETS, FOLDER + colour + "Hit.json"), make(False))
        write(os.path.join(ASSETS, FOLDER + colour + "Hit2.json"), make(True))
        write(os.path.join(ASSETS, FOLDER + colour + "Grab.json"), grab(colour))
    for name, colour in (("Ice", "#BFE8FF"), ("PinkZone", "#FFB3DD"), ("Void", "#05040A")):
        write(os.path.join(ASSETS, FOLDER + "Materials/" + name + ".mat.json"), material(name, colour))


if __name__ == "__main__":
    main()
