#!/usr/bin/env python3
"""Writes the words of the title's buttons into every language's art bundle.

    python3 assets/lang/make_title_art.py

For each language code X the bundle assets/lang/X.json gets the symbols X_Localizing_title_*
(the built-in English ones are in assets/library/title_words.json, also written here). Other
symbols of a bundle are left as they are.
"""

import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY = os.path.join(HERE, "..", "library")

# The label boxes of the title's buttons: width, height and the largest size.
BOXES = {"start": (280, 58, 42), "continue": (280, 56, 40), "reset": (160, 33, 24), "more": (190, 30, 22),
         "tagline": (404, 32, 22)}
COLOURS = {"start": "#ffffff", "continue": "#ffffff", "reset": "#d9584a", "more": "#3a86c8", "tagline": "#5e9a2c"}

WORDS = {
    "en": ("START", "CONTINUE", "RESET", "MORE GAMES", "grow lemons with your little pet"),
    "es": ("EMPEZAR", "CONTINUAR", "REINICIAR", "MÁS JUEGOS", "cultiva limones con tu mascota"),
    "pt": ("INICIAR", "CONTINUAR", "REINICIAR", "MAIS JOGOS", "cultive limões com seu bichinho"),
    "fr": ("JOUER", "CONTINUER", "EFFACER", "AUTRES JEUX", "cultive des citrons avec ton petit compagnon"),
    "ko": ("시작", "계속하기", "초기화", "다른 게임", "귀여운 펫과 함께 레몬을 키워요"),
    "ja": ("スタート", "つづける", "リセット", "ほかのゲーム", "ちいさなペットとレモンをそだてよう"),
    "zh-cn": ("开始", "继续", "重置", "更多游戏", "和你的小宠物一起种柠檬"),
    "ru": ("СТАРТ", "ДАЛЬШЕ", "СБРОС", "ДРУГИЕ ИГРЫ", "выращивай лимоны с питомцем"),
    "th": ("เริ่ม", "เล่นต่อ", "รีเซ็ต", "เกมอื่นๆ", "ปลูกเลมอนกับสัตว์เลี้ยงตัวน้อย"),
    "pl": ("START", "DALEJ", "RESETUJ", "WIĘCEJ GIER", "hoduj cytryny ze swoim zwierzakiem"),
    "id": ("MULAI", "LANJUTKAN", "ATUR ULANG", "GAME LAIN", "tanam lemon bersama peliharaanmu"),
    "gr": ("ΕΝΑΡΞΗ", "ΣΥΝΕΧΕΙΑ", "ΕΠΑΝΑΦΟΡΑ", "ΑΛΛΑ ΠΑΙΧΝΙΔΙΑ", "καλλιέργησε λεμόνια με το κατοικίδιό σου"),
    "tr": ("BAŞLA", "DEVAM", "SIFIRLA", "DİĞER OYUNLAR", "minik dostunla limon yetiştir"),
}
WIDE = re.compile("[\u1100-\u11ff\u3040-\u30ff\u3400-\u9fff\uac00-\ud7af]")


def text_width(text, size):
    """A generous estimate of a bold line's width: wide glyphs take a full em."""
    return sum(size * (1.0 if WIDE.match(ch) else 0.82 if ch.isupper() else 0.68) for ch in text)


def label(kind, text):
    """The words in the bold face the font library gives their script, as the rest of the title."""
    w, h, size = BOXES[kind]
    while size > 12 and text_width(text, size) > w - 8:
        size -= 1
    field = {"text": text, "size": size, "color": COLOURS[kind], "align": "center", "w": w, "h": h, "bold": True}
    # centred on the button's middle as the English words were
    return {"kind": "sprite",
            "children": [{"text": field, "at": [-w / 2, -h / 2 - 1],
                          "mouse": False}]}


def load(path):
    if not os.path.exists(path):
        return {"symbols": {}}
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
    return json.loads(text)


def main():
    kinds = ("start", "continue", "reset", "more", "tagline")
    built_in = {}
    for kind, word in zip(kinds, WORDS["en"]):
        sym = label(kind, word)
        sym["class"] = "Localizing_title_" + kind
        del sym["kind"]
        built_in["Localizing_title_" + kind] = sym
    with open(os.path.join(LIBRARY, "title_words.json"), "w", encoding="utf-8") as f:
        f.write("// The words of the title's buttons, in English; each language's bundle has its own.\n"
                "// Written by assets/lang/make_title_art.py.\n")
        json.dump({"symbols": built_in}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    for code, words in WORDS.items():
        if code == "en":
            continue
        path = os.path.join(HERE, code + ".json")
        ours = {"%s_Localizing_title_%s" % (code, kind): label(kind, word)
                for kind, word in zip(kinds, words)}
        write_bundle(path, ours)


def write_bundle(path, ours):
    """Puts our symbols into the bundle, each on a line of its own after the others, and leaves
    the rest of the file as it was written."""
    lines = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            lines = [l for l in f.read().splitlines() if not any('"%s":' % name in l for name in ours)]
    if not lines:
        lines = ["{", '  "symbols": {', "  }", "}"]
    close = max(i for i, l in enumerate(lines) if l.strip() == "}" and l.startswith("  }"))
    body = [l for l in lines[:close]]
    while body and not body[-1].strip():
        body.pop()
    if not body[-1].rstrip().endswith("{") and not body[-1].rstrip().endswith(","):
        body[-1] = body[-1].rstrip() + ","
    entries = ['    "%s": %s' % (name, json.dumps(sym, ensure_ascii=False)) for name, sym in ours.items()]
    body += [e + "," for e in entries[:-1]] + [entries[-1]]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(body + lines[close:]) + "\n")

if __name__ == "__main__":
    main()
