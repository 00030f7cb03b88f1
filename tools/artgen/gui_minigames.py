"""Writes the minigame pictures of the selection screen (content/textures/gui/mg_*.svg): each a
small scene on a pale rounded card that shows what the game asks at a glance.
Run: python3 tools/artgen/gui_minigames.py [repo root]"""

import math
import os
import sys
from svgkit import *

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
GUI = "content/textures/gui/"
W, H = 200, 160


def card_bg(color):
    return ('<rect x="3" y="3" width="194" height="154" rx="28" fill="%s"/>'
            '<rect x="7" y="6" width="186" height="146" rx="24" fill="%s"/>' % (dark(color, 0.82), color))


def tile(x, y, w, h, fill="#ffffff", rim="#9cc7e0", r=8, lip=3):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
            '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
            % (f(x), f(y), f(w), f(h), r, rim, f(x + 2), f(y + 2), f(w - 4), f(h - 4 - lip), r - 2, fill))


def hand(x, y, ang, s=1.0):
    """A hand pointing with its index finger; the fingertip is at (x, y)."""
    skin, rim = SKIN, "#c98a5c"
    return ('<g transform="translate(%s %s) rotate(%s) scale(%s)">'
            '<rect x="-6" y="0" width="12" height="36" rx="6" fill="%s" stroke="%s" stroke-width="3"/>'
            '<rect x="-8" y="24" width="34" height="30" rx="11" fill="%s" stroke="%s" stroke-width="3"/>'
            '<path d="M6,33 H24 M6,42 H24" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>'
            '<path d="M-8,40 C-14,36 -16,30 -12,27" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
            '<rect x="-7" y="52" width="32" height="12" rx="4" fill="%s" stroke="%s" stroke-width="3"/>'
            '<rect x="-3" y="4" width="6" height="9" rx="3" fill="#ffffff" opacity="0.6"/>'
            '</g>' % (f(x), f(y), f(ang), f(s), skin, rim, skin, rim, rim, rim, OCEAN, dark(OCEAN)))


def ripple(x, y, r=10, color="#ffffff"):
    s = ""
    for a in (-150, -90, -30, 30, 150):
        rad = math.radians(a)
        s += ('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>'
              % (f(x + r * math.cos(rad)), f(y + r * math.sin(rad)), f(x + (r + 8) * math.cos(rad)),
                 f(y + (r + 8) * math.sin(rad)), color))
    return s


def schulte():
    s = card_bg("#e3f4ff")
    order = "472915386"
    for i, ch in enumerate(order):
        col, row = i % 3, i // 3
        x, y = 33 + col * 46, 12 + row * 46
        is_one = ch == "1"
        s += tile(x, y, 42, 42, SUNFLOWER if is_one else "#ffffff", dark(SUNFLOWER) if is_one else "#9cc7e0")
        s += digit(ch, x + 14.5, y + 8, 23, SLATE, 2.6)
    s += hand(112, 93, -34, 0.8)
    return s


def card_back(x, y, w, h):
    s = tile(x, y, w, h, GRAPE, dark(GRAPE), r=9, lip=4)
    s += '<rect x="%s" y="%s" width="%s" height="%s" rx="6" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.45"/>' % (
        f(x + 6), f(y + 6), f(w - 12), f(h - 16))
    s += star(x + w / 2, y + h / 2 - 2, 9, "#c7aef0", dark(GRAPE, 0.8), 2)
    return s


def memory():
    s = card_bg("#efe6fb")
    for i in range(6):
        col, row = i % 3, i // 3
        x, y = 24 + col * 54, 14 + row * 68
        if i in (0, 5):
            s += tile(x, y, 46, 62, "#ffffff", "#b9a2dc", r=9, lip=4)
            s += apple(x + 23, y + 30, 26)
        else:
            s += card_back(x, y, 46, 62)
    return s


