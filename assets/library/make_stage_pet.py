#!/usr/bin/env python3
"""Writes the pet of the main stage's screens (title, egg, endings) from the pet bundle's art.

    python3 assets/library/make_stage_pet.py

The title, the hatching egg and the story frames show the same chick the player raises on the
field, dressed as the player dressed it: it is put together from the looks clips `CBody`,
`CEtc`, `CEye` and `CHead`, whose pictures are the very shapes of the pet bundle
(assets/bundles/make_bundles.py), as the bundle's pet stands.

Output: assets/library/stage_pet.json (edits are lost when this script runs again).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bundles"))

import make_bundles as pet  # noqa: E402


def main():
    s = {}
    # The pet as it stands on the field, feet at the origin; the screens add their own shadow.
    # Its parts are the looks clips (assets/library/make_custom_parts.py), so it wears the
    # player's choices wherever a screen shows it.
    s["Stage_pet"] = {"kind": "sprite", "children": [
        {"sym": "Cpart_foot", "at": [-24, 0]},
        {"sym": "Cpart_foot", "at": [22, 0]},
        {"sym": "CBody", "name": "body"},
        {"sym": "CEtc", "name": "etc"},
        {"sym": "CEye", "name": "eye"},
        {"sym": "Cpart_beak"},
        {"sym": "CHead", "name": "head"},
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
