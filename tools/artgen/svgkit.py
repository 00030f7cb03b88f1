"""Small helpers shared by the GUI art generators: colours, the SVG wrapper and a few
recurring shapes. Everything emits only what the game's rasteriser draws (paths, basic
shapes, strokes, opacity, gradients in percentages or user space)."""

import math
import os

SKY = "#8fd3ff"
PALE_SKY = "#cfeeff"
GRASS = "#7ccf5a"
GREEN = "#4caf50"
DARK_GREEN = "#2e7d32"
CHOSEN_GREEN = "#6cc570"  # the face of a chosen button, behind its caption
SUNFLOWER = "#ffc93c"
TANGERINE = "#ff9a3c"
TOMATO = "#ff5a4e"
GRAPE = "#9b6dd6"
OCEAN = "#3a8fd9"
SLATE = "#2f3e4e"
PINK = "#ff9ec7"
CREAM = "#fff8e7"
SKIN = "#ffd7b0"
WOOD = "#c98a4b"


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(rgb):
    return "#" + "".join("%02x" % max(0, min(255, round(v))) for v in rgb)


def dark(c, f=0.65):
    """The outline shade of a fill: the same hue darkened by about a third."""
    return _hex([v * f for v in _rgb(c)])


def light(c, t=0.3):
    """The fill mixed towards white by t."""
    return _hex([v + (255 - v) * t for v in _rgb(c)])


