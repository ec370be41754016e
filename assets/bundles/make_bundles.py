#!/usr/bin/env python3
"""Writes the sources of the two GPU animation bundles and the field's library pictures.

    python3 assets/bundles/make_bundles.py

The art is drawn from vector shapes, the motion from a few key poses per sequence. The
outputs are ordinary bundle sources and symbol library files (docs/bundles.md, docs/symbols.md)
and may be edited by hand, but edits are lost when this script runs again.

Outputs:
  assets/bundles/field.bundle.json, field_art.json  play field (timeline "res", "Res_washing",
                                                    "Res_can_belt")
  assets/bundles/pet.bundle.json, pet_art.json      pet (timeline "pet", "Res_customCan")
  assets/library/field_pictures.json                ball, water drop and key pictures
"""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY = os.path.join(HERE, "..", "library")

OUT = "#4a3020"  # the outline colour of the pet and its things


def r(v):
    return round(v, 2)


def ellipse(cx, cy, w, h):
    return ["ellipse", r(cx - w / 2), r(cy - h / 2), r(w), r(h)]


def circle(cx, cy, radius):
    return ["circle", r(cx), r(cy), r(radius)]


def poly(*points):
    return ["poly"] + [r(p) for p in points]


def star(cx, cy, outer, inner, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        rad = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / n)
        pts += [cx + rad * math.cos(a), cy + rad * math.sin(a)]
    return poly(*pts)


def wedge(cx, cy, radius, a0, a1, steps=8):
    pts = [cx, cy]
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts += [cx + radius * math.cos(a), cy + radius * math.sin(a)]
    return poly(*pts)


def leaf(x, base, height, width):
    """A teardrop standing on (x, base)."""
    return [["move", r(x), r(base)], ["curve", r(x - width), r(base - height * 0.6), r(x), r(base - height)],
            ["curve", r(x + width), r(base - height * 0.6), r(x), r(base)]]


def heart(cx, cy, s, colour):
    return each(colour, circle(cx - s * 0.45, cy - s * 0.15, s * 0.52), circle(cx + s * 0.45, cy - s * 0.15, s * 0.52),
                poly(cx - s * 0.95, cy + s * 0.05, cx, cy + s, cx + s * 0.95, cy + s * 0.05))


def grow(shape, w):
    """The shape made `w` larger on every side (circles, ellipses and rounded rectangles)."""
    kind = shape[0]
    if kind == "circle":
        return ["circle", shape[1], shape[2], r(shape[3] + w)]
    if kind == "ellipse":
        return ["ellipse", r(shape[1] - w), r(shape[2] - w), r(shape[3] + 2 * w), r(shape[4] + 2 * w)]
    if kind == "rrect":
        return ["rrect", r(shape[1] - w), r(shape[2] - w), r(shape[3] + 2 * w), r(shape[4] + 2 * w), r(shape[5] + 2 * w)]
    raise ValueError(kind)


def each(colour, *shapes, alpha=None):
    """Shapes that overlap, each in a fill of its own: shapes of one fill cut holes where they
    overlap (even-odd), as on the phone."""
    fill = ["fill", colour] if alpha is None else ["fill", colour, alpha]
    out = []
    for sh in shapes:
        out += [fill, sh]
    return out


def blob(fill, outline, width, *shapes):
    """Overlapping round shapes drawn as one outlined piece: the outline only around the whole."""
    return [["line"]] + each(outline, *[grow(sh, width) for sh in shapes]) + each(fill, *shapes)


def sprite(*shape):
    return {"kind": "sprite", "shape": list(shape)}


def flat(*parts):
    out = []
    for p in parts:
        if p and isinstance(p[0], list):
            out += p
        else:
            out.append(p)
    return out


def write(path, data, note):
    with open(path, "w", encoding="utf-8") as f:
        f.write("// " + note + "\n// Written by assets/bundles/make_bundles.py.\n")
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------------------------------------
# The pet. Every part is drawn in the pet's own coordinates: the origin lies between its feet on
# the ground, it faces right, and the body rises to y -126. So every part is placed at the
# origin and one pose per frame moves them all alike.

BODIES = [  # base, shade, light
    ("#ffd84d", "#f0b429", "#fff4c2"),  # lemon yellow
    ("#ffb7cf", "#f28aab", "#ffe6ee"),  # pink
    ("#9fe6c4", "#5fc79a", "#e2fbef"),  # mint
    ("#a6d8ff", "#6cb4ef", "#e6f4ff"),  # sky
    ("#cdb8ff", "#a185ea", "#f0e9ff"),  # lavender
    ("#ffb26b", "#f08a3c", "#ffe5cc"),  # apricot
    ("#f7f5ee", "#d8d3c4", "#ffffff"),  # snow
    ("#c99d72", "#a2754b", "#ecd5bd"),  # cocoa
]


def body_art(base, shade, light):
    return sprite(
        ["line", 3.5, OUT], ["rgrad", [light, base, shade], [1, 1, 1], [0, 150, 255], [-100, -160, 180, 180, 0]],
        ellipse(0, -63, 136, 124),
        ["line"], ["fill", light, 0.7], ellipse(8, -40, 80, 54),
        ["fill", "#ffffff", 0.5], ellipse(-30, -104, 30, 16),
        ["line", 3, OUT], ["fill", shade],
        ["move", -40, -86], ["curve", -86, -72, -64, -34], ["curve", -36, -44, -40, -86],
    )


def eyes_art(choice):
    """Both eyes around their midpoint (the eye item's origin)."""
    ink = "#2b1d14"
    s = []
    for side in (-16, 16):
        if choice == 0:  # round dots
            s += [["line"], ["fill", ink], circle(side, 0, 7), ["fill", "#ffffff"], circle(side + 2.5, -2.5, 2.5)]
        elif choice == 1:  # big shiny eyes
            s += [["line", 2.5, OUT], ["fill", "#ffffff"], circle(side, 0, 11), ["line"], ["fill", ink],
                  circle(side + 1.5, 1, 8), ["fill", "#ffffff"], circle(side + 4, -3, 3), circle(side - 1.5, 4, 1.5)]
        elif choice == 2:  # happy arcs
            s += [["line", 4, ink], ["move", side - 8, 3], ["curve", side, -9, side + 8, 3], ["end"]]
        elif choice == 3:  # sleepy lids
            s += [["line", 4, ink], ["move", side - 8, -1], ["curve", side, 7, side + 8, -1], ["end"],
                  ["line", 2.5, ink], ["move", side + 7, 0], ["to", side + 11, -3], ["end"]]
        elif choice == 4:  # stars
            s += [["line", 2, OUT], ["fill", "#ffcc00"], star(side, 0, 11, 5)]
        elif choice == 5:  # hearts
            s += [["line"]] + heart(side, -1, 11.5, "#ff4d6d") + [["fill", "#ffffff"], circle(side - 4, -5, 2.5)]
        elif choice == 6:  # round glasses
            s += [["line"], ["fill", ink], circle(side, 1, 5.5), ["line", 3, "#333344"], ["fill", "#dff3ff", 0.35],
                  circle(side, 0, 12)]
        elif choice == 7:  # a wink
            if side < 0:
                s += [["line"], ["fill", ink], circle(side, 0, 7), ["fill", "#ffffff"], circle(side + 2.5, -2.5, 2.5)]
            else:
                s += [["line", 4, ink], ["move", side + 6, -6], ["to", side - 5, 0], ["to", side + 6, 6], ["end"]]
    if choice == 6:
        s += [["line", 3, "#333344"], ["move", -4, -1], ["curve", 0, -6, 4, -1], ["end"]]
    return sprite(*s)


