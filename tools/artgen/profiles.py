#!/usr/bin/env python3
"""Draws the children's pictures: animal heads and sprouts of many colours, each on a round
badge of its own tint. A child who cannot read finds theirs by the creature's shape first (ears,
mane, tufts, snout, leaves, petals), so two pictures never differ by colour alone.

The same hand as the picture pool: fills with an outline about a third darker, one pale
highlight from the top left, dot eyes with a glint, pink cheeks. Drawn in a 100 x 100 box.
Run from the repository root: python3 tools/artgen/profiles.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from svgkit import dark, light, write  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
OUT = "content/textures/profiles/"
EYE = "#2f3e4e"
CHEEK = "#ff8a9a"
W = 3.5  # outline width


def svg(*body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">\n'
            + "\n".join(body) + "\n</svg>\n")


def shape(tag, fill, extra="", w=W, stroke=None):
    stroke = stroke or dark(fill)
    return (f'<{tag} {extra} fill="{fill}" stroke="{stroke}" stroke-width="{w}" '
            'stroke-linejoin="round" stroke-linecap="round"/>')


def path(d, fill, w=W, stroke=None):
    return shape("path", fill, f'd="{d}"', w, stroke)


def circle(cx, cy, r, fill, w=W, stroke=None):
    return shape("circle", fill, f'cx="{cx}" cy="{cy}" r="{r}"', w, stroke)


def ellipse(cx, cy, rx, ry, fill, w=W, stroke=None, rot=None):
    t = f' transform="rotate({rot} {cx} {cy})"' if rot is not None else ""
    return shape("ellipse", fill, f'cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"{t}', w, stroke)


def flat(tag, fill, extra, op=None):
    o = f' fill-opacity="{op}"' if op is not None else ""
    return f'<{tag} {extra} fill="{fill}"{o}/>'


def line(d, colour, w):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{w}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def shine(cx, cy, rx, ry, rot=-30, op=0.45):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" transform="rotate({rot} {cx} {cy})" '
            f'fill="#ffffff" fill-opacity="{op}"/>')


def eye(cx, cy, r=4.6):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{EYE}"/>'
            f'<circle cx="{cx - r * 0.35:.2f}" cy="{cy - r * 0.38:.2f}" r="{r * 0.4:.2f}" fill="#ffffff"/>')


def eyes(y, gap=13, r=4.6, cx=50):
    return eye(cx - gap, y, r) + eye(cx + gap, y, r)


def cheeks(y, gap=22, cx=50, rx=5, ry=3.2):
    return (f'<ellipse cx="{cx - gap}" cy="{y}" rx="{rx}" ry="{ry}" fill="{CHEEK}" fill-opacity="0.6"/>'
            f'<ellipse cx="{cx + gap}" cy="{y}" rx="{rx}" ry="{ry}" fill="{CHEEK}" fill-opacity="0.6"/>')


def smile(y, half=6, depth=5, cx=50, w=2.8):
    return line(f"M{cx - half},{y} Q{cx},{y + depth} {cx + half},{y}", EYE, w)


def badge(tint):
    """The round card behind every picture: a pale tint of the creature's colour, so the pictures
    read as a set of badges, with the darker rim of the game's buttons."""
    return circle(50, 50, 46, light(tint, 0.62), 3, light(tint, 0.05))


def ground(cx=50, cy=90, rx=24, ry=3.5):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#2f3e4e" fill-opacity="0.16"/>'


P = {}

# ---------------------------------------------------------------- animals
ORANGE = "#ff8f3c"
P["animal-fox"] = svg(
    badge("#ffb36b"),
    # Tall pointed ears, dark inside.
    path("M24,46 L22,14 L46,30 Z", ORANGE), path("M76,46 L78,14 L54,30 Z", ORANGE),
    path("M28,38 L27,22 L39,30 Z", "#6b3a1e", 1.5), path("M72,38 L73,22 L61,30 Z", "#6b3a1e", 1.5),
    # A head that narrows to a pointed chin, with a white mask.
    path("M50,84 C40,84 16,66 16,50 C16,34 32,28 50,28 C68,28 84,34 84,50 C84,66 60,84 50,84 Z", ORANGE),
    path("M50,83 C42,83 26,70 24,60 C32,60 42,62 50,70 C58,62 68,60 76,60 C74,70 58,83 50,83 Z", "#fff8ef", 0.01,
         "#fff8ef"),
    shine(30, 40, 5, 9, -40),
    eyes(52, 14), cheeks(64, 25),
    ellipse(50, 71, 5.5, 4, EYE, 1.5),
    line("M45,77 Q47.5,79.5 50,77 Q52.5,79.5 55,77", EYE, 2.4),
)

