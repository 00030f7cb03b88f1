"""Writes the menu backgrounds of content/textures/backgrounds/: the meadow scene behind the
menus and a seamless pale-sky tile.
Run: python3 tools/artgen/gui_backgrounds.py [repo root]"""

import math
import os
import random
import sys
from svgkit import *

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
BG = "content/textures/backgrounds/"


def cloud(cx, cy, s, fill="#ffffff", shade="#e4f4fd"):
    parts = [(-60, 10, 38), (-20, -14, 48), (30, -6, 42), (66, 14, 30)]
    out = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (
        f(cx - 90 * s), f(cy + 4 * s), f(180 * s), f(40 * s), f(20 * s), shade)
    for (dx, dy, r) in parts:
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx + dx * s), f(cy + dy * s + 6 * s), f(r * s), shade)
    out += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (
        f(cx - 90 * s), f(cy), f(180 * s), f(40 * s), f(20 * s), fill)
    for (dx, dy, r) in parts:
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx + dx * s), f(cy + dy * s), f(r * s), fill)
    return out


def flower(x, y, s, petal, stem_h=60):
    out = ('<path d="M%s,%s C%s,%s %s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
           % (f(x), f(y), f(x - 6 * s), f(y + stem_h * 0.4 * s), f(x + 6 * s), f(y + stem_h * 0.7 * s), f(x),
              f(y + stem_h * s), DARK_GREEN, f(6 * s)))
    out += ('<path transform="translate(%s %s) scale(%s)" d="M0,0 C6,-12 22,-14 30,-6 C22,4 8,6 0,0 Z" fill="%s" '
            'stroke="%s" stroke-width="2.5"/>' % (f(x), f(y + stem_h * 0.6 * s), f(s), GRASS, DARK_GREEN))
    for i in range(5):
        a = math.radians(-90 + i * 72)
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (
            f(x + 15 * s * math.cos(a)), f(y + 15 * s * math.sin(a)), f(11 * s), petal, dark(petal, 0.8), f(2.5 * s))
    out += '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        f(x), f(y), f(9 * s), SUNFLOWER, dark(SUNFLOWER), f(2.5 * s))
    return out


def tuft(x, y, s, color=DARK_GREEN):
    return ('<path d="M%s,%s Q%s,%s %s,%s M%s,%s Q%s,%s %s,%s M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" '
            'stroke-width="%s" stroke-linecap="round"/>'
            % (f(x - 8 * s), f(y), f(x - 12 * s), f(y - 14 * s), f(x - 18 * s), f(y - 22 * s),
               f(x), f(y), f(x), f(y - 18 * s), f(x + 2 * s), f(y - 30 * s),
               f(x + 8 * s), f(y), f(x + 12 * s), f(y - 14 * s), f(x + 20 * s), f(y - 20 * s), color, f(4 * s)))


def menu():
    s = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="760" gradientUnits="userSpaceOnUse">'
         '<stop offset="0%%" stop-color="%s"/><stop offset="100%%" stop-color="%s"/></linearGradient>' % (SKY, "#def4ff"))
    s += ('<radialGradient id="glow" cx="210" cy="170" r="260" gradientUnits="userSpaceOnUse">'
          '<stop offset="0%" stop-color="#fff6c8" stop-opacity="0.9"/><stop offset="100%" stop-color="#fff6c8" stop-opacity="0"/>'
          '</radialGradient>')
    s += '<rect x="0" y="0" width="1600" height="1000" fill="url(#sky)"/>'
    s += '<circle cx="210" cy="170" r="260" fill="url(#glow)"/>'
    for i in range(12):
        a = math.radians(i * 30 + 8)
        s += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="14" stroke-linecap="round" opacity="0.6"/>' % (
            f(210 + 108 * math.cos(a)), f(170 + 108 * math.sin(a)), f(210 + 140 * math.cos(a)), f(170 + 140 * math.sin(a)),
            SUNFLOWER)
    s += '<circle cx="210" cy="170" r="86" fill="%s"/><circle cx="210" cy="170" r="78" fill="#ffd95e"/>' % dark(SUNFLOWER, 0.85)
    s += '<ellipse cx="182" cy="140" rx="34" ry="18" transform="rotate(-35 182 140)" fill="#ffffff" opacity="0.35"/>'
    s += cloud(560, 110, 0.9) + cloud(1320, 170, 1.2) + cloud(1500, 420, 0.7) + cloud(90, 470, 0.75)
    # hills, back to front
    s += '<path d="M0,690 C220,600 420,610 640,680 C860,600 1120,590 1300,660 C1420,620 1520,610 1600,630 V1000 H0 Z" fill="#b6e39c"/>'
    s += '<path d="M0,760 C260,680 560,700 820,770 C1060,700 1340,690 1600,740 V1000 H0 Z" fill="%s"/>' % GRASS
    s += '<path d="M0,760 C260,680 560,700 820,770 C1060,700 1340,690 1600,740" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.25"/>'
    s += '<path d="M0,880 C400,830 1200,830 1600,880 V1000 H0 Z" fill="%s"/>' % GREEN
    s += '<path d="M0,880 C400,830 1200,830 1600,880" fill="none" stroke="%s" stroke-width="5" opacity="0.35"/>' % DARK_GREEN
    for (x, y, sc) in ((300, 722, 1.0), (1180, 728, 0.9), (700, 760, 0.8), (1480, 760, 1.0), (90, 782, 0.9)):
        s += tuft(x, y, sc, "#4c9a3e")
    for (x, y, sc) in ((420, 880, 1.3), (1000, 860, 1.2), (260, 930, 1.1), (1370, 930, 1.2), (800, 950, 1.0)):
        s += tuft(x, y, sc)
    for (x, y, sc, c) in ((70, 850, 1.3, TOMATO), (160, 900, 1.0, "#ffffff"), (250, 830, 0.9, GRAPE),
                          (1530, 840, 1.3, TANGERINE), (1440, 900, 1.0, "#ffffff"), (1350, 850, 0.9, PINK),
                          (620, 930, 0.8, SUNFLOWER), (1100, 940, 0.8, OCEAN)):
        s += flower(x, y, sc, c, 80)
    return s


def tile():
    rnd = random.Random(7)
    s = '<rect x="0" y="0" width="256" height="256" fill="%s"/>' % PALE_SKY
    # Everything keeps clear of the edges, so the tile's borders are one flat colour and meet seamlessly.
    for (cx, cy, k) in ((60, 64, 1.0), (186, 170, 0.85), (196, 48, 0.55), (58, 196, 0.6)):
        for (dx, dy, r) in ((-16, 4, 10), (-4, -4, 13), (10, 0, 11), (20, 5, 8)):
            s += '<circle cx="%s" cy="%s" r="%s" fill="#e8f7ff"/>' % (f(cx + dx * k), f(cy + dy * k), f(r * k))
        s += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#e8f7ff"/>' % (
            f(cx - 24 * k), f(cy + 2 * k), f(52 * k), f(12 * k), f(6 * k))
    for (x, y) in ((128, 30), (120, 118), (30, 130), (230, 110), (140, 226), (226, 232), (96, 160), (166, 96)):
        s += '<circle cx="%s" cy="%s" r="%s" fill="#bfe6fb"/>' % (x, y, 3 + rnd.random() * 2)
    return s


if __name__ == "__main__":
    write(ROOT, BG + "bg_menu.svg", svg(1600, 1000, menu()))
    write(ROOT, BG + "bg_tile.svg", svg(256, 256, tile()))
