#!/usr/bin/env python3
"""Writes the art of the options and language windows, the HUD's link buttons, the ending
lines and the tutorial hints.

    python3 assets/library/make_option_art.py

Outputs (edits are lost when this script runs again):
  assets/library/options_windows.json   "Res_pop_option", "Res_pop_local", link and reminder widgets
  assets/library/tutorial_hands.json    the hint clips of the tutorial hands

The windows carry pictures, not words, except the language buttons, which name each language
in its own words: nothing has to fit a translation.
"""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = "#4a3020"


def rounded_button(ring, icon, radius=52):
    """The round white button of the HUD, larger: a shadow, a white disc and a coloured ring."""
    return {"kind": "sprite", "shape": [
        ["fill", "#000000", 0.16], ["circle", 0, 5, radius + 2], ["fill", "#ffffff"], ["circle", 0, 0, radius],
        ["end"], ["line", 5, ring], ["circle", 0, 0, radius - 6], ["line"]] + icon}


ICONS = {
    "mute": ("#3aa0e8", [  # a loudspeaker with its sound waves
        ["fill", "#3aa0e8"], ["poly", -26, -10, -12, -10, 4, -24, 4, 24, -12, 10, -26, 10], ["end"],
        ["line", 5, "#3aa0e8"], ["move", 12, -12], ["curve", 20, 0, 12, 12], ["end"],
        ["move", 20, -22], ["curve", 34, 0, 20, 22], ["end"], ["line"]]),
    "notifi": ("#f2a000", [  # a bell
        ["fill", "#f2b300"], ["move", -22, 14], ["curve", -14, 6, -16, -6], ["curve", -16, -24, 0, -24],
        ["curve", 16, -24, 16, -6], ["curve", 14, 6, 22, 14], ["fill", "#f2b300"], ["rrect", -24, 12, 48, 8, 4],
        ["fill", "#d99a00"], ["circle", 0, 24, 6], ["fill", "#d99a00"], ["circle", 0, -26, 4]]),
    "local": ("#3d9a5a", [  # a globe
        ["fill", "#5cc07a"], ["circle", 0, 0, 26], ["end"], ["line", 3, "#ffffff"], ["ellipse", -11, -26, 22, 52],
        ["move", -26, 0], ["to", 26, 0], ["end"], ["move", -22, -13], ["to", 22, -13], ["end"], ["move", -22, 13],
        ["to", 22, 13], ["end"], ["line"]]),
    "coupon": ("#e8553d", [  # a ticket
        ["fill", "#ff7a5c"], ["move", -30, -16], ["to", 30, -16], ["to", 30, -6], ["curve", 22, 0, 30, 6],
        ["to", 30, 16], ["to", -30, 16], ["to", -30, 6], ["curve", -22, 0, -30, -6], ["fill", "#ffffff"],
        ["rect", 6, -12, 3, 5], ["rect", 6, -3, 3, 5], ["rect", 6, 6, 3, 5], ["fill", "#ffffff"],
        ["poly", -14, -7, -11, -1, -5, 0, -10, 4, -8, 10, -14, 7, -20, 10, -18, 4, -23, 0, -17, -1]]),
    "trope": ("#e8403a", [  # a video play button
        ["fill", "#e8403a"], ["rrect", -30, -20, 60, 40, 14], ["fill", "#ffffff"], ["poly", -8, -11, 13, 0, -8, 11]]),
    "facebook": ("#3a6fd8", [  # a thumb up
        ["fill", "#3a6fd8"], ["rrect", -26, -4, 12, 30, 4], ["fill", "#3a6fd8"],
        ["move", -10, -2], ["to", 2, -24], ["curve", 10, -26, 10, -16], ["to", 6, -6], ["to", 22, -6],
        ["curve", 30, -4, 26, 4], ["to", 22, 22], ["curve", 20, 26, 14, 26], ["to", -10, 26]]),
    "more": ("#8a5cd8", [  # a house: the maker's home page
        ["fill", "#8a5cd8"], ["poly", 0, -28, 30, -2, 22, -2, 22, 24, -22, 24, -22, -2, -30, -2], ["fill", "#ffffff"],
        ["rrect", -7, 6, 14, 18, 4]]),
}


def close_button():
    return {"kind": "sprite", "shape": [
        ["fill", "#000000", 0.16], ["circle", 0, 4, 30], ["fill", "#e8403a"], ["circle", 0, 0, 30], ["fill", "#ffffff"],
        ["poly", -13, -8, -8, -13, 13, 8, 8, 13], ["fill", "#ffffff"], ["poly", 8, -13, 13, -8, -8, 13, -13, 8]]}


