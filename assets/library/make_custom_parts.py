#!/usr/bin/env python3
"""Writes the classic-library art of the pet's parts and of the customisation window.

    python3 assets/library/make_custom_parts.py

The part pictures are the very shapes of the pet bundle (assets/bundles/make_bundles.py), so a
choice looks the same in the window, on the can card and on the pet on the field.

Output: assets/library/custom_parts.json (edits are lost when this script runs again).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bundles"))

import make_bundles as pet  # noqa: E402

CHOICES = 8
# Where the eye item sits in the pet's coordinates (the pet bundle's eye clip places it there).
EYE_AT = [24, -86]
INK = "#7a5a00"


def part_clip(cls, prefix, at=None):
    """A clip of one part: frame n + 1 shows choice n."""
    children = []
    for i in range(CHOICES):
        c = {"sym": "%s%d" % (prefix, i), "span": i + 1, "mouse": False}
        if at:
            c["at"] = at
        children.append(c)
    return {"class": cls, "frames": CHOICES, "children": children}


def mini_pet(kind, choice):
    """A small pet wearing one choice of one part (the others at their first choice); for the
    eyes, the pet's face alone, so that they are large enough to tell apart."""
    if kind == "eye":
        base, shade, light = pet.BODIES[0]
        face = [["line", 3, pet.OUT], ["rgrad", [light, base, shade], [1, 1, 1], [0, 150, 255], [-40, -40, 80, 80, 0]],
                ["circle", 0, 0, 34], ["line"], ["fill", "#ff8fa3", 0.6], ["ellipse", -30, 10, 16, 9],
                ["ellipse", 14, 10, 16, 9]]
        return {"kind": "sprite", "children": [{"shape": face, "mouse": False},
                                               {"sym": "Cpart_eyes%d" % choice, "at": [0, -4], "mouse": False}]}
    pick = {"body": 0, "eye": 0, "etc": None, "head": None}
    pick[kind] = choice
    children = [{"sym": "Cpart_shadow"}, {"sym": "Cpart_body%d" % pick["body"]}]
    if pick["etc"] is not None:
        children.append({"sym": "Cpart_etc%d" % pick["etc"]})
    children.append({"sym": "Cpart_eyes%d" % pick["eye"], "at": EYE_AT})
    children.append({"sym": "Cpart_beak"})
    if pick["head"] is not None:
        children.append({"sym": "Cpart_head%d" % pick["head"]})
    return {"kind": "sprite", "children": [dict(c, mouse=False) for c in children]}


# How each tab's pictures frame the pet inside an 88 x 88 box: (scale, x, y) of the pet's origin.
FRAMING = {"head": (0.36, 0, 34), "eye": (1, 0, 0), "etc": (0.42, 0, 32)}


def choice_picture(kind, choice):
    """A choice button's picture: frame "off" plain, frame "on" lit, the mini pet on both."""
    scale, x, y = FRAMING[kind]
    return {
        "class": "StillClip",
        "frames": 2,
        "labels": {"off": 1, "on": 2},
        "layers": [
            [
                {"shape": [["fill", "#000000", 0.1], ["rrect", -44, -40, 88, 88, 26], ["fill", "#e9e1cf"],
                           ["rrect", -44, -44, 88, 88, 26], ["fill", "#fbf8f1"], ["rrect", -39, -39, 78, 78, 22]],
                 "span": 1},
                {"shape": [["fill", "#000000", 0.14], ["rrect", -44, -40, 88, 88, 26], ["fill", "#ff9f1c"],
                           ["rrect", -44, -44, 88, 88, 26], ["fill", "#fff3c4"], ["rrect", -38, -38, 76, 76, 21]],
                 "span": 2},
            ],
            [{"sym": "Cust_mini_%s%d" % (kind, choice), "at": [x, y], "scale": scale, "mouse": False}],
            [{"shape": [["fill", "#ff9f1c"], ["circle", 32, -32, 11], ["fill", "#ffffff"],
                        ["poly", 26, -33, 30, -29, 38, -37, 35, -39, 30, -34, 28, -36]], "span": 2,
              "mouse": False}],
        ],
    }


def tab_icon(kind):
    if kind == "head":  # a crown: what the pet wears
        return [["line", 3, pet.OUT], ["fill", "#ffc83d"],
                ["poly", -18, 10, -22, -12, -10, -2, 0, -16, 10, -2, 22, -12, 18, 10], ["line"], ["fill", "#e63946"],
                ["circle", 0, 2, 3.5]]
    if kind == "eye":
        return [["line", 3, pet.OUT], ["fill", "#ffffff"], ["ellipse", -20, -11, 40, 22], ["line"],
                ["fill", "#2b1d14"], ["circle", 0, 0, 7], ["fill", "#ffffff"], ["circle", 2.5, -2.5, 2.5]]
    return [["line", 3, pet.OUT], ["fill", "#e63946"], ["poly", 0, 0, -20, -11, -20, 11], ["poly", 0, 0, 20, -11, 20, 11],
            ["fill", "#b5172a"], ["circle", 0, 0, 5]]


def tab_button(kind):
    """A tab: a hit area with its icon; the lit tab is drawn by the window's frame."""
    return {"kind": "sprite",
            "shape": [["fill", "#ffffff", 0.01], ["rrect", -50, -26, 100, 52, 22]],
            "children": [{"shape": tab_icon(kind), "mouse": False}]}