def head_art(choice):
    """What the pet wears on top of its head (the body's top is at y -126)."""
    if choice == 0:  # a feather tuft
        return sprite(*flat(["line", 3, OUT], ["fill", "#ffb627"], leaf(-10, -118, 26, 8), leaf(2, -120, 36, 9),
                            leaf(14, -118, 24, 7)))
    if choice == 1:  # cat ears
        return sprite(["line", 3, OUT], ["fill", "#f7a072"], poly(-48, -100, -40, -152, -10, -122),
                      poly(18, -122, 48, -150, 52, -98), ["line"], ["fill", "#ffc2d1"],
                      poly(-40, -110, -36, -138, -20, -122), poly(26, -120, 44, -136, 44, -108))
    if choice == 2:  # bunny ears
        return sprite(["line", 3, OUT], ["fill", "#fdfdfd"], ellipse(-20, -160, 24, 82), ellipse(20, -164, 24, 84),
                      ["line"], ["fill", "#ffc2d1"], ellipse(-20, -162, 11, 58), ellipse(20, -166, 11, 60))
    if choice == 3:  # a crown
        return sprite(["line", 3, OUT], ["fill", "#ffc83d"],
                      poly(-30, -116, -36, -156, -18, -138, -2, -166, 14, -138, 32, -156, 26, -116),
                      ["line"], ["fill", "#e63946"], circle(-2, -128, 5.5), ["fill", "#3a86ff"], circle(-20, -126, 4),
                      circle(16, -126, 4), ["fill", "#fff6c2"], circle(-2, -166, 4), circle(-36, -156, 3.5),
                      circle(32, -156, 3.5))
    if choice == 4:  # a flower
        petals = [circle(20 + 13 * math.cos(math.radians(-90 + i * 72)), -136 + 13 * math.sin(math.radians(-90 + i * 72)),
                         10) for i in range(5)]
        return sprite(*blob("#ff8fab", OUT, 2.5, *petals), ["line", 2, OUT], ["fill", "#ffd23f"], circle(20, -136, 8), ["line", 3, "#3d8b37"],
                      ["move", 10, -120], ["curve", 6, -112, 0, -116], ["end"])
    if choice == 5:  # a party hat
        return sprite(["line", 3, OUT], ["fill", "#6ec6ff"], poly(-24, -116, 8, -190, 26, -118), ["line"],
                      ["fill", "#ff6b9a"], poly(-14, -140, 4, -136, 0, -150, -8, -152), poly(-4, -166, 10, -164, 6, -176),
                      poly(6, -128, 20, -126, 14, -142), ["line", 3, OUT], ["fill", "#ffe45c"], circle(8, -192, 9))
    if choice == 6:  # little horns
        return sprite(["line", 3, OUT], ["fill", "#e5383b"],
                      ["move", -36, -112], ["curve", -56, -140, -44, -162], ["curve", -34, -136, -14, -122],
                      ["move", 26, -122], ["curve", 48, -136, 58, -160], ["curve", 66, -136, 44, -110],
                      ["line"], ["fill", "#ffffff", 0.45], circle(-42, -140, 3), circle(52, -140, 3))
    # choice 7: a lemon, the game's own fruit
    return sprite(*blob("#ffe14d", OUT, 3, ellipse(0, -140, 50, 34), ellipse(-26, -140, 10, 8), ellipse(26, -140, 10, 8)), ["fill", "#ffffff", 0.55], ellipse(-8, -148, 18, 8),
                  ["line", 2.5, OUT], ["fill", "#5cb85c"], ["move", 4, -156], ["curve", 14, -176, 30, -170],
                  ["curve", 20, -156, 4, -156])


def etc_art(choice):
    """The extra part: cheeks, neckwear, a backpack, a plaster."""
    if choice == 0:  # rosy cheeks
        return sprite(["fill", "#ff8fa3", 0.65], ellipse(-2, -70, 20, 11), ellipse(52, -70, 20, 11))
    if choice == 1:  # a bow tie
        return sprite(["line", 3, OUT], ["fill", "#e63946"], poly(24, -44, 2, -56, 2, -32), poly(24, -44, 46, -56, 46, -32),
                      ["fill", "#b5172a"], circle(24, -44, 6))
    if choice == 2:  # a striped scarf
        return sprite(["line", 3, OUT], ["fill", "#3a86ff"], poly(-40, -48, -58, -12, -36, -14, -26, -46),
                      ["fill", "#3a86ff"], ["rrect", -58, -56, 126, 18, 14], ["line"], ["fill", "#ffffff"],
                      ["rect", -10, -53, 8, 12], ["rect", 20, -53, 8, 12], ["rect", 50, -53, 8, 12],
                      poly(-46, -28, -38, -30, -34, -22, -44, -20))
    if choice == 3:  # a curly moustache
        return sprite(["line", 2, OUT], ["fill", "#5a3b1f"], ["move", 24, -64], ["curve", 14, -52, 2, -58],
                      ["curve", 0, -66, 6, -66], ["curve", 10, -60, 24, -64], ["move", 26, -64],
                      ["curve", 36, -52, 48, -58], ["curve", 50, -66, 44, -66], ["curve", 40, -60, 26, -64])
    if choice == 4:  # a backpack
        return sprite(["line", 3, OUT], ["fill", "#7f5539"], ["rrect", -84, -98, 32, 58, 12], ["fill", "#9c6644"],
                      ["rrect", -86, -100, 36, 18, 10], ["line", 4, "#5a3b1f"], ["move", -54, -96],
                      ["curve", -30, -80, -40, -50], ["end"], ["line"], ["fill", "#ffd23f"], circle(-68, -72, 4))
    if choice == 5:  # a collar with a bell
        return sprite(["line", 2.5, OUT], ["fill", "#d62828"], ["rrect", -52, -54, 118, 11, 8], ["fill", "#ffd166"],
                      circle(26, -38, 9), ["line", 2, OUT], ["move", 20, -36], ["to", 32, -36], ["end"])
    if choice == 6:  # a medal
        return sprite(["line", 2, OUT], ["fill", "#3a86ff"], poly(14, -58, 22, -58, 26, -36, 18, -36),
                      ["fill", "#e63946"], poly(30, -58, 38, -58, 30, -36, 22, -36), ["line", 2.5, OUT],
                      ["fill", "#ffc300"], circle(26, -28, 11), ["line"], ["fill", "#fff1a8"], star(26, -28, 7, 3))
    # choice 7: a plaster on the head
    return sprite(*blob("#f3cf9f", "#a67c52", 2.5, ["rrect", -40, -118, 38, 12, 6], ["rrect", -27, -131, 12, 38, 6]), ["fill", "#d9b48c"], circle(-24, -112, 1.5),
                  circle(-18, -112, 1.5), circle(-21, -116, 1.5))