def panel(x, y, w, h):
    return {"shape": [["fill", "#000000", 0.45], ["rect", 0, 0, 640, 960], ["fill", "#d9a400"],
                      ["rrect", x, y + 8, w, h, 48], ["fill", "#fff6d6"], ["rrect", x, y, w, h, 48]]}


def header(cx, y, icon):
    """A ribbon on the panel's top edge holding a picture."""
    return {"shape": [["fill", "#d98c00"], ["rrect", cx - 110, y - 34, 220, 72, 36], ["fill", "#ffb21e"],
                      ["rrect", cx - 110, y - 38, 220, 70, 35]] + icon, "mouse": False}


def gear(cx, cy, outer=22, inner=15, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90)
        rad = outer if i % 4 in (0, 1) else inner
        pts += [round(cx + rad * math.cos(a), 2), round(cy + rad * math.sin(a), 2)]
    return [["fill", "#ffffff"], ["poly"] + pts, ["fill", "#ffb21e"], ["circle", cx, cy, 7]]


GEAR = gear(320, 250)


def pop_option():
    layout = [("mute", 170, 390), ("notifi", 320, 390), ("local", 470, 390),
              ("coupon", 132, 540), ("trope", 252, 540), ("facebook", 388, 540), ("more", 508, 540)]
    children = [panel(50, 250, 540, 390), header(320, 252, GEAR)]
    for name, x, y in layout:
        radius = 56 if y == 390 else 50
        children.append({"sym": "Opt_btn_" + name + ("_big" if y == 390 else ""), "name": "btn_" + name,
                         "at": [x, y]})
    # a thin rule between the settings and the links
    children.insert(2, {"shape": [["fill", "#f0dca0"], ["rrect", 90, 462, 460, 4, 2]], "mouse": False})
    children.append({"sym": "Opt_btn_close", "name": "btn_close", "at": [566, 272]})
    children.append({"sym": "Opt_coupon_hint", "at": [168, 494], "mouse": False})
    return {"class": "PopOption", "frames": 1, "children": children}


def coupon_hint():
    """What a coupon may hold, one picture at a time, in a small bubble."""
    bubble = [["fill", "#000000", 0.12], ["rrect", -26, -20, 52, 40, 16], ["fill", "#ffffff"],
              ["rrect", -26, -22, 52, 40, 16], ["fill", "#ffffff"], ["poly", -14, 16, -6, 16, -16, 26]]
    pictures = [
        [["fill", "#2fc8e8"], ["poly", -12, -6, -6, -13, 6, -13, 12, -6, 0, 10], ["fill", "#9ff0ff"],
         ["poly", -6, -13, 6, -13, 3, -6, -3, -6]],
        [["line", 2, OUT], ["fill", "#ffd23f"], ["ellipse", -13, -11, 26, 19], ["line"], ["fill", "#5cb85c"],
         ["poly", 2, -11, 8, -17, 10, -11]],
        [["line", 4, "#d4a017"], ["circle", -7, -2, 6], ["line", 2, "#a67c00"], ["fill", "#ffd23f"],
         ["rect", -1, -4, 16, 4], ["rect", 10, -1, 3, 5]],
    ]
    return {"class": "CouponHint", "frames": len(pictures),
            "layers": [[{"shape": bubble, "mouse": False}],
                       [{"shape": p, "span": i + 1, "mouse": False} for i, p in enumerate(pictures)]]}


LANGUAGES = [  # button, the language's own name
    ("btn_en", "English"), ("btn_es", "Español"), ("btn_pt", "Português"), ("btn_ko", "한국어"),
    ("btn_ja", "日本語"), ("btn_cn", "简体中文"), ("btn_fr", "Français"), ("btn_ru", "Русский"),
    ("btn_th", "ไทย"), ("btn_pl", "Polski"), ("btn_id", "Bahasa Indonesia"), ("btn_gr", "Ελληνικά"),
]


def language_button(label):
    return {"kind": "sprite",
            "shape": [["fill", "#000000", 0.12], ["rrect", -120, -28, 240, 62, 30], ["fill", "#ffffff"],
                      ["rrect", -120, -32, 240, 62, 30], ["end"], ["line", 3, "#3d9a5a"],
                      ["rrect", -116, -28, 232, 54, 26], ["line"]],
            "children": [{"text": {"text": label, "size": 22 if len(label) > 10 else 26, "color": "#2f6e3f",
                                   "align": "center", "w": 224, "h": 36, "bold": True},
                          "at": [-112, -19], "mouse": False}]}


