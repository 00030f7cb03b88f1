#!/usr/bin/env python3
"""Draws the picture pool (fruit, animals, shapes) as hand-placed SVG.

Every picture uses the same hand: a fill with an outline about 35% darker, one pale highlight
from the top left, dot eyes and a small smile on animals, a faint ground shadow under things
that stand. Run from the repository root: python3 tools/artgen/pictures.py
"""
import json
import math
import os

OUT = "content/sprites/pictures"
EYE = "#2f3e4e"
CHEEK = "#ff8a9a"
W = 4.5  # outline width


def dark(hexcol, k=0.65):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (round(r * k), round(g * k), round(b * k))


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


def line(d, colour, w):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{w}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def shine(cx, cy, rx, ry, rot=-30, op=0.45):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" transform="rotate({rot} {cx} {cy})" '
            f'fill="#ffffff" fill-opacity="{op}"/>')


def ground(cx=50, cy=90, rx=30, ry=4):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#2f3e4e" fill-opacity="0.16"/>'


def eye(cx, cy, r=4.2):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{EYE}"/>'
            f'<circle cx="{cx - r * 0.35:.2f}" cy="{cy - r * 0.38:.2f}" r="{r * 0.38:.2f}" fill="#ffffff"/>')


def cheek(cx, cy, rx=4.5, ry=3):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{CHEEK}" fill-opacity="0.6"/>'


def smile(d, w=2.6):
    return line(d, EYE, w)


def rounded(points, fill, corner=12):
    """A polygon with rounded corners: a wide outline stroke, then the fill with a narrower stroke
    of its own colour, so every corner is round and the outline stays as thick as elsewhere."""
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return (f'<polygon points="{pts}" fill="{dark(fill)}" stroke="{dark(fill)}" '
            f'stroke-width="{corner + 2 * W}" stroke-linejoin="round"/>\n'
            f'<polygon points="{pts}" fill="{fill}" stroke="{fill}" stroke-width="{corner}" '
            'stroke-linejoin="round"/>')


LEAF = "#7ccf5a"
STEM = "#8d5a3b"


def leaf(d):
    return path(d, LEAF)


P = {}

# ---------------------------------------------------------------- fruit
P["apple"] = svg(
    ground(50, 90, 28, 4),
    path("M50,32 C40,23 16,22 15,50 C14,72 30,89 42,89 C46,89 48,87 50,87 C52,87 54,89 58,89 "
         "C70,89 86,72 85,50 C84,22 60,23 50,32 Z", "#ff5a4e"),
    shine(31, 46, 6, 11, -25),
    line("M50,33 C50,26 51,19 54,12", dark(STEM), 8.5),
    line("M50,33 C50,26 51,19 54,12", STEM, 4),
    leaf("M54,24 C58,13 70,10 79,14 C74,23 64,28 54,24 Z"),
    line("M57,22 C63,18 69,16 74,15", dark(LEAF), 2),
)

P["banana"] = svg(
    ground(50, 88, 30, 4),
    path("M75,18 C86,40 80,72 52,84 C38,89 24,87 15,79 C15,74 19,71 24,71 C38,71 50,63 57,52 "
         "C63,42 65,31 64,20 Z", "#ffd23c"),
    line("M68,24 C72,42 66,62 44,75", "#f2b82b", 3),
    shine(76, 46, 3, 11, 12, 0.5),
    path("M64,20 L65,11 L73,10 L75,19 Z", "#8d6a3b", 3.5),
    circle(17.5, 77, 2.8, "#6b4a2a", 2.5),
)

P["pear"] = svg(
    ground(50, 90, 26, 4),
    path("M50,22 C58,22 62,30 62,38 C62,47 78,55 78,71 C78,84 65,89 50,89 C35,89 22,84 22,71 "
         "C22,55 38,47 38,38 C38,30 42,22 50,22 Z", "#c5e05a"),
    shine(33, 66, 5, 10, 20),
    line("M50,23 C50,18 51,14 53,10", dark(STEM), 8),
    line("M50,23 C50,18 51,14 53,10", STEM, 3.5),
    leaf("M53,17 C58,9 67,8 73,11 C69,18 61,21 53,17 Z"),
)