def pet_art():
    symbols = {}
    for i, (base, shade, light) in enumerate(BODIES):
        symbols["pet_body%d" % i] = body_art(base, shade, light)
    for i in range(8):
        symbols["pet_eyes%d" % i] = eyes_art(i)
        symbols["pet_head%d" % i] = head_art(i)
        symbols["pet_etc%d" % i] = etc_art(i)
    symbols["pet_shadow"] = sprite(["fill", "#000000", 0.18], ellipse(0, 0, 112, 18))
    symbols["pet_foot"] = sprite(["line", 3, OUT], ["fill", "#f59a3a"], ellipse(0, -5, 30, 12))
    symbols["pet_beak"] = sprite(["line", 2.5, OUT], ["fill", "#ff9f1c"], poly(12, -73, 25, -80, 38, -73, 25, -65),
                                 ["line", 2, OUT], ["move", 14, -73], ["to", 36, -73], ["end"])
    symbols["pet_beak_open"] = sprite(["line", 2.5, OUT], ["fill", "#b5172a"], poly(14, -72, 36, -72, 25, -60),
                                      ["fill", "#ff9f1c"], poly(12, -74, 25, -82, 38, -74, 25, -72),
                                      poly(15, -67, 25, -65, 35, -67, 25, -58))
    symbols["pet_held_key"] = sprite(["line", 5, "#d4a017"], ["move", 52, -58], ["curve", 52, -70, 42, -70],
                                     ["curve", 32, -70, 32, -58], ["curve", 32, -46, 42, -46],
                                     ["curve", 52, -46, 52, -58], ["end"], ["line", 2, "#a67c00"], ["fill", "#ffd23f"],
                                     ["rect", 52, -61, 42, 7], ["rect", 80, -54, 6, 8], ["rect", 88, -54, 5, 6])
    symbols["pet_heart"] = sprite(*([["line"]] + heart(0, 0, 12, "#c9184a") + heart(0, 0, 10, "#ff4d6d")))
    symbols["pet_bubble"] = sprite(["line", 2, "#7cc6f2"], ["fill", "#e8f7ff", 0.55], circle(0, 0, 9), ["line"],
                                   ["fill", "#ffffff"], circle(-3, -3, 2.5))
    symbols["pet_anger"] = sprite(["line", 4, "#e63946"], ["move", -10, -4], ["curve", -4, -4, -4, -10], ["end"],
                                  ["move", 4, -10], ["curve", 4, -4, 10, -4], ["end"], ["move", 10, 4],
                                  ["curve", 4, 4, 4, 10], ["end"], ["move", -4, 10], ["curve", -4, 4, -10, 4], ["end"])
    symbols["pet_puff"] = sprite(*blob("#fff8ec", "#d8c3a5", 2, circle(0, 0, 10), circle(10, 3, 7), circle(-9, 3, 7)))
    symbols["pet_star"] = sprite(["line", 2, "#d4a017"], ["fill", "#ffe14d"], star(0, 0, 9, 4))
    symbols["pet_exclaim"] = sprite(["line", 3, OUT], ["fill", "#ffffff"], ["rrect", -13, -30, 26, 44, 12], ["line"],
                                    ["fill", "#e63946"], ["rrect", -4, -24, 8, 22, 4], circle(0, 6, 4.5))
    symbols["pet_bowl"] = sprite(["line", 3, OUT], ["fill", "#fdf0d5"], ellipse(0, -26, 66, 18), *each("#ffe14d", ellipse(-12, -30, 18, 10), ellipse(8, -31, 18, 10)), ["fill", "#fff6c2"],
                                 ellipse(0, -27, 14, 8), ["line", 3, OUT], ["fill", "#4d9de0"],
                                 ["move", -33, -26], ["curve", -30, 0, 0, 0], ["curve", 30, 0, 33, -26],
                                 ["curve", 0, -18, -33, -26], ["line"], ["fill", "#ffffff", 0.5],
                                 ellipse(-16, -14, 10, 5))
    # the collection can, about 44 x 62, standing on its origin
    symbols["can_plain"] = sprite(["line", 2.5, "#5c677d"], ["lgrad", ["#c9d1dc", "#f4f7fb", "#aeb8c6"], [1, 1, 1],
                                                               [0, 110, 255], [-22, -62, 44, 62, 0]],
                                  ["rrect", -22, -62, 44, 62, 10], ["line"], ["fill", "#ffe066"],
                                  ["rect", -20, -50, 40, 32], ["fill", "#ffffff", 0.35], ["rect", -14, -60, 6, 56],
                                  ["line", 2, "#5c677d"], ["fill", "#dfe4ea"], ellipse(0, -60, 36, 6))
    symbols["can_premium"] = sprite(["line", 2.5, "#9c6b00"], ["lgrad", ["#f5c542", "#fff1a8", "#d9a400"], [1, 1, 1],
                                                                 [0, 110, 255], [-22, -62, 44, 62, 0]],
                                    ["rrect", -22, -62, 44, 62, 10], ["line"], ["fill", "#e63946"],
                                    ["rect", -20, -50, 40, 32], ["fill", "#ffffff", 0.45], ["rect", -14, -60, 6, 56],
                                    ["fill", "#fff6c2"], star(14, -10, 5, 2), star(-12, -56, 4, 1.6),
                                    ["line", 2, "#9c6b00"], ["fill", "#ffe38a"], ellipse(0, -60, 36, 6))
    symbols["can_face"] = sprite(["line", 1.5, OUT], ["fill", "#ffd84d"], circle(0, -34, 11), ["line"],
                                 ["fill", "#2b1d14"], circle(-4, -36, 1.8), circle(4, -36, 1.8), ["fill", "#ff9f1c"],
                                 poly(-3, -32, 3, -32, 0, -29))
    return {"symbols": symbols}


# Motion: (frame, dy, scaleX, scaleY, rotation in degrees, dx) per key.
SEQUENCES = {}
KEYS = {}


