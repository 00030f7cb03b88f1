"""Writes the cutscene portraits and illustration (content/textures/story/), the hex field tiles
(content/sprites/hex/) and the ladybug walk frames (content/sprites/critters/).
Run: python3 tools/artgen/gui_story.py [repo root]"""

import json
import math
import os
import sys
from svgkit import *
import mascot

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
STORY = "content/textures/story/"
R = 86  # inner radius of the portrait frame, centred on (100, 100)


def band(y1, y2, color, r=R, cx=100, cy=100):
    """The part of the frame's inner disc between heights y1 and y2 (y1 < y2, both inside)."""
    def half(y):
        return math.sqrt(max(0.0, r * r - (y - cy) ** 2))
    a, b = half(y1), half(y2)
    if y2 >= cy + r:
        return ('<path d="M%s,%s H%s A%s,%s 0 0 1 %s,%s Z" fill="%s"/>'
                % (f(cx - a), f(y1), f(cx + a), r, r, f(cx - a), f(y1), color))
    return ('<path d="M%s,%s H%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s Z" fill="%s"/>'
            % (f(cx - a), f(y1), f(cx + a), r, r, f(cx + b), f(y2), f(cx - b), r, r, f(cx - a), f(y1), color))


def frame_back(ring):
    return (vgrad("bgp", "#e9f7ff", SKY) +
            '<circle cx="100" cy="100" r="96" fill="%s"/>'
            '<circle cx="100" cy="100" r="%s" fill="url(#bgp)"/>' % (dark(ring), R) +
            '<circle cx="100" cy="100" r="91" fill="none" stroke="%s" stroke-width="6"/>' % ring)


def frame_front():
    return '<path d="M36,56 A78,78 0 0 1 80,24" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.6"/>'


def portrait_sprout():
    s = frame_back(SUNFLOWER)
    s += band(160, 186, mascot.POT)
    s += band(160, 166, mascot.POT_RIM)
    s += '<g transform="translate(100 104) scale(0.95) translate(-100 -84)">%s</g>' % mascot.sprout_head_only(False)
    return s + frame_front()


def portrait_bee():
    yel, rim = SUNFLOWER, dark(SUNFLOWER)
    s = frame_back(TANGERINE)
    # shoulders: a striped body
    s += band(150, 186, yel)
    s += band(162, 172, SLATE)
    s += band(150, 152, rim)
    # wings behind the head
    for (cx, a) in ((58, -30), (142, 30)):
        s += ('<ellipse cx="%s" cy="74" rx="26" ry="17" transform="rotate(%s %s 74)" fill="#ffffff" opacity="0.85" '
              'stroke="#9fc3d9" stroke-width="3"/>' % (cx, a, cx))
    # antennae
    for (x1, x2) in ((86, 70), (114, 130)):
        s += ('<path d="M%s,58 Q%s,36 %s,30" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>'
              '<circle cx="%s" cy="30" r="6" fill="%s"/>' % (x1, (x1 + x2) / 2, x2, SLATE, x2, SLATE))
    s += '<circle cx="100" cy="104" r="46" fill="%s" stroke="%s" stroke-width="5"/>' % (yel, rim)
    s += '<ellipse cx="82" cy="80" rx="14" ry="8" transform="rotate(-30 82 80)" fill="#ffffff" opacity="0.45"/>'
    s += ('<ellipse cx="84" cy="100" rx="8" ry="10" fill="%s"/><ellipse cx="116" cy="100" rx="8" ry="10" fill="%s"/>'
          '<circle cx="86.5" cy="96" r="3" fill="#ffffff"/><circle cx="118.5" cy="96" r="3" fill="#ffffff"/>'
          '<ellipse cx="70" cy="116" rx="8" ry="5" fill="#ff7f9a" opacity="0.6"/>'
          '<ellipse cx="130" cy="116" rx="8" ry="5" fill="#ff7f9a" opacity="0.6"/>'
          '<path d="M88,116 Q100,128 112,116" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>'
          % (SLATE, SLATE, SLATE))
    return s + frame_front()