def pop_local():
    children = [panel(40, 130, 560, 680)]
    globe = [["fill", "#ffffff"], ["circle", 320, 132, 22], ["end"], ["line", 3, "#ffb21e"],
             ["ellipse", 311, 110, 18, 44], ["move", 298, 132], ["to", 342, 132], ["end"], ["line"]]
    children.append(header(320, 132, globe))
    for i, (name, label) in enumerate(LANGUAGES):
        col, row = i % 2, i // 2
        children.append({"sym": "Local_" + name, "name": name, "at": [188 + col * 264, 226 + row * 100]})
    children.append({"sym": "Opt_btn_close", "name": "btn_close", "at": [576, 152]})
    return {"class": "PopLocal", "frames": 1, "children": children}


def hud_button(ring, icon):
    """The HUD's small round buttons (as the options and ranking buttons)."""
    return {"kind": "sprite", "shape": [
        ["fill", "#000000", 0.18], ["circle", 0, 4, 32], ["fill", "#ffffff"], ["circle", 0, 0, 30], ["end"],
        ["line", 4, ring], ["circle", 0, 0, 26], ["line"]] + icon}


def small(icon, s):
    """An icon drawn for a 52-unit button, scaled for a 26-unit one."""
    out = []
    for cmd in icon:
        name = cmd[0]
        if name in ("fill", "line", "end", "lgrad", "rgrad"):
            if name == "line" and len(cmd) > 1:
                out.append(["line", round(cmd[1] * s, 2)] + cmd[2:])
            else:
                out.append(cmd)
            continue
        nums = cmd[1:]
        if name == "circle":
            out.append(["circle", nums[0] * s, nums[1] * s, nums[2] * s])
        else:
            out.append([name] + [round(v * s, 2) for v in nums])
    return out


def gem_badge(n):
    """The one-time gems a link pays, shown on its button."""
    return [["fill", "#2fc8e8"], ["circle", 20, 20, 12], ["fill", "#ffffff"], ["poly", 14, 17, 17, 13, 23, 13, 26, 17, 20, 26]]


def line_strip(icon, colour):
    """A line of an ending screen: a pale strip with a picture and its round button `btn`."""
    return {"kind": "sprite",
            "shape": [["fill", "#000000", 0.14], ["rrect", -200, -32, 400, 70, 35], ["fill", "#ffffff", 0.92],
                      ["rrect", -200, -36, 400, 70, 35]] + icon,
            "children": [{"sym": "Line_btn_" + colour, "name": "btn", "at": [150, -1]}]}


def line_button(colour):
    fills = {"gift": ("#3b9a28", "#5cc93f"), "notifi": ("#cf7f00", "#ffb21e")}[colour]
    return {"kind": "sprite", "shape": [["fill", fills[0]], ["circle", 0, 4, 28], ["fill", fills[1]], ["circle", 0, 0, 28],
                                        ["fill", "#ffffff"], ["poly", -8, -13, 12, 0, -8, 13]]}


GIFT = [["fill", "#e8403a"], ["rrect", -168, -16, 56, 40, 6], ["fill", "#ff6f6f"], ["rrect", -172, -26, 64, 14, 6],
        ["fill", "#ffd23f"], ["rect", -144, -26, 8, 50], ["fill", "#ffd23f"], ["ellipse", -160, -40, 22, 16],
        ["ellipse", -138, -40, 22, 16],
        ["fill", "#2fc8e8"], ["poly", -80, -10, -72, -20, -56, -20, -48, -10, -64, 14],
        ["fill", "#2fc8e8"], ["poly", -30, -10, -22, -20, -6, -20, 2, -10, -14, 14],
        ["fill", "#2fc8e8"], ["poly", 20, -10, 28, -20, 44, -20, 52, -10, 36, 14]]
BELL = [["fill", "#f2b300"], ["move", -162, 14], ["curve", -154, 6, -156, -6], ["curve", -156, -24, -140, -24],
        ["curve", -124, -24, -124, -6], ["curve", -126, 6, -118, 14], ["fill", "#f2b300"], ["rrect", -164, 12, 48, 8, 4],
        ["fill", "#d99a00"], ["circle", -140, 24, 6],
        ["fill", "#ff6f6f"], ["circle", -40, 0, 22], ["fill", "#ffffff"], ["rrect", -42, -14, 4, 16, 2],
        ["fill", "#ffffff"], ["rrect", -42, -2, 14, 4, 2],
        ["fill", "#ffd23f"], ["circle", 40, 0, 16], ["fill", "#5cb85c"], ["poly", 40, -16, 48, -26, 52, -18]]