BROWN = "#b9794a"
P["animal-bear"] = svg(
    badge("#d9a77a"),
    circle(26, 30, 11, BROWN), circle(74, 30, 11, BROWN),
    circle(26, 30, 5.5, "#e8b98e", 0.01, "#e8b98e"), circle(74, 30, 5.5, "#e8b98e", 0.01, "#e8b98e"),
    circle(50, 56, 32, BROWN),
    shine(32, 42, 6, 10, -35),
    ellipse(50, 68, 14, 11, "#f2d2a9", 2.5),
    eyes(50, 13), cheeks(62, 23),
    ellipse(50, 63, 5.5, 4, EYE, 1.5),
    line("M50,67 L50,71 M44,73 Q50,78 56,71", EYE, 2.6),
)

PURPLE = "#9b6dd6"
P["animal-owl"] = svg(
    badge("#c4a4ef"),
    # Ear tufts, a round body, and wing edges at the sides.
    path("M24,36 L20,14 L40,26 Z", PURPLE), path("M76,36 L80,14 L60,26 Z", PURPLE),
    path("M50,88 C28,88 18,72 18,54 C18,34 30,24 50,24 C70,24 82,34 82,54 C82,72 72,88 50,88 Z", PURPLE),
    path("M22,56 C22,70 28,80 36,84 C32,74 32,64 22,56 Z", "#7a4fb8", 2),
    path("M78,56 C78,70 72,80 64,84 C68,74 68,64 78,56 Z", "#7a4fb8", 2),
    shine(30, 36, 5, 8, -40),
    # Big round eye discs and a beak: the owl's face is its eyes.
    circle(37, 48, 12, "#ffffff", 2.5, "#6b4a99"), circle(63, 48, 12, "#ffffff", 2.5, "#6b4a99"),
    eye(37, 48, 6), eye(63, 48, 6),
    path("M45,58 L55,58 L50,67 Z", "#ffb13c", 2),
    line("M40,74 L43,77 L46,74 M47,78 L50,81 L53,78 M54,74 L57,77 L60,74", "#d9c4f5", 2.4),
)

GOLD = "#ffc93c"
MANE = "#e8842c"


def mane():
    import math
    s = ""
    for i in range(12):
        a = math.radians(i * 30)
        s += circle(f"{50 + 27 * math.cos(a):.1f}", f"{53 + 27 * math.sin(a):.1f}", 12, MANE, 3)
    return s


P["animal-lion"] = svg(
    badge("#ffd27a"),
    mane(),
    circle(50, 53, 26, MANE, 0.01, MANE),
    circle(32, 32, 6, GOLD, 2.5), circle(68, 32, 6, GOLD, 2.5),
    circle(50, 54, 22, GOLD),
    shine(38, 42, 4, 7, -40),
    eyes(49, 10, 4.2), cheeks(60, 16, rx=4, ry=2.6),
    path("M45,57 L55,57 L50,62 Z", "#8a4b2a", 1.5),
    line("M50,62 L50,65 M45,66 Q50,70 55,66", EYE, 2.4),
)

FROG = "#5cbf4a"
P["animal-frog"] = svg(
    badge("#9ddf7c"),
    # Eyes on bumps above a wide, low head.
    circle(32, 34, 13, FROG), circle(68, 34, 13, FROG),
    path("M50,82 C28,82 12,74 12,60 C12,46 28,40 50,40 C72,40 88,46 88,60 C88,74 72,82 50,82 Z", FROG),
    circle(32, 34, 8, "#ffffff", 2, "#3d8a30"), circle(68, 34, 8, "#ffffff", 2, "#3d8a30"),
    eye(32, 35, 4.6), eye(68, 35, 4.6),
    shine(22, 52, 4, 7, -50),
    circle(44, 50, 1.6, "#3d8a30", 0.01), circle(56, 50, 1.6, "#3d8a30", 0.01),
    path("M26,60 Q50,80 74,60 Q50,70 26,60 Z", "#ff7a8a", 2.5, "#2f3e4e"),
    cheeks(60, 32, rx=4.5, ry=3),
)