CHERRY = "#e8343c"
P["cherries"] = svg(
    ground(50, 90, 34, 4),
    line("M33,66 C36,46 46,26 58,16", dark("#5a9e3a"), 7),
    line("M66,70 C66,48 62,30 58,16", dark("#5a9e3a"), 7),
    line("M33,66 C36,46 46,26 58,16", "#6bb548", 3),
    line("M66,70 C66,48 62,30 58,16", "#6bb548", 3),
    leaf("M58,16 C64,8 76,8 84,13 C78,21 66,23 58,16 Z"),
    circle(32, 71, 17, CHERRY),
    circle(66, 73, 16, CHERRY),
    shine(25, 64, 4, 7, -30, 0.5),
    shine(59, 66, 4, 6.5, -30, 0.5),
)

GRAPE = "#9b6dd6"
grapes = [
    line("M50,31 C50,24 51,18 54,12", dark(STEM), 8),
    line("M50,31 C50,24 51,18 54,12", STEM, 3.5),
    leaf("M52,20 C58,10 72,10 80,16 C72,25 60,26 52,20 Z"),
]
for row, (y, xs) in enumerate([(37, [27.5, 42.5, 57.5, 72.5]), (51, [35, 50, 65]),
                               (65, [42.5, 57.5]), (79, [50])]):
    for x in xs:
        grapes.append(circle(x, y, 8.8, GRAPE, 3.8))
        grapes.append(shine(x - 3, y - 3.2, 2, 3, -35, 0.55))
P["grapes"] = svg(*grapes)

ORANGE = "#ff9a3c"
P["orange"] = svg(
    ground(50, 90, 30, 4),
    circle(50, 55, 35, ORANGE),
    *[f'<circle cx="{x}" cy="{y}" r="1.2" fill="{dark(ORANGE, 0.8)}" fill-opacity="0.7"/>'
      for x, y in [(62, 44), (70, 56), (58, 66), (44, 74), (66, 76), (36, 58), (50, 52), (76, 44), (56, 82), (30, 70)]],
    shine(36, 40, 7, 11, -35),
    circle(50, 21.5, 3, "#6b8e3a", 2.5),
    leaf("M52,20 C56,11 66,9 73,12 C69,20 60,23 52,20 Z"),
)

LEMON = "#ffe04a"
P["lemon"] = svg(
    ground(50, 84, 32, 4),
    '<g transform="rotate(-14 50 54)">',
    path("M9,55 C13,52 16,48 20,42 C31,25 69,23 81,38 C85,43 88,46 92,47 C90,53 88,58 84,64 "
         "C72,81 33,83 21,68 C17,63 13,58 9,55 Z", LEMON),
    shine(35, 42, 5, 12, 60),
    line("M75,38 C79,41 83,44 87,46", dark(LEMON, 0.82), 2),
    "</g>",
)

P["watermelon"] = svg(
    ground(50, 82, 34, 4),
    path("M8,32 L92,32 A42,42 0 0 1 8,32 Z", "#4caf50"),
    path("M15,32 L85,32 A35,35 0 0 1 15,32 Z", "#e4f7c8", 0.01, "#e4f7c8"),
    path("M20,32 L80,32 A30,30 0 0 1 20,32 Z", "#ff5a6a", 0.01, "#ff5a6a"),
    line("M8,32 L92,32", dark("#4caf50"), W),
    *[f'<ellipse cx="{x}" cy="{y}" rx="2" ry="3.2" transform="rotate({r} {x} {y})" fill="#3b2a2a"/>'
      for x, y, r in [(34, 40, 30), (50, 43, 0), (66, 40, -30), (41, 52, 20), (59, 52, -20), (50, 61, 0)]],
    shine(24, 46, 2.5, 6, 40, 0.5),
)