def sequence(name, frames, keys):
    start = 1 + sum(n for n, _ in SEQUENCES.values())
    SEQUENCES[name] = (frames, start)
    KEYS[name] = [(start + f - 1, *pose) for f, *pose in keys]


sequence("stay", 32, [(1, 0, 1, 1, 0, 0), (16, 0, 1.03, 0.965, 0, 0), (32, 0, 1, 1, 0, 0)])
sequence("walk", 16, [(1, 0, 1, 1, -5, 0), (5, -6, 1, 1, 0, 0), (9, 0, 1, 1, 5, 0), (13, -6, 1, 1, 0, 0),
                      (16, -1, 1, 1, -3.5, 0)])
sequence("happy", 45, [(1, 0, 1, 1, 0, 0), (5, 0, 1.12, 0.86, 0, 0), (11, -46, 0.92, 1.1, -4, 0),
                       (16, -50, 1, 1, 4, 0), (21, 0, 1.14, 0.86, 0, 0), (25, 0, 1, 1, 0, 0), (29, -34, 0.95, 1.06, 4, 0),
                       (34, 0, 1.1, 0.9, 0, 0), (38, 0, 1, 1, 0, 0), (45, 0, 1, 1, 0, 0)])
_food = [(1, 0, 1, 1, 0, 0)]
for i in range(4):
    _food += [(8 + 14 * i, 5, 1.02, 0.95, 16, 4), (15 + 14 * i, 0, 1, 1, 0, 0)]
_food += [(66, 0, 1.03, 0.97, 0, 0), (75, 0, 1, 1, 0, 0)]
sequence("food", 75, _food)
sequence("washing", 16, [(1, 0, 1, 1, 6, 0), (5, -9, 0.98, 1.03, 10, 0), (9, 0, 1, 1, 6, 0), (13, -9, 0.98, 1.03, 10, 0),
                         (16, -2, 1, 1, 7, 0)])
sequence("jump", 35, [(1, 0, 1, 1, 0, 0), (7, 0, 1.15, 0.8, 0, 0), (11, -30, 0.88, 1.16, 0, 0), (19, -115, 1, 1, 0, 0),
                      (24, -95, 1, 1, 0, 0), (29, 0, 1.16, 0.82, 0, 0), (35, 0, 1, 1, 0, 0)])
_agg = [(1, 0, 1, 1, 0, 0)]
for i, f in enumerate(range(5, 40, 3)):
    _agg.append((f, 0, 1.06, 1.04, 0, -6 if i % 2 == 0 else 6))
_agg += [(45, 0, 1, 1, 0, 0)]
sequence("agg", 45, _agg)
sequence("hit_right", 22, [(1, 0, 1, 1, 0, 0), (4, 0, 1.05, 0.92, 14, 6), (10, 0, 1, 1, -6, 0), (16, 0, 1, 1, 3, 0),
                           (22, 0, 1, 1, 0, 0)])
sequence("hit_left", 22, [(1, 0, 1, 1, 0, 0), (4, 0, 1.05, 0.92, -14, -6), (10, 0, 1, 1, 6, 0), (16, 0, 1, 1, -3, 0),
                          (22, 0, 1, 1, 0, 0)])
sequence("hit_jump", 26, [(1, 0, 1, 1, 0, 0), (4, 0, 1.1, 0.85, 0, 0), (9, -55, 0.88, 1.18, 0, 0), (14, -60, 1, 1, 0, 0),
                          (19, 0, 1.12, 0.88, 0, 0), (26, 0, 1, 1, 0, 0)])
PET_FRAMES = sum(n for n, _ in SEQUENCES.values())


def span(name):
    frames, start = SEQUENCES[name]
    return [start, start + frames - 1]


def all_keys():
    keys = []
    for name in SEQUENCES:
        keys += KEYS[name]
    return keys


def part_keys():
    return [[f, {"at": [r(dx), r(dy)], "scale": [r(sx), r(sy)], "rot": r(rot)}] for f, dy, sx, sy, rot, dx in all_keys()]


def foot_keys(x, lift_at):
    """A foot follows the body and lifts in the walk and the washing run at its own steps."""
    keys = []
    for f, dy, sx, sy, rot, dx in all_keys():
        keys.append([f, {"at": [r(x * sx + dx), r(dy)]}])
    out = {k[0]: k for k in keys}
    for name in ("walk", "washing"):
        frames, start = SEQUENCES[name]
        for step in lift_at:
            f = start + step
            if f < start + frames - 1:
                out[f] = [f, {"at": [r(x), -8 if name == "walk" else -11]}]
    return [out[f] for f in sorted(out)]


def shadow_keys():
    return [[f, {"at": [r(dx), 0], "scale": [r(max(0.45, 1 + dy / 160)), 1]}] for f, dy, sx, sy, rot, dx in all_keys()]


def repeat(frames, period, shape):
    """Keys for a motion `shape(phase 0..1)` repeated every `period` frames over `frames`."""
    keys = []
    f = 1
    while f <= frames:
        for step in range(period):
            if f + step > frames:
                break
            keys.append([f + step, shape(step / (period - 1) if period > 1 else 0)])
        f += period
    return keys