def watering_can(x, y, s):
    c, rim = OCEAN, dark(OCEAN)
    return ('<g transform="translate(%s %s) rotate(-28) scale(%s)">' % (x, y, s) +
            '<path d="M30,-30 C10,-44 -20,-44 -34,-26" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>'
            '<path d="M30,-30 C10,-44 -20,-44 -34,-26" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (rim, c) +
            '<path d="M-30,-8 L-66,-36 L-72,-30 L-34,6 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (c, rim) +
            '<rect x="-78" y="-44" width="16" height="12" rx="4" transform="rotate(-40 -70 -38)" fill="%s" stroke="%s" stroke-width="4"/>' % (light(c, 0.2), rim) +
            '<rect x="-36" y="-26" width="72" height="56" rx="14" fill="%s" stroke="%s" stroke-width="5"/>' % (c, rim) +
            '<rect x="-28" y="-20" width="26" height="8" rx="4" fill="#ffffff" opacity="0.4"/>'
            '<rect x="-36" y="4" width="72" height="8" fill="%s" opacity="0.5"/></g>' % rim)


def illus_garden():
    s = ('<rect x="4" y="4" width="248" height="248" rx="44" fill="%s"/>' % dark(GRASS) +
         '<rect x="9" y="9" width="238" height="238" rx="39" fill="%s"/>' % GRASS +
         vgrad("gsky", SKY, "#d8f2ff") +
         '<rect x="9" y="9" width="238" height="150" rx="39" fill="url(#gsky)"/>'
         '<rect x="9" y="100" width="238" height="60" fill="url(#gsky)"/>')
    s += '<path d="M9,150 C70,120 150,122 247,146 V170 H9 Z" fill="#b6e39c"/>'
    s += '<path d="M9,170 C80,150 180,152 247,168 V200 H9 Z" fill="%s"/>' % GRASS
    s += '<circle cx="52" cy="50" r="22" fill="#ffd95e" stroke="%s" stroke-width="4"/>' % dark(SUNFLOWER, 0.85)
    s += '<ellipse cx="124" cy="42" rx="30" ry="12" fill="#ffffff"/><circle cx="116" cy="36" r="14" fill="#ffffff"/><circle cx="134" cy="34" r="12" fill="#ffffff"/>'
    # the bed of soil with seedlings
    s += '<path d="M24,206 C24,190 232,190 232,206 C232,222 24,222 24,206 Z" fill="#a9744a" stroke="#6e4b30" stroke-width="4"/>'
    for (x, h) in ((56, 44), (104, 52), (152, 40)):
        s += sprout_plant(x, 206, h)
    s += watering_can(190, 112, 1.0)
    for (x, y) in ((112, 142), (102, 154), (118, 158), (96, 170), (110, 176), (124, 172)):
        s += '<path d="M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" fill="#8fd3ff" stroke="%s" stroke-width="1.8"/>' % (
            x, y - 6, x + 4, y, x + 4, y + 4, x, y + 4, x - 4, y + 4, x - 4, y, x, y - 6, OCEAN)
    return s


# hex tiles: pointy-top hexagons filling 87 x 100
HEX = "M43.5,0 L87,25 L87,75 L43.5,100 L0,75 L0,25 Z"
HEX_IN = "M43.5,4 L83.5,27 L83.5,73 L43.5,96 L3.5,73 L3.5,27 Z"


def hex_tile(fill, detail):
    return ('<path d="%s" fill="%s"/>' % (HEX, dark(fill, 0.85)) +
            '<path d="%s" fill="%s"/>' % (HEX_IN, fill) +
            '<path d="M10,30 L43.5,10.5 L77,30" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="0.35"/>' + detail)