# ---------------------------------------------------------------- animals
CAT = "#ffb35c"
P["cat"] = svg(
    ground(50, 91, 28, 4),
    path("M20,50 L22,14 L46,32 Z", CAT),
    path("M80,50 L78,14 L54,32 Z", CAT),
    path("M25,38 L26,22 L38,31 Z", "#ffc2c8", 0.01, "#ffc2c8"),
    path("M75,38 L74,22 L62,31 Z", "#ffc2c8", 0.01, "#ffc2c8"),
    ellipse(50, 60, 34, 28, CAT),
    line("M44,33 L44,40 M50,32 L50,41 M56,33 L56,40", dark(CAT, 0.8), 3),
    shine(30, 46, 5, 8, -40),
    eye(38, 57), eye(62, 57),
    cheek(29, 67), cheek(71, 67),
    path("M46,64 L54,64 L50,68.5 Z", "#ff7a8a", 2, "#c85565"),
    smile("M43,71 C46,74 49,73 50,69 C51,73 54,74 57,71"),
    line("M24,62 L8,58 M24,68 L8,70 M76,62 L92,58 M76,68 L92,70", dark(CAT), 2),
)

DOG = "#e0ad78"
EAR = "#9b6a45"
P["dog"] = svg(
    ground(50, 91, 28, 4),
    ellipse(50, 56, 30, 31, DOG),
    path("M30,30 C16,28 8,44 10,62 C11,72 18,76 24,70 C28,62 28,46 34,36 Z", EAR),
    path("M70,30 C84,28 92,44 90,62 C89,72 82,76 76,70 C72,62 72,46 66,36 Z", EAR),
    shine(38, 36, 7, 5, -20),
    ellipse(50, 72, 16, 12, "#f6dcb8", 3),
    eye(39, 52), eye(61, 52),
    ellipse(50, 66, 6.5, 4.8, "#3b2f2f", 2, "#2a2020"),
    '<ellipse cx="48" cy="64.5" rx="2" ry="1.2" fill="#ffffff" fill-opacity="0.6"/>',
    path("M46,76 C46,84 54,84 54,76 Z", "#ff7a8a", 2, "#c85565"),
    smile("M42,74 C45,77 48,77 50,71 C52,77 55,77 58,74"),
    cheek(30, 66), cheek(70, 66),
)

MOUSE = "#b9bcc8"
P["mouse"] = svg(
    ground(50, 91, 26, 4),
    circle(24, 32, 17, MOUSE),
    circle(76, 32, 17, MOUSE),
    circle(24, 32, 10, "#ffc2c8", 0.01, "#ffc2c8"),
    circle(76, 32, 10, "#ffc2c8", 0.01, "#ffc2c8"),
    path("M50,38 C68,38 78,50 76,62 C74,76 60,88 50,88 C40,88 26,76 24,62 C22,50 32,38 50,38 Z", MOUSE),
    shine(36, 48, 5, 7, -40),
    eye(40, 60, 3.8), eye(60, 60, 3.8),
    circle(50, 72, 4, "#ff7a8a", 2, "#c85565"),
    smile("M45,78 C47,80 49,80 50,77 C51,80 53,80 55,78", 2.2),
    cheek(33, 70, 4, 2.6), cheek(67, 70, 4, 2.6),
    line("M38,72 L20,68 M38,76 L20,79 M62,72 L80,68 M62,76 L80,79", dark(MOUSE), 1.8),
)

RABBIT = "#f7f3ee"
RABBIT_LINE = "#a39c95"
P["rabbit"] = svg(
    ground(50, 92, 26, 4),
    ellipse(38, 30, 8.5, 21, RABBIT, stroke=RABBIT_LINE, rot=-8),
    ellipse(62, 30, 8.5, 21, RABBIT, stroke=RABBIT_LINE, rot=8),
    ellipse(38, 31, 4, 15, "#ffc2c8", 0.01, "#ffc2c8", rot=-8),
    ellipse(62, 31, 4, 15, "#ffc2c8", 0.01, "#ffc2c8", rot=8),
    ellipse(50, 66, 30, 25, RABBIT, stroke=RABBIT_LINE),
    shine(36, 57, 4, 6, -40, 0.9),
    eye(40, 63, 3.8), eye(60, 63, 3.8),
    path("M46,71 L54,71 L50,75 Z", "#ff7a8a", 2, "#c85565"),
    path("M46.5,78 L46.5,83 L53.5,83 L53.5,78 Z", "#ffffff", 1.8, RABBIT_LINE),
    line("M50,78 L50,83", RABBIT_LINE, 1.2),
    smile("M43,76 C46,79 49,79 50,75 C51,79 54,79 57,76", 2.2),
    cheek(30, 72, 4.5, 2.8), cheek(70, 72, 4.5, 2.8),
)