def reaction():
    s = card_bg("#fff0e0")
    for x in (44, 104):
        s += tile(x, 12, 52, 56, "#ffffff", "#e0b48a", r=10, lip=4)
        s += ball(x + 26, 38, 16)
    s += '<path d="M92,40 H108" stroke="#e0b48a" stroke-width="4" stroke-linecap="round"/>'
    s += '<path d="M92,48 H108" stroke="#e0b48a" stroke-width="4" stroke-linecap="round"/>'
    # the big red button
    s += '<ellipse cx="100" cy="136" rx="62" ry="14" fill="%s" opacity="0.18"/>' % SLATE
    s += '<path d="M42,124 C42,136 158,136 158,124 V116 H42 Z" fill="#6b7d8f" stroke="#45525f" stroke-width="4" stroke-linejoin="round"/>'
    s += '<ellipse cx="100" cy="116" rx="58" ry="13" fill="#8da0b3" stroke="#45525f" stroke-width="4"/>'
    s += ('<path d="M56,114 C56,84 144,84 144,114 C144,124 56,124 56,114 Z" fill="%s" stroke="%s" stroke-width="4" '
          'stroke-linejoin="round"/>' % (TOMATO, dark(TOMATO)))
    s += '<ellipse cx="82" cy="98" rx="15" ry="6" transform="rotate(-12 82 98)" fill="#ffffff" opacity="0.45"/>'
    for (x1, y1, x2, y2) in ((30, 92, 42, 98), (170, 92, 158, 98), (40, 76, 50, 86), (160, 76, 150, 86)):
        s += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (x1, y1, x2, y2, TANGERINE)
    return s


def shape(kind, x, y, r):
    if kind == "c":
        return '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="2.5"/>' % (
            f(x), f(y), f(r), OCEAN, dark(OCEAN))
    if kind == "s":
        return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="2.5"/>' % (
            f(x - r * 0.9), f(y - r * 0.9), f(r * 1.8), f(r * 1.8), f(r * 0.35), TANGERINE, dark(TANGERINE))
    return ('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
            % (f(x), f(y - r), f(x + r * 1.05), f(y + r * 0.8), f(x - r * 1.05), f(y + r * 0.8), GREEN, DARK_GREEN))


def correction():
    s = card_bg("#e6f7df")
    rows = ["csctsc", "tcsstc", "sctcsc", "ctscts"]
    for j, row in enumerate(rows):
        for i, k in enumerate(row):
            if (i, j) == (3, 1):
                continue
            s += shape(k, 32 + i * 27, 30 + j * 32, 9)
    # the magnifier over one shape shows it big
    lx, ly, lr = 113, 62, 25
    s += ('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="13" stroke-linecap="round"/>'
          '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
          % (lx + 18, ly + 18, lx + 42, ly + 42, "#7a4b26", lx + 20, ly + 20, lx + 41, ly + 41, WOOD))
    s += '<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.85"/>' % (lx, ly, lr)
    s += shape("s", lx, ly, 14)
    s += '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="7"/>' % (lx, ly, lr, SLATE)
    s += '<path d="M%s,%s A18,18 0 0 1 %s,%s" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.9"/>' % (
        lx - 16, ly - 4, lx - 4, ly - 16)
    return s


def cloud_bubble(circles, fill, rim, w):
    s = ""
    for grow, col in ((w, rim), (0, fill)):
        for (cx, cy, r) in circles:
            s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (cx, cy, r + grow, col)
    return s


def recall_subset():
    s = card_bg("#fff6d6")
    s += cloud_bubble([(70, 44, 26), (100, 34, 28), (132, 42, 26), (152, 58, 18), (112, 64, 22), (80, 64, 20),
                       (52, 58, 16)], "#ffffff", "#d9c58a", 3.5)
    s += cloud_bubble([(38, 86, 7), (26, 98, 4.5)], "#ffffff", "#d9c58a", 3)
    s += apple(82, 50, 24)
    s += star(124, 50, 15)
    for i, kind in enumerate(("apple", "star", "ball")):
        x = 30 + i * 50
        s += tile(x, 96, 42, 48, "#ffffff", "#d9c58a", r=9, lip=4)
        cx, cy = x + 21, 118
        if kind == "apple":
            s += apple(cx, cy + 1, 22)
        elif kind == "star":
            s += star(cx, cy, 13)
        else:
            s += ball(cx, cy, 13)
    return s


def basket(cx, top, w, h):
    x0, x1 = cx - w / 2, cx + w / 2
    rim = "#8a5a2b"
    s = ('<path d="M%s,%s H%s L%s,%s C%s,%s %s,%s %s,%s H%s C%s,%s %s,%s %s,%s Z" fill="%s" stroke="%s" '
         'stroke-width="4" stroke-linejoin="round"/>'
         % (f(x0), f(top), f(x1), f(x1 - 10), f(top + h - 8), f(x1 - 11), f(top + h - 2), f(x1 - 14), f(top + h),
            f(x1 - 18), f(top + h), f(x0 + 18), f(x0 + 14), f(top + h), f(x0 + 11), f(top + h - 2), f(x0 + 10),
            f(top + h - 8), WOOD, rim))
    for k in range(1, 3):
        y = top + k * h / 3.0
        s += '<path d="M%s,%s H%s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
            f(x0 + 4 + k * 3.3), f(y), f(x1 - 4 - k * 3.3), rim)
    for k in range(-2, 3):
        s += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.8"/>' % (
            f(cx + k * w / 6.0), f(top + 3), f(cx + k * (w - 22) / 6.0), f(top + h - 3), rim)
    s += '<rect x="%s" y="%s" width="%s" height="12" rx="6" fill="#dba46a" stroke="%s" stroke-width="4"/>' % (
        f(x0 - 5), f(top - 6), f(w + 10), rim)
    return s