def f(v):
    """Compact number formatting for coordinates."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
            % (w, h, w, h) + body.strip("\n") + "\n</svg>\n")


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(text)


def vgrad(gid, top, bottom, x1="0%", y1="0%", x2="0%", y2="100%"):
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
            '<stop offset="0%%" stop-color="%s"/><stop offset="100%%" stop-color="%s"/></linearGradient>'
            % (gid, x1, y1, x2, y2, top, bottom))


def star_points(cx, cy, R, r=None, n=5, rot=-90):
    r = R * 0.48 if r is None else r
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rad = R if i % 2 == 0 else r
        pts.append("%s,%s" % (f(cx + rad * math.cos(a)), f(cy + rad * math.sin(a))))
    return " ".join(pts)


def star(cx, cy, R, fill=SUNFLOWER, rim=None, sw=None):
    rim = rim or dark(fill)
    sw = sw if sw is not None else max(1.5, R * 0.22)
    return ('<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
            % (star_points(cx, cy, R), fill, rim, f(sw)))


def apple(cx, cy, s, fill=TOMATO):
    """An apple about 1.3*s wide, centred on (cx, cy)."""
    rim = dark(fill)
    return ('<g transform="translate(%s %s) scale(%s)">'
            '<path d="M0,-0.32 C-0.25,-0.52 -0.64,-0.44 -0.64,0 C-0.64,0.42 -0.32,0.66 -0.15,0.6 '
            'C-0.06,0.57 0.06,0.57 0.15,0.6 C0.32,0.66 0.64,0.42 0.64,0 C0.64,-0.44 0.25,-0.52 0,-0.32 Z" '
            'fill="%s" stroke="%s" stroke-width="0.09" stroke-linejoin="round"/>'
            '<path d="M-0.36,-0.18 C-0.44,-0.05 -0.44,0.08 -0.4,0.16" fill="none" stroke="#ffffff" '
            'stroke-width="0.09" stroke-linecap="round" opacity="0.6"/>'
            '<path d="M0,-0.3 Q0.01,-0.5 0.1,-0.64" fill="none" stroke="#7a4b26" stroke-width="0.09" stroke-linecap="round"/>'
            '<path d="M0.08,-0.5 C0.2,-0.7 0.42,-0.68 0.5,-0.58 C0.38,-0.44 0.18,-0.42 0.08,-0.5 Z" fill="%s" '
            'stroke="%s" stroke-width="0.06" stroke-linejoin="round"/>'
            '</g>' % (f(cx), f(cy), f(s), fill, rim, GRASS, DARK_GREEN))


def ball(cx, cy, r):
    """A beach ball: coloured segments meeting at the poles, seen from the side."""
    def lens(k, color):
        return ('<path d="M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" fill="%s"/>'
                % (f(cx), f(cy - r), f(cx - k * r), f(cy - r * 0.6), f(cx - k * r), f(cy + r * 0.6), f(cx), f(cy + r),
                   f(cx + k * r), f(cy + r * 0.6), f(cx + k * r), f(cy - r * 0.6), f(cx), f(cy - r), color))
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(cy), f(r), OCEAN) +
            lens(0.95, SUNFLOWER) + lens(0.45, TOMATO) +
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>'
            % (f(cx), f(cy), f(r), dark(OCEAN), f(r * 0.14)) +
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(-35 %s %s)" fill="#ffffff" opacity="0.55"/>'
            % (f(cx - r * 0.45), f(cy - r * 0.45), f(r * 0.28), f(r * 0.16), f(cx - r * 0.45), f(cy - r * 0.45)))


# Stroke digits in a 10 x 16 box (origin top left), drawn with round caps.
DIGITS = {
    "1": "M2.5,4 L6,1 V15",
    "2": "M1.2,4.5 C1.2,0.2 9,0.2 9,4.5 C9,7.8 1.2,11 1.2,15 H9.2",
    "3": "M1.2,3 C2.8,0.2 9,0.4 9,4.2 C9,6.8 6.8,7.8 4.5,7.8 C7,7.8 9.3,9 9.3,11.6 C9.3,15.8 2.6,16.2 1,13.2",
    "4": "M7,15 V1 L0.8,11 H9.6",
    "5": "M8.8,1 H2.2 L1.4,7.2 C4.5,5.3 9.2,6.4 9.2,10.6 C9.2,15.4 3,16 1,13.4",
    "6": "M8.2,1.2 C3.6,1.8 1,6 1,10.6 C1,13.8 2.8,15.2 5,15.2 C7.6,15.2 9.1,13.4 9.1,10.9 "
         "C9.1,8.4 7.4,7 5.1,7 C3,7 1.4,8.3 1,10.2",
    "7": "M1,1 H9.2 L4,15",
    "8": "M5,7.6 C2.6,7.6 1.6,6.1 1.6,4.4 C1.6,2.4 3,1 5,1 C7,1 8.4,2.4 8.4,4.4 C8.4,6.1 7.4,7.6 5,7.6 "
         "C2.2,7.6 1,9.4 1,11.4 C1,13.6 2.6,15.2 5,15.2 C7.4,15.2 9,13.6 9,11.4 C9,9.4 7.8,7.6 5,7.6 Z",
    "9": "M1.8,14.8 C6.4,14.2 9,10 9,5.4 C9,2.2 7.2,0.8 5,0.8 C2.4,0.8 0.9,2.6 0.9,5.1 "
         "C0.9,7.6 2.6,9 4.9,9 C7,9 8.6,7.7 9,5.8",
}


def digit(ch, x, y, h, color=SLATE, sw=2.4):
    """Digit ch with its top left at (x, y), h units tall."""
    s = h / 16.0
    return ('<path transform="translate(%s %s) scale(%s)" d="%s" fill="none" stroke="%s" stroke-width="%s" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % (f(x), f(y), f(s), DIGITS[ch], color, f(sw)))


def sprout_plant(cx, base, h, face=False):
    """A small seedling on a soil mound, base = ground line, h = height."""
    s = h / 50.0
    body = ('<g transform="translate(%s %s) scale(%s)">'
            '<ellipse cx="0" cy="1" rx="17" ry="3.5" fill="%s" opacity="0.18"/>'
            '<path d="M-14,0 C-12,-8 12,-8 14,0 Z" fill="#a9744a" stroke="#6e4b30" stroke-width="2.2" stroke-linejoin="round"/>'
            '<path d="M0,-5 C0,-16 -1,-24 0,-30" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M0,-29 C-4,-42 -18,-46 -22,-40 C-20,-30 -8,-26 0,-29 Z" fill="%s" stroke="%s" stroke-width="2.2" stroke-linejoin="round"/>'
            '<path d="M0,-29 C4,-44 20,-49 24,-42 C21,-31 8,-26 0,-29 Z" fill="%s" stroke="%s" stroke-width="2.2" stroke-linejoin="round"/>'
            '<path d="M-5,-32 C-9,-37 -13,-39 -17,-39" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round" opacity="0.55"/>'
            '<path d="M5,-33 C9,-39 14,-41 19,-41" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round" opacity="0.55"/>'
            '</g>' % (f(cx), f(base), f(s), SLATE, DARK_GREEN, GRASS, DARK_GREEN, GRASS, DARK_GREEN))
    return body
