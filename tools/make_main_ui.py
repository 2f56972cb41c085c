#!/usr/bin/env python3
"""Writes the in-game overlay the main scene nests, assets/Prefabs/UI/MainUi.json (header with level
text and the three kill-counter styles, level-reset button, level-complete banner, tutorial
finger), and its animations (assets/UI/MainUi/*.anim.json, *.controller.json). The main scene
itself (assets/Scenes/Main.json) is written by hand.
Run after tools/make_ui_images.py: python3 tools/make_main_ui.py
"""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
UI = "UI/MainUi/"
SLOT_DIGITS = 5


def rect(anchor_min, anchor_max, size, pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill():
    return rect((0, 0), (1, 1), (0, 0))


def text(value, size, colour="#FFFFFF", alignment="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "color": colour,
            "raycastTarget": False}


def shadow(distance=4):
    return {"type": "Shadow", "effectColor": [0, 0, 0, 0.45], "effectDistance": [distance, -distance]}


def image(sprite, colour="#FFFFFF"):
    return {"type": "Image", "sprite": UI + sprite, "color": colour, "preserveAspect": True,
            "raycastTarget": False}


def icon_counter(name, sprite):
    """Coin and tally styles: an icon and one number."""
    return {"name": name, "active": False,
            "components": [rect((0.5, 0.5), (0.5, 0.5), (460, 120))],
            "children": [
                {"name": "Icon", "components": [rect((0, 0.5), (0, 0.5), (110, 110), (60, 0)), image(sprite)]},
                {"name": "Count", "components": [rect((0, 0), (1, 1), (-130, 0), (65, 0)),
                                                 text("0", 84, alignment="MiddleLeft"), shadow(),
                                                 {"type": "TextPunch"}]},
            ]}


def slot_counter():
    cells = []
    width = 92
    for i in range(SLOT_DIGITS):
        x = (i - (SLOT_DIGITS - 1) / 2) * (width + 8)
        cells.append({"name": "Digit%d" % i,
                      "components": [rect((0.5, 0.5), (0.5, 0.5), (width, 122), (x, 0)), image("SlotCell")],
                      "children": [{"name": "Text", "components": [fill(), text("0", 80, "#FFE27A"),
                                                                   {"type": "TextPunch"}]}]})
    return {"name": "Slot", "active": False, "components": [rect((0.5, 0.5), (0.5, 0.5), (520, 130))],
            "children": cells}


def kill_count():
    slot_texts = ["Header/KillCount/Slot/Digit%d/Text" % i for i in range(SLOT_DIGITS)]
    return {"name": "KillCount",
            "components": [
                rect((0.5, 1), (0.5, 1), (520, 130), (0, -190), (0.5, 1)),
                {"type": "KillCount", "killCountUis": [
                    {"Type": "CoinHeader", "RootObj": "Header/KillCount/Coin",
                     "Texts": ["Header/KillCount/Coin/Count"]},
                    {"Type": "TallyHeader", "RootObj": "Header/KillCount/Tally",
                     "Texts": ["Header/KillCount/Tally/Count"]},
                    {"Type": "SlotHeader", "RootObj": "Header/KillCount/Slot", "Texts": slot_texts}]}],
            "children": [icon_counter("Coin", "Coin"), icon_counter("Tally", "Tally"), slot_counter()]}


def header():
    return {"name": "Header",
            "components": [rect((0, 1), (1, 1), (0, 340), pivot=(0.5, 1))],
            "children": [
                {"name": "LevelText",
                 "components": [rect((0, 1), (1, 1), (0, 140), (0, -50), (0.5, 1)),
                                text("Level 0", 96), shadow(5),
                                {"type": "LevelCountABTest", "levelCountText": "Header/LevelText",
                                 "textShadow": "Header/LevelText", "defaultTextColor": "#FFFFFF",
                                 "pastelTextColor": "#5B4B8A"}]},
                kill_count(),
            ]}


def reset_button():
    return {"name": "LevelResetButton",
            "components": [rect((1, 1), (1, 1), (150, 150), (-40, -60), (1, 1)),
                           {"type": "Image", "color": [1, 1, 1, 0.85]},
                           # The scene wires the click to Main.LevelReset: Main is outside this template.
                           {"type": "Button"}],
            "children": [{"name": "Label", "components": [fill(), text("↻", 96, "#2A2A33")]}]}


def banner():
    return {"name": "LevelComplete",
            "components": [rect((0.5, 0.62), (0.5, 0.62), (940, 294)),
                           {"type": "Image", "sprite": UI + "Ribbon", "raycastTarget": False},
                           {"type": "Animator", "controller": UI + "LevelComplete"},
                           {"type": "LevelComplete", "image": "LevelComplete",
                            "animator": "LevelComplete"}],
            # Inside the ribbon's inner frame (5% of its width and 13% of its height in from the
            # edges), shrinking to fit where a font runs wider.
            "children": [{"name": "Label",
                          "components": [rect((0.06, 0.16), (0.94, 0.84), (0, 0)),
                                         dict(text("LEVEL COMPLETE!", 92), resizeTextForBestFit=True,
                                              resizeTextMinSize=40, resizeTextMaxSize=92),
                                         shadow(5)]}]}


def finger():
    return {"name": "Finger",
            "components": [rect((0.5, 0.3), (0.5, 0.3), (200, 275), (40, 0)), image("Finger"),
                           {"type": "Animator", "controller": UI + "Finger"}]}


def input_catcher():
    return {"name": "Input", "components": [fill(), {"type": "InputManager"}]}


def main_ui():
    return {"name": "MainUi",
            "components": [
                {"type": "RectTransform"},
                {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
                {"type": "GraphicRaycaster"},
                {"type": "MainUi", "levelComplete": "LevelComplete",
                 "levelResetButton": "LevelResetButton", "levelText": "Header/LevelText",
                 "killCountUi": "Header/KillCount", "fingerUi": "Finger",
                 "levelCountAbTest": "Header/LevelText"}],
            # The input catcher comes first: everything after it draws over it and is hit before it.
            "children": [input_catcher(), header(), reset_button(), banner(), finger()]}


def animations():
    def clip(length, loop, scale_keys=None, position_keys=None):
        track = {"path": ""}
        if scale_keys:
            track["scale"] = scale_keys
        if position_keys:
            track["position"] = position_keys
        return {"loop": loop, "length": length, "tracks": [track]}

    def controller(states, default):
        return {"parameters": [],
                "layers": [{"name": "Base Layer", "weight": 1, "defaultState": default,
                            "states": [{"name": n, "clip": c} for n, c in states], "transitions": []}]}

    files = {
        "LevelCompleteHidden.anim.json": clip(0.1, False, [[0, 0, 0, 0]]),
        "LevelCompletePop.anim.json": clip(0.45, False, [[0, 0.2, 0.2, 1], [0.18, 1.12, 1.12, 1],
                                                         [0.3, 0.96, 0.96, 1], [0.45, 1, 1, 1]]),
        "LevelComplete.controller.json": controller(
            [("0", UI + "LevelCompleteHidden"), ("LevelComplete", UI + "LevelCompletePop")], "0"),
        "FingerTap.anim.json": clip(1.2, True, [[0, 1, 1, 1], [0.5, 1, 1, 1], [0.65, 0.88, 0.88, 1], [0.9, 1, 1, 1]],
                                    [[0, 40, 30, 0], [0.5, 40, 0, 0], [0.65, 40, -8, 0], [0.9, 40, 30, 0],
                                     [1.2, 40, 30, 0]]),
        "Finger.controller.json": controller([("Tap", UI + "FingerTap")], "Tap"),
    }
    for name, data in files.items():
        with open(os.path.join(ASSETS, UI, name), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


def main():
    animations()
    with open(os.path.join(ASSETS, "Prefabs", "UI", "MainUi.json"), "w") as f:
        json.dump(main_ui(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