def pet_bundle():
    symbols = {}
    for part in ("body", "head", "etc"):
        symbols["pet_%s_clip" % part] = {
            "frames": 8, "stops": list(range(1, 9)),
            "children": [{"img": "pet_%s%d" % (part, i), "span": i + 1} for i in range(8)],
        }
    symbols["pet_eye_item"] = {
        "frames": 8, "stops": list(range(1, 9)),
        "children": [{"img": "pet_eyes%d" % i, "span": i + 1} for i in range(8)],
    }
    # the eyes blink now and then; the item is placed at the midpoint of the eyes so it closes there
    symbols["pet_eye_clip"] = {
        "frames": 150,
        "children": [{"sym": "pet_eye_item", "name": "item", "at": [24, -86],
                      "keys": [[1, {"scale": 1}], [140, {"scale": 1}], [143, {"scale": [1, 0.1]}],
                               [146, {"scale": 1}]]}],
    }
    symbols["pet_key_clip"] = {
        "frames": 2, "stops": [1, 2],
        "children": [{"img": "pet_held_key", "span": 2}],
    }
    symbols["pet_beak_clip"] = {
        "frames": 30,
        "children": [{"img": "pet_beak", "span": [1, 22]}, {"img": "pet_beak_open", "span": [23, 30]}],
    }
    symbols["fx_hearts"] = {
        "frames": 45,
        "children": [{"img": "pet_heart", "keys": [[1, {"at": [x, -120], "alpha": 0, "scale": 0.4}],
                                                    [1 + d + 6, {"at": [x + 4, -150], "alpha": 1, "scale": 1}],
                                                    [min(45, 1 + d + 30), {"at": [x - 4, -200], "alpha": 0,
                                                                           "scale": 0.8}]]}
                     for x, d in ((-34, 0), (12, 6), (46, 12))],
    }
    symbols["fx_bubbles"] = {
        "frames": 16,
        "children": [{"img": "pet_bubble",
                      "keys": [[1, {"at": [x, y], "alpha": 0.9, "scale": 0.6}],
                               [16, {"at": [x + 6, y - 40], "alpha": 0, "scale": 1.2}]]}
                     for x, y in ((-50, -40), (-10, -20), (40, -50), (60, -10))],
    }
    symbols["fx_anger"] = {
        "frames": 15,
        "children": [{"img": "pet_anger", "at": [-44, -128],
                      "keys": [[1, {"scale": 0.8}], [8, {"scale": 1.25}], [15, {"scale": 0.8}]]},
                     {"img": "pet_puff", "keys": [[1, {"at": [60, -120], "alpha": 0.9, "scale": 0.5}],
                                                  [15, {"at": [80, -150], "alpha": 0, "scale": 1.1}]]}],
    }

    def orbit(offset):
        def shape(t):
            a = 2 * math.pi * (t + offset)
            return {"at": [r(8 + 46 * math.cos(a)), r(-150 + 12 * math.sin(a))]}
        return shape

    symbols["fx_stars"] = {
        "frames": 22,
        "children": [{"img": "pet_star", "keys": repeat(22, 22, orbit(o))} for o in (0, 1 / 3, 2 / 3)],
    }
    symbols["fx_exclaim"] = {
        "frames": 26,
        "children": [{"img": "pet_exclaim", "at": [54, -176],
                      "keys": [[1, {"scale": 0.2, "alpha": 0}], [5, {"scale": 1.2, "alpha": 1}], [8, {"scale": 1}],
                               [20, {"scale": 1, "alpha": 1}], [26, {"scale": 0.8, "alpha": 0}]]}],
    }
    symbols["fx_dust"] = {
        "frames": 35,
        "stops": [35],
        "children": [{"img": "pet_puff", "keys": [[1, {"at": [x, -4], "alpha": 0, "scale": 0.3}],
                                                  [28, {"at": [x, -4], "alpha": 0, "scale": 0.3}],
                                                  [30, {"at": [x * 1.2, -8], "alpha": 0.9, "scale": 0.9}],
                                                  [35, {"at": [x * 1.6, -12], "alpha": 0, "scale": 1.3}]]}
                     for x in (-46, 46)],
    }

    pk = part_keys()
    children = [
        {"img": "pet_shadow", "keys": shadow_keys()},
        {"img": "pet_foot", "at": [-24, 0], "keys": foot_keys(-24, (1, 2, 3))},
        {"img": "pet_foot", "at": [22, 0], "keys": foot_keys(22, (9, 10, 11))},
        {"sym": "pet_body_clip", "name": "body", "keys": pk},
        {"sym": "pet_etc_clip", "name": "etc", "keys": pk},
        {"sym": "pet_eye_clip", "name": "eye", "keys": pk},
        {"sym": "pet_beak_clip", "keys": pk},
        {"sym": "pet_head_clip", "name": "head", "keys": pk},
        {"sym": "pet_key_clip", "name": "area", "keys": pk},
        {"sym": "fx_hearts", "span": span("happy")},
        {"img": "pet_bowl", "at": [104, 0], "span": span("food")},
        {"sym": "fx_bubbles", "span": span("washing")},
        {"sym": "fx_dust", "span": span("jump")},
        {"sym": "fx_anger", "span": span("agg")},
        {"sym": "fx_stars", "span": [span("hit_right")[0], span("hit_left")[1]]},
        {"sym": "fx_exclaim", "span": span("hit_jump")},
    ]
    symbols["pet"] = {
        "frames": PET_FRAMES,
        "sequences": {name: span(name) for name in SEQUENCES},
        "children": children,
    }
    # The collection can: the pet's head part on a plain or premium can, both stopped.
    symbols["custom_can"] = {
        "linkage": "Res_customCan",
        "frames": 1,
        "stops": [1],
        "children": [
            {"sym": "can_kind", "name": "can"},
            {"img": "can_face"},
            {"sym": "pet_head_clip", "name": "head", "at": [-0.5, -22], "scale": 0.18},
        ],
    }
    symbols["can_kind"] = {"frames": 2, "stops": [1, 2],
                           "children": [{"img": "can_plain", "span": 1}, {"img": "can_premium", "span": 2}]}
    return {"scale": 2, "library": "pet_art.json", "symbols": symbols, "timelines": {"pet": "pet"}}


# ---------------------------------------------------------------------------------------------
# The play field, in screen coordinates: the pet stands on the grass at y 450; the ground runs
# from x -120 to 946 so the camera has room on both sides; the cottage with the door closes it
# on the right, where the pet leaves in the escape ending.

GROUND_LEFT = -120
GROUND_RIGHT = 990
GRASS = 448