def drag():
    s = card_bg("#e9f8e1")
    s += '<ellipse cx="138" cy="146" rx="46" ry="6" fill="%s" opacity="0.18"/>' % SLATE
    s += ('<path d="M104,100 C100,64 178,64 172,100" fill="none" stroke="#8a5a2b" stroke-width="9" stroke-linecap="round"/>'
          '<path d="M104,100 C100,64 178,64 172,100" fill="none" stroke="#dba46a" stroke-width="4" stroke-linecap="round"/>')
    s += apple(124, 96, 24) + apple(150, 94, 22, GRASS)
    s += basket(138, 102, 84, 44)
    # the path the apple takes, as a dotted arc
    for t in (0.18, 0.32, 0.46, 0.6, 0.74):
        x = 48 + (118 - 48) * t
        y = 52 - 46 * t * (1 - t) * 1.6 + 12 * t
        s += '<circle cx="%s" cy="%s" r="3.2" fill="#ffffff" stroke="%s" stroke-width="1.5"/>' % (f(x + 10), f(y + 4), "#9fc98a")
    s += '<path d="M122,68 L132,76 L120,80" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'
    s += '<path d="M122,68 L132,76 L120,80" fill="none" stroke="#7fb06a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>'
    for (x1, y1, x2, y2) in ((16, 40, 28, 42), (14, 52, 27, 52), (16, 64, 28, 62)):
        s += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % (x1, y1, x2, y2, "#9fc98a")
    s += apple(50, 52, 34)
    s += hand(54, 62, -14, 0.9)
    return s


def tray(x, y, w, h, color):
    rim = dark(color)
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="5" fill="%s" opacity="0.18"/>' % (f(x + w / 2), f(y + h + 3), f(w / 2), SLATE) +
            '<path d="M%s,%s H%s L%s,%s C%s,%s %s,%s %s,%s H%s C%s,%s %s,%s %s,%s Z" fill="%s" stroke="%s" stroke-width="3.5" '
            'stroke-linejoin="round"/>' % (f(x), f(y), f(x + w), f(x + w - 6), f(y + h - 4), f(x + w - 7), f(y + h),
                                           f(x + w - 9), f(y + h), f(x + w - 12), f(y + h), f(x + 12), f(x + 9), f(y + h),
                                           f(x + 7), f(y + h), f(x + 6), f(y + h - 4), color, rim) +
            '<rect x="%s" y="%s" width="%s" height="9" rx="4.5" fill="%s" stroke="%s" stroke-width="3.5"/>'
            % (f(x - 3), f(y - 5), f(w + 6), light(color, 0.25), rim) +
            '<rect x="%s" y="%s" width="%s" height="3" rx="1.5" fill="#ffffff" opacity="0.4"/>' % (f(x + 6), f(y - 3), f(w * 0.4)))


def recall_buckets():
    s = card_bg("#e3f4ff")
    s += apple(42, 82, 30)
    s += ball(100, 86, 16)
    s += ('<path d="M148,64 C148,52 170,52 170,64 C170,72 159,72 159,82" fill="none" stroke="%s" stroke-width="11" '
          'stroke-linecap="round" stroke-linejoin="round"/>' % dark(GRAPE))
    s += ('<path d="M148,64 C148,52 170,52 170,64 C170,72 159,72 159,82" fill="none" stroke="%s" stroke-width="6.5" '
          'stroke-linecap="round" stroke-linejoin="round"/>' % GRAPE)
    s += '<circle cx="159" cy="94" r="5.5" fill="%s" stroke="%s" stroke-width="2.2"/>' % (GRAPE, dark(GRAPE))
    s += tray(14, 104, 56, 30, TANGERINE) + tray(72, 104, 56, 30, OCEAN) + tray(130, 104, 56, 30, GREEN)
    return s


PICTURES = {
    "mg_schulte_table": schulte,
    "mg_memory": memory,
    "mg_reaction": reaction,
    "mg_correction": correction,
    "mg_recall_subset": recall_subset,
    "mg_drag_into_buckets": drag,
    "mg_recall_buckets": recall_buckets,
}

if __name__ == "__main__":
    for name, draw in PICTURES.items():
        write(ROOT, GUI + name + ".svg", svg(W, H, draw()))