P["animal-panda"] = svg(
    badge("#9fc9e8"),
    circle(25, 28, 11, "#3b4451"), circle(75, 28, 11, "#3b4451"),
    circle(50, 54, 32, "#ffffff", W, "#8a9aab"),
    shine(32, 40, 6, 10, -35, 0.8),
    # The dark eye patches are the panda.
    ellipse(36, 51, 8, 11, "#3b4451", 0.01, "#3b4451", 30), ellipse(64, 51, 8, 11, "#3b4451", 0.01, "#3b4451", -30),
    eye(37, 50, 4), eye(63, 50, 4),
    cheeks(64, 23),
    ellipse(50, 64, 5, 3.5, "#3b4451", 1.5),
    line("M50,67 L50,70 M45,72 Q50,76 55,72", EYE, 2.6),
)

GREY = "#a8b3c0"
P["animal-mouse"] = svg(
    badge("#c9d4e0"),
    # Two big round ears and a pointed nose.
    circle(24, 34, 17, GREY), circle(76, 34, 17, GREY),
    circle(24, 34, 10, "#ffb8c6", 0.01, "#ffb8c6"), circle(76, 34, 10, "#ffb8c6", 0.01, "#ffb8c6"),
    path("M50,84 C36,84 24,72 24,58 C24,44 36,38 50,38 C64,38 76,44 76,58 C76,72 64,84 50,84 Z", GREY),
    shine(36, 48, 4, 7, -40),
    eyes(56, 11, 4.2), cheeks(67, 19, rx=4, ry=2.6),
    circle(50, 69, 4.5, "#ff7a95", 1.5),
    line("M38,70 L20,66 M38,74 L20,76 M62,70 L80,66 M62,74 L80,76", "#6e7885", 1.8),
    smile(76, 4, 3),
)

PIG = "#ff9ec7"
P["animal-pig"] = svg(
    badge("#ffc2dc"),
    # Ears that fold forward, a round head and a big snout.
    path("M22,40 L18,16 L42,28 Z", PIG), path("M78,40 L82,16 L58,28 Z", PIG),
    path("M24,40 L22,24 L36,30 Z", dark(PIG, 0.85), 0.01, dark(PIG, 0.85)),
    path("M76,40 L78,24 L64,30 Z", dark(PIG, 0.85), 0.01, dark(PIG, 0.85)),
    circle(50, 54, 31, PIG),
    shine(32, 42, 6, 10, -35),
    eyes(47, 13, 4.2), cheeks(60, 24),
    ellipse(50, 64, 13, 9, "#ffc2da", 3, dark(PIG)),
    ellipse(45, 64, 2.4, 3.4, "#c45c86", 0.01), ellipse(55, 64, 2.4, 3.4, "#c45c86", 0.01),
    smile(77, 5, 3),
)

CAT = "#67748a"
P["animal-cat"] = svg(
    badge("#b7c3f0"),
    # Ears set wide on a wide face, stripes on the brow and whiskers.
    path("M20,52 L20,18 L44,34 Z", CAT), path("M80,52 L80,18 L56,34 Z", CAT),
    path("M24,42 L24,26 L36,34 Z", "#ffc2c8", 0.01, "#ffc2c8"), path("M76,42 L76,26 L64,34 Z", "#ffc2c8", 0.01, "#ffc2c8"),
    ellipse(50, 58, 33, 26, CAT),
    line("M44,35 L44,42 M50,34 L50,43 M56,35 L56,42", light(CAT, 0.3), 2.6),
    shine(31, 47, 4, 7, -40),
    circle(38, 55, 7, "#fff3a6", 0.01, "#fff3a6"), circle(62, 55, 7, "#fff3a6", 0.01, "#fff3a6"),
    eyes(55, 12), cheeks(65, 22),
    path("M46,62 L54,62 L50,66.5 Z", "#ff7a8a", 1.5),
    line("M44,69 C46.5,71.5 49,71 50,67 C51,71 53.5,71.5 56,69", "#ffffff", 2.4),
    line("M26,60 L10,56 M26,66 L10,68 M74,60 L90,56 M74,66 L90,68", "#3b4451", 1.8),
)