def field_art():
    s = {}
    # The sky and the soil are narrow strips stretched across the screen; their soft ends lie
    # off the screen's edges.
    s["sky"] = sprite(["lgrad", ["#6ec0f2", "#a9dcfb", "#dff4ff"], [1, 1, 1], [0, 140, 255], [0, 0, 480, 480, 90]],
                      ["rect", 0, 0, 8, 480])
    s["sun"] = sprite(["rgrad", ["#fff6c2", "#fff6c2"], [0.9, 0], [0, 255], [-90, -90, 180, 180, 0]],
                      circle(0, 0, 90), ["line", 4, "#ffc94d"], ["fill", "#ffe27a"], circle(0, 0, 44), ["line"],
                      ["fill", "#fff6c2"], circle(-12, -12, 12))

    def cloud(scale):
        return sprite(*blob("#ffffff", "#cfe7f7", 3, circle(-40 * scale, 0, 26 * scale),
                            circle(-6 * scale, -16 * scale, 34 * scale), circle(34 * scale, -4 * scale, 28 * scale),
                            ["rrect", r(-66 * scale), r(-6 * scale), r(128 * scale), r(30 * scale), r(28 * scale)]),
                      ["fill", "#e6f4fd"], ellipse(0, 18 * scale, 110 * scale, 8 * scale))
    s["cloud_big"] = cloud(1)
    s["cloud_small"] = cloud(0.65)
    hills = ["fill", "#a8db90"], ["move", 0, 400], ["curve", 80, 330, 180, 372], ["curve", 280, 410, 380, 350], \
        ["curve", 500, 290, 640, 372], ["to", 640, 480], ["to", 0, 480]
    near = ["fill", "#8ccb70"], ["move", 0, 440], ["curve", 120, 392, 260, 424], ["curve", 400, 456, 520, 410], \
        ["curve", 600, 384, 640, 400], ["to", 640, 480], ["to", 0, 480]
    s["hills"] = sprite(*hills, *near, *each("#7cc260", circle(90, 430, 16), circle(112, 436, 12), circle(470, 418, 18),
                                             circle(496, 426, 13)))
    s["soil"] = sprite(["lgrad", ["#c68e5a", "#9c6a3e"], [1, 1], [0, 255], [0, 0, 300, 300, 90]], ["rect", 0, 0, 8, 300])

    # the ground: grass band, soil with layers and pebbles, tufts and flowers
    g = [["line"], ["fill", "#d9a86c"], ["rect", GROUND_LEFT, GRASS + 18, GROUND_RIGHT - GROUND_LEFT, 252],
         ["fill", "#cf9a5f"], ["rect", GROUND_LEFT, GRASS + 90, GROUND_RIGHT - GROUND_LEFT, 22],
         ["rect", GROUND_LEFT, GRASS + 170, GROUND_RIGHT - GROUND_LEFT, 30], ["fill", "#c08a52"]]
    for i, x in enumerate(range(GROUND_LEFT + 30, GROUND_RIGHT - 20, 83)):
        g.append(ellipse(x + (i * 37) % 40, GRASS + 60 + (i * 53) % 150, 16 + (i % 3) * 6, 9 + (i % 2) * 4))
    g += [["line", 3, "#4f9a3a"], ["fill", "#74c85a"], ["rect", GROUND_LEFT, GRASS - 4, GROUND_RIGHT - GROUND_LEFT, 28],
          ["line"]]
    g += each("#86d46a", *[circle(x + 13, GRASS - 2, 14) for x in range(GROUND_LEFT, GROUND_RIGHT, 26)])
    g += [["fill", "#5fb548"]]
    for i, x in enumerate(range(GROUND_LEFT + 40, GROUND_RIGHT - 30, 71)):
        b = GRASS + 4
        g.append(poly(x, b, x + 4, b - 14 - (i % 3) * 4, x + 8, b, x + 12, b - 10, x + 16, b))
    s["ground"] = sprite(*g)
    flowers = []
    for i, x in enumerate((40, 196, 300, 430, 520, 690, -70)):
        colour = ("#ffffff", "#ff8fab", "#ffd23f", "#c9b3ff")[i % 4]
        y = GRASS - 6 - (i % 2) * 4
        flowers += [["line", 2, "#3d8b37"], ["move", x, GRASS + 6], ["to", x, y], ["end"]]
        flowers += blob(colour, "#c9a27a", 1.5, *[circle(x + 6 * math.cos(math.radians(-90 + k * 72)),
                                                          y + 6 * math.sin(math.radians(-90 + k * 72)), 4.5)
                                                   for k in range(5)])
        flowers += [["fill", "#ffb627"], circle(x, y, 3.5)]
    s["flowers"] = sprite(*flowers)
    fence = [["line", 2.5, "#c99a6b"], ["fill", "#fbe3c0"], ["rrect", GROUND_LEFT, GRASS - 58, 830, 12, 6],
             ["rrect", GROUND_LEFT, GRASS - 30, 830, 12, 6]]
    for x in range(GROUND_LEFT + 10, 700, 46):
        fence.append(poly(x, GRASS, x, GRASS - 72, x + 9, GRASS - 82, x + 18, GRASS - 72, x + 18, GRASS))
    s["fence"] = sprite(*fence)
    tx = -70  # the tree stands 70 left of x 560
    tree = [["line", 3, "#6b4526"], ["fill", "#9c6b3f"], ["rrect", 548 + tx, 236, 28, GRASS - 226, 10],
            poly(570 + tx, 272, 664 + tx, 262, 664 + tx, 272, 572 + tx, 290),
            *blob("#5cb85c", "#3d8b37", 3, circle(560 + tx, 170, 84), circle(494 + tx, 204, 56),
                  circle(624 + tx, 200, 52), circle(556 + tx, 102, 58)), ["fill", "#6fca6a"],
            circle(530 + tx, 140, 40), circle(600 + tx, 160, 30), ["line", 2.5, "#c9a000"], ["fill", "#ffe14d"]]
    lemons = ((520, 190), (590, 120), (612, 222), (476, 222), (548, 70), (640, 176), (560, 232))
    for x, y in lemons:
        tree += [ellipse(x + tx, y, 24, 18)]
    tree += [["line"], ["fill", "#ffffff", 0.6]]
    for x, y in lemons:
        tree += [ellipse(x + tx - 4, y - 4, 8, 4)]
    s["tree"] = sprite(*tree)
    s["cottage"] = sprite(["line", 3, "#b07a4f"], ["fill", "#f9d3a7"], ["rect", 722, 246, 208, GRASS - 244],
                          ["fill", "#f2c28e"], ["rect", 722, GRASS - 30, 208, 28],
                          ["line", 4, "#a23b2a"], ["fill", "#e76f51"], poly(700, 258, 826, 150, 952, 258),
                          ["line"], ["fill", "#f4a261"], poly(726, 250, 826, 166, 926, 250, 912, 250, 826, 182, 740, 250),
                          ["line", 3, "#b07a4f"], ["fill", "#bfe6ff"], circle(888, 320, 22), ["line", 3, "#b07a4f"],
                          ["move", 866, 320], ["to", 910, 320], ["end"], ["move", 888, 298], ["to", 888, 342], ["end"],
                          ["line", 3, "#7a4a2a"], ["fill", "#4a2e1f"], ["rrect", 762, 314, 86, GRASS - 312, 40],
                          ["line"], ["fill", "#6b8f3a"], ellipse(740, GRASS - 8, 34, 20), ellipse(916, GRASS - 8, 30, 18))
    # The door leaf, hinged on its left edge (the origin), standing on the ground.
    s["door_leaf"] = sprite(["line", 3, "#7a4a2a"], ["fill", "#c9824a"], ["rrect", 0, -132, 80, 132, 38],
                            ["line", 2, "#a5652f"], ["move", 27, -128], ["to", 27, -4], ["end"], ["move", 53, -128],
                            ["to", 53, -4], ["end"], ["line", 2, "#7a4a2a"], ["fill", "#ffd23f"], circle(66, -62, 5))
    s["door_leaf_open"] = sprite(["line", 3, "#7a4a2a"], ["fill", "#a5652f"], poly(0, -124, 22, -112, 22, -6, 0, 0),
                                 ["fill", "#ffd23f"], circle(16, -60, 3))
    s["doorway"] = sprite(["line"], ["fill", "#1f130c"], ["rrect", 0, -132, 80, 132, 38], ["fill", "#3b2516"],
                          ["rect", 0, -10, 80, 10])
    # The key hanging from the tree's branch by a string, its top at the origin.
    s["hanging_key"] = sprite(["line", 2, "#8a6d4a"], ["move", 0, 0], ["to", 0, 28], ["end"],
                              ["line", 5, "#d4a017"], circle(0, 42, 12), ["line", 2, "#a67c00"], ["fill", "#ffd23f"],
                              ["rect", -4, 53, 8, 52], ["rect", 4, 84, 12, 7], ["rect", 4, 96, 9, 6], ["line"],
                              ["fill", "#fff6c2"], ["rect", -2, 58, 2, 40])
    s["pile_can"] = sprite(["line", 2, "#5c677d"], ["fill", "#e5eaf0"], ["rrect", -11, -27, 22, 27, 6], ["line"],
                           ["fill", "#ffe066"], ["rect", -10, -21, 20, 13], ["fill", "#f4b400"], ellipse(0, -14.5, 9, 7),
                           ["fill", "#ffffff", 0.5], ["rect", -7, -25, 3, 23])
    s["wall_marker"] = sprite(["fill", "#ff00ff"], ["rect", 0, 0, 10, 10])
    s["mask_marker"] = sprite(["fill", "#000000"], ["rect", 0, 0, 10, 10])
    # The washing cloud, its rain falling to the origin.
    s["cloud_wash"] = sprite(*blob("#ffffff", "#8fc3e6", 3, circle(-50, -84, 30), circle(-8, -104, 40),
                                   circle(42, -88, 32), circle(72, -70, 22), circle(-80, -66, 20),
                                   ["rrect", -96, -84, 188, 34, 17]), ["fill", "#e3f1fb"], ["rrect", -90, -60, 176, 8, 4],
                             ["fill", "#35506b"], circle(-20, -80, 4.5),
                             circle(16, -80, 4.5), ["line", 3, "#35506b"], ["move", -10, -70], ["curve", -2, -62, 6, -70],
                             ["end"], ["line"], ["fill", "#ffb3c1", 0.8], ellipse(-34, -70, 12, 7), ellipse(30, -70, 12, 7))
    s["rain"] = sprite(["fill", "#6ec1ff"], ["rrect", -2, -9, 4, 18, 4])
    # What lies behind the pet once the field has gone at a cycle's end: open sky turning to the
    # evening glow of the ending that follows, clouds and streaks rushing up past the falling pet.
    s["fall_sky"] = sprite(["lgrad", ["#6ec0f2", "#bfe6fb", "#ffe3c2", "#ffb98a"], [1, 1, 1, 1], [0, 90, 180, 255],
                           [0, 0, 960, 960, 90]], ["rect", 0, 0, 8, 960])
    s["fall_cloud"] = cloud(0.8)
    s["fall_streak"] = sprite(["fill", "#ffffff", 0.7], ["rrect", -3, -60, 6, 120, 3])
    # The can belt: a band on rollers, legs beneath.
    s["belt_band"] = sprite(["line", 2.5, "#2b2d42"], ["fill", "#8d99ae"], ["rect", 44, 604, 10, 40],
                            ["rect", 586, 604, 10, 40], ["fill", "#4a4e69"], ["rrect", 24, 590, 592, 20, 20],
                            ["line"], ["fill", "#6c7090"], ["rect", 34, 592, 572, 4])
    s["belt_roller"] = sprite(["line", 2, "#2b2d42"], ["fill", "#c0c5d1"], circle(0, 0, 7), ["line", 2.5, "#4a4e69"],
                              ["move", -6, 0], ["to", 6, 0], ["end"], ["move", 0, -6], ["to", 0, 6], ["end"])
    return {"symbols": s}