FISH = "#ff9a3c"
P["fish"] = svg(
    path("M72,52 L92,34 C94,46 94,58 92,70 Z", FISH),
    path("M40,32 C44,22 56,22 62,32 Z", FISH),
    path("M44,72 C48,82 56,82 58,72 Z", FISH),
    ellipse(44, 52, 34, 23, FISH),
    path("M16,58 C26,72 52,76 68,64 C58,70 34,72 16,58 Z", "#ffc48a", 0.01, "#ffc48a"),
    line("M56,40 C60,46 60,58 56,64", dark(FISH, 0.8), 2.6),
    line("M64,42 C67,48 67,56 64,62", dark(FISH, 0.8), 2.6),
    shine(30, 40, 7, 4, -20, 0.5),
    eye(28, 48, 4.8),
    smile("M14,58 C17,61 21,61 23,58"),
    '<circle cx="16" cy="22" r="3" fill="#ffffff" fill-opacity="0.7" stroke="#8fc8ee" stroke-width="1.5"/>',
    '<circle cx="10" cy="33" r="2" fill="#ffffff" fill-opacity="0.7" stroke="#8fc8ee" stroke-width="1.2"/>',
)

BIRD = "#3a8fd9"
P["bird"] = svg(
    ground(50, 90, 24, 3.5),
    line("M46,76 L44,88 M58,76 L60,88 M40,88 L48,88 M56,88 L64,88", "#e0822e", 3.2),
    path("M66,52 L90,34 C92,42 88,50 84,56 L92,58 C88,66 78,70 70,68 Z", BIRD),
    path("M44,26 C44,16 50,12 54,14 C52,18 54,22 56,26 Z", BIRD, 3.5),
    circle(50, 52, 27, BIRD),
    path("M30,62 C34,76 56,82 70,70 C60,76 38,76 30,62 Z", "#a9d4f5", 0.01, "#a9d4f5"),
    path("M50,54 C60,48 74,50 76,58 C72,68 58,70 50,54 Z", dark(BIRD, 0.85), 3, dark(BIRD)),
    shine(38, 38, 7, 4.5, -35, 0.45),
    path("M25,44 L10,50 L25,56 Z", "#ffb347", 3, "#b3762f"),
    eye(35, 45, 4.2),
    cheek(36, 56, 3.5, 2.4),
)

DUCK = "#ffd23c"
P["duck"] = svg(
    '<path d="M10,84 C22,80 34,88 50,84 C66,80 78,88 90,84" fill="none" stroke="#8fd3ff" stroke-width="4" stroke-linecap="round"/>',
    path("M22,66 C22,54 34,50 50,52 C58,53 66,54 74,50 C82,46 86,40 90,42 C92,56 88,70 78,78 "
         "C68,84 34,84 26,78 C22,74 22,70 22,66 Z", DUCK),
    circle(38, 36, 18, DUCK),
    path("M44,64 C52,60 66,60 72,66 C66,74 52,74 44,64 Z", dark(DUCK, 0.88), 3, dark(DUCK)),
    shine(31, 28, 5, 4, -35, 0.5),
    path("M22,40 C14,38 6,40 6,44 C6,48 14,50 24,47 Z", "#ff9a3c", 3.2, "#a66427"),
    eye(36, 33, 4),
    cheek(40, 43, 3.5, 2.4),
)

FROG = "#7ccf5a"
P["frog"] = svg(
    ground(50, 89, 34, 4),
    ellipse(28, 83, 12, 6, FROG), ellipse(72, 83, 12, 6, FROG),
    ellipse(50, 62, 38, 24, FROG),
    circle(31, 36, 13, FROG), circle(69, 36, 13, FROG),
    circle(31, 36, 8.5, "#ffffff", 2.5, dark(FROG)), circle(69, 36, 8.5, "#ffffff", 2.5, dark(FROG)),
    eye(32, 37, 4.6), eye(68, 37, 4.6),
    path("M18,56 C30,76 70,76 82,56 Z", "#b6e89a", 0.01, "#b6e89a"),
    smile("M26,58 C38,72 62,72 74,58", 3),
    cheek(22, 52, 5, 3), cheek(78, 52, 5, 3),
    shine(24, 29, 3.5, 2.5, -35, 0.5),
    '<circle cx="45" cy="50" r="1.4" fill="#4f8a3a"/><circle cx="55" cy="50" r="1.4" fill="#4f8a3a"/>',
)