RABBIT = "#f4f1ec"
P["animal-rabbit"] = svg(
    badge("#ffd0a8"),
    # The long ears are the rabbit.
    ellipse(38, 26, 8, 20, RABBIT, W, "#a39b90", -8), ellipse(62, 26, 8, 20, RABBIT, W, "#a39b90", 8),
    ellipse(38, 27, 3.8, 14, "#ffb8c6", 0.01, "#ffb8c6", -8), ellipse(62, 27, 3.8, 14, "#ffb8c6", 0.01, "#ffb8c6", 8),
    circle(50, 62, 25, RABBIT, W, "#a39b90"),
    shine(38, 50, 4, 7, -40, 0.8),
    eyes(59, 10, 4.2), cheeks(68, 17, rx=4, ry=2.6),
    ellipse(50, 67, 3.6, 2.6, "#ff7a95", 1.2),
    line("M50,69.5 L50,72 M46,73 Q50,76 54,73", EYE, 2.2),
    f'<rect x="47" y="75" width="6" height="5" rx="1" fill="#ffffff" stroke="#a39b90" stroke-width="1.2"/>',
)

# ---------------------------------------------------------------- sprouts
# Sprout's family: a round face on a stem in a clay pot, told apart by what grows on top.
POT = "#ef8a4f"


def pot():
    return (ground(50, 93, 22, 3) +
            path("M31,76 H69 L65,90 C64.5,91.5 63.5,92 62,92 H38 C36.5,92 35.5,91.5 35,90 Z", POT) +
            f'<rect x="28" y="70" width="44" height="9" rx="4" fill="{light(POT, 0.1)}" stroke="{dark(POT)}" '
            f'stroke-width="{W}"/>' + line("M38,81 L40,88", "#ffffff", 2.5).replace("/>", ' stroke-opacity="0.35"/>'))


def sprout_face(colour, cy=50, r=19):
    return (circle(50, cy, r, colour) + shine(42, cy - 9, 5, 3, -30, 0.45) +
            eyes(cy - 1, 7, 3.2) + cheeks(cy + 6, 12, rx=3.2, ry=2.2) + smile(cy + 6, 4, 3.5, w=2.4))


def stem(top, bottom=71):
    return line(f"M50,{bottom} L50,{top}", "#2e7d32", 6) + line(f"M50,{bottom} L50,{top}", "#4caf50", 3)


GREEN_HEAD = "#7ccf5a"
# Two leaves like Sprout's own.
P["sprout-green"] = svg(
    badge("#a8e08c"),
    stem(30),
    path("M50,30 C44,18 30,12 20,18 C24,30 38,34 50,30 Z", "#4caf50", 3, "#2e7d32"),
    path("M50,30 C56,16 70,10 82,16 C78,30 62,34 50,30 Z", "#4caf50", 3, "#2e7d32"),
    pot(), sprout_face(GREEN_HEAD, 50, 19),
)

BLUE = "#5aa7ef"
# One big leaf with a curl.
P["sprout-blue"] = svg(
    badge("#a9d3fb"),
    stem(24),
    path("M50,28 C52,14 66,6 82,10 C80,26 66,34 50,28 Z", "#4caf50", 3, "#2e7d32"),
    line("M50,26 C42,26 36,20 38,14 C40,9 46,10 46,14", "#2e7d32", 3),
    pot(), sprout_face(BLUE, 50, 19),
)


def petals(n, r, size, colour, cy=48, rx=None):
    import math
    s = ""
    for i in range(n):
        a = i * 360 / n
        x = 50 + r * math.cos(math.radians(a))
        y = cy + r * math.sin(math.radians(a))
        s += ellipse(f"{x:.1f}", f"{y:.1f}", size, rx or size * 0.55, colour, 2.5, None, f"{a:.0f}")
    return s


YELLOW = "#ffc93c"
# A sunflower: a ring of petals around the face.
P["sprout-yellow"] = svg(
    badge("#ffe08a"),
    petals(12, 22, 10, YELLOW),
    pot(), sprout_face("#c98a4b", 48, 16),
)