def field_bundle():
    symbols = {}
    symbols["bg_clip"] = {
        "frames": 360,
        "children": [
            {"img": "sky", "at": [-8, 0], "scale": [82, 1]},
            {"img": "sun", "at": [548, 96]},
            {"img": "cloud_big", "keys": [[1, {"at": [96, 150]}], [180, {"at": [122, 146]}], [360, {"at": [96, 150]}]]},
            {"img": "cloud_small", "keys": [[1, {"at": [392, 236]}], [180, {"at": [362, 240]}],
                                            [360, {"at": [392, 236]}]]},
        ],
    }
    symbols["door_ani"] = {
        "frames": 26, "stops": [1],
        "children": [{"img": "door_leaf", "keys": [[1, {"scale": 1}], [2, {"scale": 1}], [8, {"scale": [0.25, 1]}],
                                                    [18, {"scale": [0.25, 1]}], [25, {"scale": [1.04, 1]}],
                                                    [26, {"scale": 1}]]}],
    }
    symbols["door"] = {
        "frames": 2, "stops": [1, 2],
        "children": [{"img": "doorway"}, {"sym": "door_ani", "name": "ani", "span": 1},
                     {"img": "door_leaf_open", "span": 2}],
    }
    symbols["map"] = {
        "children": [{"img": "fence"}, {"img": "tree"}, {"img": "cottage"}, {"img": "ground"}, {"img": "flowers"},
                     {"sym": "door", "name": "door", "at": [765, GRASS + 2]}],
    }
    swing = [[1, {"rot": 0}], [2, {"rot": 0}], [6, {"rot": 26}], [11, {"rot": -20}], [16, {"rot": 13}],
             [21, {"rot": -8}], [26, {"rot": 3}], [30, {"rot": 0}]]
    symbols["key_ani"] = {"frames": 30, "stops": [1], "children": [{"img": "hanging_key", "keys": swing}]}

    # one can more per frame: bottom row of nine first, then each row one can shorter
    cans = []
    frame = 1
    for row in range(9):
        for col in range(9 - row):
            if frame > 43:
                break
            cans.append({"img": "pile_can", "at": [r(28 + row * 11 + col * 22), GRASS + 2 - row * 26],
                         "span": [frame, 43]})
            frame += 1
    symbols["can_pile"] = {"frames": 43, "stops": list(range(1, 44)), "children": cans}

    symbols["area"] = {
        "layers": [
            # The ball's walls lie 56 beyond each screen edge: the ball turns 104 from its centre,
            # which with its radius of 48 puts the bounce at the edge of the screen.
            [{"img": "wall_marker", "name": "rect", "at": [-56, -56], "scale": [75.2, 72], "alpha": 0,
              "touch": False}],
            [{"img": "mask_marker", "name": "ending_mask", "at": [-400, -200], "scale": [119, 140], "alpha": 0,
              "touch": False}],
            [{"sym": "map", "name": "map"}],
            [{"sym": "can_pile", "name": "mc_can_pile"}],
            [{"sym": "key_ani", "name": "mc_key_ani", "at": [582, 272]}],
        ],
    }
    # Clouds and streaks cross the screen upwards in 30 frames (the fall lasts 45), each from
    # its own height, so the sky always moves past the pet.
    rushing = []
    top, bottom, frames = -160, 1120, 30
    step = (bottom - top) / frames
    for img, x, start in (("fall_cloud", 110, 0), ("fall_cloud", 470, 430), ("fall_cloud", 300, 860),
                          ("fall_streak", 60, 300), ("fall_streak", 200, 900), ("fall_streak", 420, 100),
                          ("fall_streak", 580, 700)):
        def y(f):
            return r(bottom - (start + step * (f - 1)) % (bottom - top))
        keys = [[1, {"at": [x, y(1)]}]]
        for f in range(2, frames + 1):
            if y(f) > y(f - 1):  # wrapped round from the top to the bottom
                if f - 1 > 1:
                    keys.append([f - 1, {"at": [x, y(f - 1)]}])
                keys.append([f, {"at": [x, y(f)]}])
        if keys[-1][0] != frames:
            keys.append([frames, {"at": [x, y(frames)]}])
        rushing.append({"img": img, "keys": keys})
    symbols["fall_clip"] = {
        "frames": 30,
        "children": [{"img": "fall_sky", "at": [-8, 0], "scale": [82, 1]}] + rushing,
    }
    symbols["field"] = {
        "children": [
            {"sym": "fall_clip", "name": "fall", "visible": False},
            {"sym": "bg_clip", "name": "bg"},
            {"img": "hills", "name": "bottom1"},
            {"img": "soil", "name": "bottom2", "at": [-8, 470], "scale": [82, 1.7]},
            {"sym": "area", "name": "area"},
        ],
    }
    rain = []
    for i, x in enumerate((-60, -30, 0, 30, 60)):
        keys = []
        first = 12 + (i * 5) % 12
        for start in range(first, 122, 12):
            keys.append([start, {"at": [x, -50], "alpha": 1}])
            keys.append([min(start + 11, 122), {"at": [x - 4, 0], "alpha": 0.1}])
        rain.append({"img": "rain", "span": [first, 122], "keys": keys})
    wobble = [[1, {"scale": 0.2, "alpha": 0, "at": [0, -20]}], [8, {"scale": 1.12, "alpha": 1, "at": [0, 0]}],
              [12, {"scale": 1}]]
    for i, f in enumerate(range(30, 121, 20)):
        wobble.append([f, {"scale": [1.04, 0.97] if i % 2 == 0 else [0.97, 1.03]}])
    wobble += [[124, {"scale": 1, "alpha": 1, "at": [0, 0]}], [135, {"scale": 0.3, "alpha": 0, "at": [0, -30]}]]
    symbols["washing"] = {
        "linkage": "Res_washing",
        "frames": 135,
        "sequences": {"start": [1, 135]},
        "children": rain + [{"img": "cloud_wash", "keys": wobble}],
    }
    rollers = []
    for x in range(40, 620, 64):
        rollers.append({"sym": "belt_roller_clip", "at": [x, 600]})
    symbols["belt_roller_clip"] = {"frames": 12, "children": [
        {"img": "belt_roller", "keys": [[1, {"rot": 0}], [12, {"rot": 82.5}]]}]}
    symbols["can_belt"] = {"linkage": "Res_can_belt", "children": [{"img": "belt_band"}] + rollers}
    return {"scale": 1.5, "library": "field_art.json", "symbols": symbols, "timelines": {"res": "field"}}