SHELL = "#4caf50"
SKIN = "#b4dd6a"
hexes = []
for cx, cy in [(46, 46), (32, 56), (60, 56), (46, 64)]:
    pts = " ".join(f"{cx + 6.5 * math.cos(math.radians(a)):.1f},{cy + 6 * math.sin(math.radians(a)):.1f}"
                   for a in range(0, 360, 60))
    hexes.append(f'<polygon points="{pts}" fill="#7ccf5a" stroke="{dark(SHELL)}" stroke-width="2" stroke-linejoin="round"/>')
P["turtle"] = svg(
    ground(48, 88, 38, 4),
    ellipse(24, 80, 7, 8, SKIN), ellipse(62, 80, 7, 8, SKIN),
    path("M16,70 L6,72 L14,76 Z", SKIN, 3),
    path("M70,60 C74,48 84,44 90,50 C96,56 92,68 82,70 C76,70 72,66 70,60 Z", SKIN),
    path("M14,70 C14,40 30,28 46,28 C62,28 78,40 78,70 Z", SHELL),
    *hexes,
    path("M10,70 L82,70 C82,76 78,78 72,78 L20,78 C14,78 10,76 10,70 Z", "#e2c15a", 3.5),
    shine(28, 40, 5, 8, 35, 0.4),
    eye(85, 55, 3.6),
    smile("M84,63 C86,65 89,64 91,62", 2.2),
    cheek(80, 62, 2.8, 2),
)

SNAIL_SHELL = "#9b6dd6"
SNAIL_BODY = "#f3c9a0"
P["snail"] = svg(
    ground(50, 88, 40, 3.5),
    line("M74,52 L70,30 M82,52 L86,30", dark(SNAIL_BODY), 3.2),
    circle(70, 29, 4, SNAIL_BODY, 3), circle(86, 29, 4, SNAIL_BODY, 3),
    path("M10,84 C10,76 20,74 30,74 L64,74 C66,62 70,50 80,48 C90,46 94,56 92,66 C90,76 86,84 74,84 Z", SNAIL_BODY),
    circle(42, 52, 26, SNAIL_SHELL),
    line("M42,52 C46,48 50,54 46,58 C40,64 32,56 36,48 C42,38 58,44 56,56 C54,70 34,74 26,62", dark(SNAIL_SHELL), 3.5),
    shine(30, 36, 6, 4, -35, 0.45),
    eye(78, 58, 3.6),
    smile("M80,66 C83,69 87,68 89,64", 2.2),
    cheek(74, 66, 3, 2),
)

BEE = "#ffc93c"
def bee_band(x1, x2, cx=50, cy=58, rx=30, ry=22):
    def yy(x):
        return ry * math.sqrt(max(0.0, 1 - ((x - cx) / rx) ** 2))
    return (f'<path d="M{x1},{cy - yy(x1):.2f} A{rx},{ry} 0 0 1 {x2},{cy - yy(x2):.2f} '
            f'L{x2},{cy + yy(x2):.2f} A{rx},{ry} 0 0 1 {x1},{cy + yy(x1):.2f} Z" fill="#5c3a26"/>')
P["bee"] = svg(
    ground(50, 89, 28, 3.5),
    ellipse(42, 30, 11, 16, "#eaf7ff", 3, "#7fb3d1", rot=-20),
    ellipse(60, 30, 11, 16, "#eaf7ff", 3, "#7fb3d1", rot=20),
    path("M78,56 L90,58 L78,64 Z", "#5c3a26", 3, "#3b2518"),
    ellipse(50, 58, 30, 22, BEE, 0.01, BEE),
    bee_band(48, 57), bee_band(66, 74),
    ellipse(50, 58, 30, 22, "none", stroke=dark(BEE)),
    line("M28,40 C24,30 20,26 14,24 M36,38 C34,28 32,22 28,18", "#5c3a26", 2.6),
    circle(14, 24, 3, "#5c3a26", 0.01), circle(28, 18, 3, "#5c3a26", 0.01),
    shine(34, 46, 5, 3, -30, 0.5),
    eye(33, 56, 3.8),
    cheek(30, 65, 3.5, 2.4),
    smile("M34,68 C37,71 41,70 43,67", 2.4),
)