def window():
    tabs = ["head", "eye", "etc"]
    tab_x = {"head": 100, "eye": 220, "etc": 340}
    # The sheet covers the lower part of the field, so the pet stays in sight above it.
    top = 470
    panel = [["fill", "#000000", 0.2], ["rrect", 14, top + 8, 612, 350, 40], ["fill", "#ffffff"],
             ["rrect", 14, top, 612, 350, 40], ["fill", "#ffe9a8"], ["rrect", 14, top, 612, 78, 40],
             ["fill", "#ffe9a8"], ["rect", 14, top + 40, 612, 38], ["fill", "#f5d77a"], ["rect", 14, top + 76, 612, 3]]
    base = [{"shape": panel, "mouse": False}]
    lit = []
    for n, kind in enumerate(tabs, start=1):
        x = tab_x[kind]
        lit.append({"shape": [["fill", "#ffffff"], ["rrect", x - 54, top + 10, 108, 60, 24],
                              ["fill", "#ff9f1c"], ["rrect", x - 40, top + 64, 80, 6, 3]],
                    "span": n, "mouse": False})
    controls = []
    for kind in tabs:
        controls.append({"sym": "Cust_tab_" + kind, "name": "btn_" + kind, "at": [tab_x[kind], top + 40]})
    # the pet's name and a small likeness of it, top right of the sheet
    controls.append({"sym": "Cust_avatar", "at": [452, top + 70], "scale": 0.3, "mouse": False})
    controls.append({"sym": "Cust_name", "at": [472, top + 26], "mouse": False})
    controls.append({"sym": "Stage_custom_close", "name": "img_custom_close", "at": [596, top + 20]})
    pictures = []
    hits = []
    for i in range(CHOICES):
        col, row = i % 4, i // 4
        at = [86 + col * 118, top + 146 + row * 112]
        for n, kind in enumerate(tabs, start=1):
            pictures.append({"sym": "Cust_pick_%s%d" % (kind, i), "name": "img%d" % i, "at": at, "span": n})
        hits.append({"sym": "Stage_custom_hit", "name": "btn%d" % i, "at": at})
    hits.append({"sym": "Stage_custom_hit", "name": "btn8", "at": [-999, -999], "visible": False})
    hits.append({"sym": "Stage_custom_hit", "name": "btn9", "at": [-999, -999], "visible": False})
    hits.append({"sym": "Res_btn_retry2", "name": "btn_random", "at": [560, top + 272], "scale": 0.85})
    # the can the pet would make now
    controls.append({"sym": "Res_customCan", "name": "can_card", "at": [560, top + 196], "scale": 1.35,
                     "mouse": False})
    return {
        "class": "CustomWindow",
        "frames": 3,
        "labels": {"head": 1, "eye": 2, "etc": 3},
        "layers": [base, lit, controls, pictures, hits],
    }


def can_card():
    """The classic can card: the pet's head on a plain or a premium can, and a name."""
    return {
        "class": "CustomCan",
        "frames": 1,
        "children": [
            {"sym": "Cpart_can_kind", "name": "can", "mouse": False},
            {"sym": "Cpart_can_face", "mouse": False},
            {"sym": "CHead", "name": "head", "at": [-0.5, -22], "scale": 0.18, "mouse": False},
            {"text": {"text": "", "size": 12, "color": "#5a4300", "align": "center", "w": 90, "h": 18, "bold": True},
             "name": "tf", "at": [-45, 2], "mouse": False},
        ],
    }


def main():
    art = pet.pet_art()["symbols"]
    s = {}
    for i in range(CHOICES):
        for part, src in (("head", "pet_head"), ("eyes", "pet_eyes"), ("etc", "pet_etc"), ("body", "pet_body")):
            s["Cpart_%s%d" % (part, i)] = art["%s%d" % (src, i)]
    s["Cpart_shadow"] = art["pet_shadow"]
    s["Cpart_beak"] = art["pet_beak"]
    s["Cpart_foot"] = art["pet_foot"]
    s["Cpart_can_face"] = art["can_face"]
    s["Cpart_can_plain"] = art["can_plain"]
    s["Cpart_can_premium"] = art["can_premium"]
    s["Cpart_can_kind"] = {"class": "StillClip", "frames": 2,
                           "children": [{"sym": "Cpart_can_plain", "span": 1}, {"sym": "Cpart_can_premium", "span": 2}]}
    s["CHead"] = part_clip("CHead", "Cpart_head")
    s["CEye"] = part_clip("CEye", "Cpart_eyes", EYE_AT)
    s["CBody"] = part_clip("CBody", "Cpart_body")
    s["CEtc"] = part_clip("CEtc", "Cpart_etc")
    # The pet as the looks record has it: the screens' pet (assets/library/make_stage_pet.py),
    # which is made of the part clips above, on its shadow.
    s["Cust_avatar"] = {"kind": "sprite", "children": [{"sym": "Cpart_shadow"}, {"sym": "Stage_pet"}]}
    s["Cust_name"] = {"class": "CName", "frames": 1, "children": [
        {"text": {"text": "", "size": 20, "color": INK, "align": "left", "w": 110, "h": 28, "bold": True},
         "name": "tf", "mouse": False}]}
    for kind in ("head", "eye", "etc"):
        s["Cust_tab_" + kind] = tab_button(kind)
        for i in range(CHOICES):
            s["Cust_mini_%s%d" % (kind, i)] = mini_pet(kind, i)
            s["Cust_pick_%s%d" % (kind, i)] = choice_picture(kind, i)
    s["custom"] = window()
    s["Res_customCan"] = can_card()
    with open(os.path.join(HERE, "custom_parts.json"), "w", encoding="utf-8") as f:
        f.write("// The pet's parts on the classic display list, the customisation window and the can card.\n"
                "// Written by assets/library/make_custom_parts.py.\n")
        json.dump({"symbols": s}, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
