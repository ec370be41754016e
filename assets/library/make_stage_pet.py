#!/usr/bin/env python3
"""Writes the pet of the main stage's screens (title, egg, endings) from the pet bundle's art.

    python3 assets/library/make_stage_pet.py

The title, the hatching egg and the story frames show the same chick the player raises on the
field: its pictures are the very shapes of the pet bundle (assets/bundles/make_bundles.py), put
together as the bundle's pet stands, with its named parts `body`, `etc`, `eye` and `head`.

Output: assets/library/stage_pet.json (edits are lost when this script runs again).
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


def part_clip(prefix):
    """One part of the pet: frame n + 1 shows choice n, held still on the first."""
    return {"class": "StillClip", "frames": CHOICES,
            "children": [{"sym": "%s%d" % (prefix, i), "span": i + 1, "mouse": False} for i in range(CHOICES)]}


def main():
    art = pet.pet_art()["symbols"]
    s = {}
    for part, src in (("head", "pet_head"), ("eyes", "pet_eyes"), ("etc", "pet_etc"), ("body", "pet_body")):
        for i in range(CHOICES):
            s["Stage_petart_%s%d" % (part, i)] = art["%s%d" % (src, i)]
    for name in ("foot", "beak"):
        s["Stage_petart_" + name] = art["pet_" + name]
    s["Stage_pet_head"] = part_clip("Stage_petart_head")
    s["Stage_pet_eye"] = part_clip("Stage_petart_eyes")
    s["Stage_pet_body"] = part_clip("Stage_petart_body")
    s["Stage_pet_etc"] = part_clip("Stage_petart_etc")
    # The pet as it stands on the field, feet at the origin; the screens add their own shadow.
    s["Stage_pet"] = {"kind": "sprite", "children": [
        {"sym": "Stage_petart_foot", "at": [-24, 0]},
        {"sym": "Stage_petart_foot", "at": [22, 0]},
        {"sym": "Stage_pet_body", "name": "body"},
        {"sym": "Stage_pet_etc", "name": "etc"},
        {"sym": "Stage_pet_eye", "name": "eye", "at": EYE_AT},
        {"sym": "Stage_petart_beak"},
        {"sym": "Stage_pet_head", "name": "head"},
    ]}
    # The far wing, raised when the pet waves or flaps: the body's own wing mirrored, hinged at
    # its shoulder (the origin), in the shade of the first body.
    shade = pet.BODIES[0][1]
    s["Stage_pet_wing"] = {"kind": "sprite", "shape": [
        ["line", 3, pet.OUT], ["fill", shade], ["move", 0, 0], ["curve", 46, 14, 24, 52], ["curve", -4, 42, 0, 0]]}
    with open(os.path.join(HERE, "stage_pet.json"), "w", encoding="utf-8") as f:
        f.write("// The pet of the main stage's screens, drawn from the pet bundle's art.\n"
                "// Written by assets/library/make_stage_pet.py.\n")
        json.dump({"symbols": s}, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