def options_windows():
    s = {}
    for name, (ring, icon) in ICONS.items():
        s["Opt_btn_" + name + "_big"] = rounded_button(ring, icon, 56)
        s["Opt_btn_" + name] = rounded_button(ring, icon, 50)
    s["Opt_btn_close"] = close_button()
    for name, label in LANGUAGES:
        s["Local_" + name] = language_button(label)
    s["Opt_coupon_hint"] = coupon_hint()
    s["Res_pop_option"] = pop_option()
    s["Res_pop_local"] = pop_local()
    # The HUD's one-time link buttons and the reminder switch.
    like = hud_button(ICONS["facebook"][0], small(ICONS["facebook"][1], 0.62) + gem_badge(10))
    like["class"] = "LikeButton"
    youtube = hud_button(ICONS["trope"][0], small(ICONS["trope"][1], 0.62) + gem_badge(30))
    youtube["class"] = "YoutubeButton"
    notifi = hud_button(ICONS["notifi"][0], small(ICONS["notifi"][1], 0.62))
    notifi["class"] = "NotifiButton"
    s["Res_btn_like"] = like
    s["Res_btn_youtube"] = youtube
    s["Res_btn_notifi"] = notifi
    s["Line_btn_gift"] = line_button("gift")
    s["Line_btn_notifi"] = line_button("notifi")
    gift = line_strip(GIFT, "gift")
    gift["class"] = "LineGift"
    notifi_line = line_strip(BELL, "notifi")
    notifi_line["class"] = "LineNotifi"
    s["Res_line_gift"] = gift
    s["Res_line_notifi"] = notifi_line
    # The classes of these are clips.
    for name in ("Res_btn_like", "Res_btn_youtube", "Res_btn_notifi", "Res_line_gift", "Res_line_notifi"):
        del s[name]["kind"]
    return {"symbols": s}


def hand(at, scale=1.0, mirror=False):
    sx = -scale if mirror else scale
    return {"sym": "Res_mc_tutori_ball", "at": at, "scale": [sx, scale], "mouse": False}


def ring(at, r):
    return {"shape": [["line", 5, "#ffffff", 0.9], ["circle", at[0], at[1], r], ["line"]], "mouse": False}


def tutorial_hands():
    s = {}
    # The first-upgrade cover dims the field and takes the press that opens the shop.
    s["Res_mc_tutori_full"] = {"frames": 1, "children": [
        {"shape": [["fill", "#000000", 0.35], ["rect", 0, 0, 640, 960]]}]}
    # Hands drawn for their places on the main stage: the shop button, the ball button.
    s["Res_mc_tutori_upgrade"] = {"frames": 1, "children": [ring([584, 898], 46), hand([572, 880], 0.9, True)]}
    s["Res_mc_tutori_ball_guid"] = {"frames": 1, "children": [ring([56, 898], 46), hand([66, 880], 0.9)]}
    # Inside the counter background (placed at -223, -65 of it): the first key costs 999 lemons.
    bubble_x, bubble_y = 543, 300
    s["Res_mc_tutori_999"] = {"frames": 1, "children": [
        {"shape": [["fill", "#000000", 0.15], ["rrect", bubble_x - 120, bubble_y - 26, 240, 64, 32],
                   ["fill", "#ffffff"], ["rrect", bubble_x - 120, bubble_y - 30, 240, 64, 32],
                   ["fill", "#ffffff"], ["poly", bubble_x - 20, bubble_y - 28, bubble_x, bubble_y - 50,
                                          bubble_x + 20, bubble_y - 28],
                   # a lemon, "999" in the lemon counter's colour, then a key
                   ["line", 2, OUT], ["fill", "#ffd23f"], ["ellipse", bubble_x - 100, bubble_y - 14, 34, 26], ["line"],
                   ["fill", "#5cb85c"], ["poly", bubble_x - 80, bubble_y - 14, bubble_x - 72, bubble_y - 24,
                                              bubble_x - 68, bubble_y - 16],
                   ["line", 5, "#d4a017"], ["circle", bubble_x + 78, bubble_y + 2, 9], ["line", 2, "#a67c00"],
                   ["fill", "#ffd23f"], ["rect", bubble_x + 86, bubble_y - 1, 26, 6], ["rect", bubble_x + 104, bubble_y + 4, 5, 7],
                   ["line"], ["fill", "#e8553d"], ["poly", bubble_x + 40, bubble_y - 6, bubble_x + 56, bubble_y + 2,
                                                    bubble_x + 40, bubble_y + 10]],
         "mouse": False},
        {"text": {"text": "999", "size": 30, "color": "#5a4300", "align": "center", "w": 90, "h": 40, "bold": True},
         "at": [bubble_x - 64, bubble_y - 18], "mouse": False},
    ]}
    return {"symbols": s}


def write(name, data, note):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write("// " + note + "\n// Written by assets/library/make_option_art.py.\n")
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write("options_windows.json", options_windows(),
          "The options and language windows, the HUD's link and reminder buttons, the ending lines.")
    write("tutorial_hands.json", tutorial_hands(), "The hint clips of the tutorial hands.")


if __name__ == "__main__":
    main()