# ---------------------------------------------------------------- shapes
P["circle"] = svg(circle(50, 50, 38, "#3a8fd9", 5), shine(34, 32, 10, 6, -40))
P["square"] = svg(shape("rect", "#4caf50", 'x="13" y="13" width="74" height="74" rx="14"', 5),
                  shine(30, 28, 10, 5, -30))
P["triangle"] = svg(rounded([(50, 20), (84, 79), (16, 79)], "#ff9a3c"),
                    shine(40, 46, 3, 9, 30))
star = [(50 + (40 if i % 2 == 0 else 19) * math.cos(-math.pi / 2 + i * math.pi / 5),
         54 + (40 if i % 2 == 0 else 19) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]
P["star"] = svg(rounded(star, "#ffc93c", 6), shine(40, 40, 5, 3, -30, 0.5))
P["heart"] = svg(path("M50,86 C22,68 12,52 12,37 C12,24 22,15 33,15 C41,15 46,19 50,27 C54,19 59,15 67,15 "
                      "C78,15 88,24 88,37 C88,52 78,68 50,86 Z", "#ff5a4e", 5),
                 shine(28, 32, 5, 8, 35))
P["moon"] = svg(path("M53.1,12.0 A38,38 0 1 0 90.2,61.5 A31,31 0 0 1 53.1,12.0 Z", "#9b6dd6", 5),
                shine(28, 50, 4, 12, 10))
P["diamond"] = svg(rounded([(50, 13), (83, 50), (50, 87), (17, 50)], "#ff7eb9", 8),
                   '<path d="M50,17 L79,50 L50,50 Z" fill="#ffffff" fill-opacity="0.25"/>',
                   shine(37, 36, 3, 8, 40))

ORDER = ["apple", "banana", "pear", "cherries", "strawberry", "grapes", "orange", "watermelon", "lemon",
         "cat", "dog", "fish", "bird", "frog", "rabbit", "turtle", "snail", "bee", "mouse", "duck",
         "circle", "square", "triangle", "star", "heart", "moon", "diamond"]

STRAW = "#ff4f5e"
P["strawberry"] = svg(
    ground(50, 90, 26, 4),
    path("M50,88 C36,82 16,62 16,44 C16,32 26,26 36,28 C42,29 46,31 50,31 C54,31 58,29 64,28 "
         "C74,26 84,32 84,44 C84,62 64,82 50,88 Z", STRAW),
    *[f'<ellipse cx="{x}" cy="{y}" rx="1.4" ry="2.2" fill="#ffe27a"/>'
      for x, y in [(34, 46), (50, 44), (66, 46), (42, 58), (58, 58), (30, 60), (70, 60), (50, 70), (40, 72), (60, 72), (50, 81)]],
    path("M50,34 L40,40 L36,30 L26,30 L34,22 L44,24 L50,16 L56,24 L66,22 L74,30 L64,30 L60,40 Z", "#5fbf4a", 3.5),
    line("M50,22 L50,12", dark("#5fbf4a"), 6), line("M50,22 L50,12", "#5fbf4a", 2.5),
    shine(28, 50, 4, 8, 25),
)


# Wide, low pictures are lifted so their body, not their ground shadow, sits in the middle.
LIFT = {"dog": 4, "frog": 3, "snail": 4, "turtle": 5, "watermelon": 4, "lemon": 3}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in ORDER:
        text = P[name]
        if name in LIFT:
            head, rest = text.split("\n", 1)
            body, tail = rest.rsplit("</svg>", 1)
            text = f'{head}\n<g transform="translate(0 {-LIFT[name]})">\n{body}</g>\n</svg>{tail}'
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)
    # Other pictures may share this folder; keep any names already listed there.
    mpath = os.path.join(OUT, "manifest.json")
    names = list(ORDER)
    if os.path.exists(mpath):
        with open(mpath) as f:
            names += [n for n in json.load(f).get("sprites", []) if n not in names]
    with open(mpath, "w") as f:
        json.dump({"unitsPerWorld": 100, "sprites": names}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