RED = "#ff5a4e"
# A tulip: the face is the cup, with three pointed petals over it.
P["sprout-red"] = svg(
    badge("#ffa79f"),
    stem(60, 71),
    path("M50,66 C58,56 70,56 76,62 C70,70 58,70 50,66 Z", "#4caf50", 2.5, "#2e7d32"),
    path("M31,44 L30,20 L42,32 L50,16 L58,32 L70,20 L69,44 Z", RED),
    path("M31,42 C31,58 38,66 50,66 C62,66 69,58 69,42 Z", RED),
    shine(38, 48, 3.5, 6, -20),
    eyes(49, 7, 3.2), cheeks(55, 12, rx=3.2, ry=2.2), smile(56, 4, 3.5, w=2.4),
    pot(),
)

VIOLET = "#b57be6"
# Three heart-shaped leaves in a fan.
HEART = "M0,0 C-3,-4 -10,-6 -10,-12 C-10,-17 -4,-18 0,-13 C4,-18 10,-17 10,-12 C10,-6 3,-4 0,0 Z"


def heart_leaf(x, y, rot, scale=1.05):
    return (f'<path transform="translate({x} {y}) rotate({rot}) scale({scale})" d="{HEART}" fill="#4caf50" '
            f'stroke="#2e7d32" stroke-width="2.6" stroke-linejoin="round"/>')


P["sprout-purple"] = svg(
    badge("#d3b0f2"),
    stem(30),
    heart_leaf(50, 30, -50), heart_leaf(50, 30, 50), heart_leaf(50, 29, 0),
    pot(), sprout_face(VIOLET, 50, 19),
)

TANGERINE = "#ff9a3c"
# A pumpkin: a ribbed, wider face with a curly vine on top.
P["sprout-orange"] = svg(
    badge("#ffc48a"),
    line("M50,34 C50,26 52,22 56,20", "#6b4a1e", 6), line("M50,34 C50,26 52,22 56,20", "#8d5a3b", 3),
    line("M52,24 C60,16 70,22 66,28 C63,31 60,28 62,26", "#2e7d32", 2.6),
    path("M58,24 C62,14 74,12 80,16 C76,26 66,28 58,24 Z", "#4caf50", 2.6, "#2e7d32"),
    pot(),
    ellipse(50, 52, 27, 20, TANGERINE),
    line("M38,34 C30,42 30,62 38,70 M62,34 C70,42 70,62 62,70", dark(TANGERINE), 2.4),
    shine(34, 42, 4, 6, -30),
    eyes(51, 8, 3.4), cheeks(58, 15, rx=3.4, ry=2.2), smile(58, 5, 4, w=2.6),
)

# A cactus: an upright body with two arms and little spines.
CACTUS = "#3fbf9a"
P["sprout-teal"] = svg(
    badge("#95e3cc"),
    path("M30,52 C24,52 22,46 22,40 L22,34 C22,30 28,30 28,34 L28,42 C28,44 30,46 32,46 Z", CACTUS, 3),
    path("M70,46 C76,46 78,40 78,34 L78,28 C78,24 72,24 72,28 L72,36 C72,38 70,40 68,40 Z", CACTUS, 3),
    path("M36,72 L36,34 C36,18 64,18 64,34 L64,72 Z", CACTUS),
    shine(43, 30, 3, 6, -15),
    line("M42,60 L40,58 M58,62 L60,60 M44,68 L42,66 M56,30 L58,28 M42,34 L40,32", dark(CACTUS), 1.8),
    circle(50, 20, 4, "#ff9ec7", 2),
    eyes(44, 7, 3.2), cheeks(51, 11, rx=3, ry=2), smile(51, 4, 3.5, w=2.4),
    pot(),
)

ORDER = ["animal-fox", "animal-cat", "animal-rabbit", "animal-bear", "animal-owl", "animal-lion", "animal-frog", "animal-panda", "animal-mouse",
         "animal-pig", "sprout-green", "sprout-blue", "sprout-yellow", "sprout-red", "sprout-purple", "sprout-orange",
         "sprout-teal"]


def main():
    assert sorted(ORDER) == sorted(P), "every picture is listed once"
    for key in ORDER:
        write(ROOT, OUT + key + ".svg", P[key])


if __name__ == "__main__":
    main()