def hexes():
    out = {}
    g = ""
    for (x, y) in ((28, 50), (58, 40), (46, 74), (64, 66)):
        g += '<path d="M%s,%s l-3,-7 M%s,%s l0,-9 M%s,%s l3,-7" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % (
            x - 2, y, x, y, x + 2, y, DARK_GREEN)
    out["hex_grass"] = hex_tile(GRASS, g)
    w = ""
    for (x, y) in ((24, 42), (48, 58), (30, 72), (54, 34)):
        w += '<path d="M%s,%s q4,-4 8,0 t8,0" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.8"/>' % (x, y)
    out["hex_water"] = hex_tile("#5fb4ec", w)
    sd = ""
    for (x, y, r) in ((26, 44, 2.2), (52, 36, 1.8), (60, 62, 2.4), (36, 70, 1.8), (46, 52, 1.5), (66, 46, 1.6)):
        sd += '<circle cx="%s" cy="%s" r="%s" fill="#c99a52"/>' % (x, y, r)
    sd += '<path d="M22,60 q10,-6 20,0 M46,74 q8,-5 16,0" fill="none" stroke="#e8c98a" stroke-width="2.5" stroke-linecap="round"/>'
    out["hex_sand"] = hex_tile("#f4d998", sd)
    fr = ""
    for (x, y, s) in ((30, 58, 1.0), (58, 48, 1.1), (48, 80, 0.9)):
        fr += ('<rect x="%s" y="%s" width="%s" height="%s" rx="1.5" fill="#8a5a2b"/>' % (f(x - 2.5 * s), f(y + 6 * s), f(5 * s), f(8 * s)) +
               '<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
               % (f(x), f(y - 18 * s), f(x + 11 * s), f(y + 7 * s), f(x - 11 * s), f(y + 7 * s), DARK_GREEN, "#1f5623") +
               '<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
               % (f(x), f(y - 22 * s), f(x + 8 * s), f(y - 4 * s), f(x - 8 * s), f(y - 4 * s), "#3f9a45", "#1f5623"))
    out["hex_forest"] = hex_tile("#5aa848", fr)
    fl = ""
    for (x, y, c) in ((28, 46, TOMATO), (58, 38, "#ffffff"), (60, 66, GRAPE), (34, 72, SUNFLOWER), (46, 56, PINK)):
        for i in range(5):
            a = math.radians(-90 + i * 72)
            fl += '<circle cx="%s" cy="%s" r="3.2" fill="%s"/>' % (f(x + 4 * math.cos(a)), f(y + 4 * math.sin(a)), c)
        fl += '<circle cx="%s" cy="%s" r="2.4" fill="%s"/>' % (x, y, SUNFLOWER if c != SUNFLOWER else TANGERINE)
    out["hex_flowers"] = hex_tile(GRASS, fl)
    return out


def ladybug(frame):
    red, rim = TOMATO, dark(TOMATO)
    s = '<ellipse cx="50" cy="56" rx="30" ry="34" fill="%s" opacity="0.15"/>' % SLATE
    # legs swing forward on one side and back on the other, swapping each frame
    sw = 6 if frame == 1 else -6
    for i, y in enumerate((40, 54, 68)):
        d = sw if i % 2 == 0 else -sw
        s += '<path d="M38,%s L18,%s M62,%s L82,%s" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>' % (
            y, y - 6 + d, y, y - 6 - d, SLATE)
    s += '<path d="M44,22 Q38,10 32,8 M56,22 Q62,10 68,8" fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % SLATE
    s += '<circle cx="32" cy="8" r="3.5" fill="%s"/><circle cx="68" cy="8" r="3.5" fill="%s"/>' % (SLATE, SLATE)
    s += '<ellipse cx="50" cy="28" rx="15" ry="11" fill="%s"/>' % SLATE
    s += '<circle cx="44" cy="25" r="3.5" fill="#ffffff"/><circle cx="56" cy="25" r="3.5" fill="#ffffff"/>'
    s += '<ellipse cx="50" cy="56" rx="27" ry="31" fill="%s" stroke="%s" stroke-width="4"/>' % (red, rim)
    s += '<path d="M50,27 V86" stroke="%s" stroke-width="3.5"/>' % SLATE
    for (x, y, r) in ((38, 44, 5.5), (62, 44, 5.5), (35, 64, 4.5), (65, 64, 4.5), (43, 78, 3.5), (57, 78, 3.5)):
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (x, y, r, SLATE)
    s += '<ellipse cx="38" cy="34" rx="7" ry="4" transform="rotate(-35 38 34)" fill="#ffffff" opacity="0.5"/>'
    return s


if __name__ == "__main__":
    write(ROOT, STORY + "portrait_sprout.svg", svg(200, 200, portrait_sprout()))
    write(ROOT, STORY + "portrait_bee.svg", svg(200, 200, portrait_bee()))
    write(ROOT, STORY + "illus_garden.svg", svg(256, 256, illus_garden()))
    tiles = hexes()
    for name, body in tiles.items():
        write(ROOT, "content/sprites/hex/%s.svg" % name, svg(87, 100, body))
    write(ROOT, "content/sprites/hex/manifest.json",
          json.dumps({"unitsPerWorld": 100, "sprites": list(tiles)}, indent=2) + "\n")
    for n in (1, 2):
        write(ROOT, "content/sprites/critters/ladybug_%d.svg" % n, svg(100, 100, ladybug(n)))
    write(ROOT, "content/sprites/critters/manifest.json",
          json.dumps({"unitsPerWorld": 100, "sprites": ["ladybug_1", "ladybug_2"]}, indent=2) + "\n")