# ---------------------------------------------------------------------------------------------
# Pictures of the classic library that the GPU objects turn into textures.

def pictures():
    s = {}
    ball = [["line"]]
    colours = ["#ff595e", "#ffffff", "#ffca3a", "#ffffff", "#1982c4", "#ffffff", "#8ac926", "#ffffff"]
    for i, c in enumerate(colours):
        ball += [["fill", c], wedge(0, 0, 48, i * 45, (i + 1) * 45)]
    ball += [["fill", "#ffffff"], circle(0, 0, 9), ["fill", "#ffffff", 0.45], ellipse(-16, -22, 26, 14),
             ["line", 3.5, OUT], ["fill", "#000000", 0], circle(0, 0, 48)]
    s["Res_img_ball1"] = sprite(*ball)
    flames = [["line"], ["rgrad", ["#fff3b0", "#ff9f1c", "#e63946"], [1, 1, 0], [0, 150, 255], [-64, -64, 128, 128, 0]],
              circle(0, 0, 62), ["line", 2.5, "#c1121f"], ["fill", "#ff7b00"]]
    flames.append(star(0, 0, 60, 44, 12, -90))
    flames += [["line", 3.5, "#9d0208"], ["rgrad", ["#fff3b0", "#ffca3a", "#ff7b00"], [1, 1, 1], [0, 120, 255],
                                               [-48, -48, 96, 96, 0]], circle(0, 0, 46),
               ["line", 2, "#c1121f"], ["fill", "#ffffff"], star(0, 0, 22, 9), ["line"], ["fill", "#ffffff", 0.5],
               ellipse(-16, -22, 24, 12)]
    s["Res_img_ball2"] = sprite(*flames)
    s["Res_img_water"] = sprite(["line", 2, "#3a8fd6"], ["fill", "#8fd3ff"], ["move", 0, -14],
                                ["curve", 11, 2, 8, 6], ["curve", 0, 16, -8, 6], ["curve", -11, 2, 0, -14],
                                ["line"], ["fill", "#ffffff", 0.8], ellipse(-3, 2, 4, 7))
    # The falling key's picture: its bounds start at (-10.2, -36.1), the point the key's image
    # places at its own origin, so the whole key lands in the picture.
    s["Res_mc_key"] = {"shape": [["line", 5, "#d4a017"], circle(4.8, -21.1, 12.5), ["line", 2, "#a67c00"],
                                 ["fill", "#ffd23f"], ["rect", 0.8, -8, 8, 58], ["rect", 8.8, 32, 11, 7],
                                 ["rect", 8.8, 43, 8, 6], ["line"], ["fill", "#fff6c2"], ["rect", 3, -4, 2, 46]]}
    return {"symbols": s}


def main():
    write(os.path.join(HERE, "pet_art.json"), pet_art(), "Art of the pet bundle, drawn in the pet's coordinates.")
    write(os.path.join(HERE, "pet.bundle.json"), pet_bundle(), "The pet bundle: timeline \"pet\" and \"Res_customCan\".")
    write(os.path.join(HERE, "field_art.json"), field_art(), "Art of the play field bundle, in screen coordinates.")
    write(os.path.join(HERE, "field.bundle.json"), field_bundle(),
          "The play field bundle: timeline \"res\", \"Res_washing\" and \"Res_can_belt\".")
    write(os.path.join(LIBRARY, "field_pictures.json"), pictures(),
          "Pictures the GPU play field turns into textures: the ball, the water drop, the key.")


if __name__ == "__main__":
    main()
