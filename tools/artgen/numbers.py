#!/usr/bin/env python3
"""Draws the number tiles n1..n25 as layered round-capped strokes.

Each digit is a centre line in a unit box (x right, y down); it is scaled into place and drawn
three times: a dark outline stroke, the coloured stroke with a light top-left gradient, and a thin
pale highlight shifted up-left so it always stays inside the coloured stroke.
Run from the repository root: python3 tools/artgen/numbers.py
"""
import json
import os
import re

OUT = "content/sprites/numbers"

# Centre lines of the digits in a unit box. Shapes are chosen so that 6/9, 1/7 and 2/5 differ
# in outline, not only in orientation: 1 has a flag and a foot, 7 a bar and a bent leg,
# 2 a round top and a flat foot, 5 a flat top, a straight neck and a round belly.
DIGITS = {
    "0": ["M0.5,0 C0.78,0 1,0.22 1,0.5 C1,0.78 0.78,1 0.5,1 C0.22,1 0,0.78 0,0.5 C0,0.22 0.22,0 0.5,0 Z"],
    "1": ["M0.12,0.26 L0.56,0 L0.56,1", "M0.16,1 L0.96,1"],
    "2": ["M0.04,0.25 C0.1,0.06 0.3,0 0.52,0 C0.8,0 0.98,0.14 0.98,0.32 C0.98,0.55 0.6,0.7 0.02,1 L1,1"],
    "3": ["M0.06,0.12 C0.25,0.01 0.45,0 0.55,0 C0.82,0 0.95,0.12 0.95,0.25 C0.95,0.4 0.75,0.48 0.42,0.48",
          "M0.42,0.48 C0.8,0.48 1,0.58 1,0.74 C1,0.9 0.8,1 0.52,1 C0.35,1 0.18,0.96 0.03,0.87"],
    "4": ["M0.74,1 L0.74,0 L0.02,0.68 L1,0.68"],
    "5": ["M0.94,0 L0.16,0 L0.08,0.45 C0.22,0.38 0.38,0.35 0.52,0.35 C0.82,0.35 1,0.48 1,0.68 C1,0.88 0.8,1 0.5,1 C0.32,1 0.15,0.95 0.02,0.86"],
    "6": ["M0.88,0.07 C0.74,0.01 0.62,0 0.52,0 C0.2,0 0.02,0.3 0.02,0.66",
          "M0.51,0.32 C0.79,0.32 1,0.48 1,0.66 C1,0.86 0.79,1 0.51,1 C0.23,1 0.02,0.86 0.02,0.66 C0.02,0.48 0.23,0.32 0.51,0.32 Z"],
    "7": ["M0.02,0 L1,0 C0.7,0.3 0.5,0.6 0.44,1"],
    "8": ["M0.5,0 C0.76,0 0.93,0.11 0.93,0.235 C0.93,0.37 0.76,0.47 0.5,0.47 C0.24,0.47 0.07,0.37 0.07,0.235 C0.07,0.11 0.24,0 0.5,0 Z",
          "M0.5,0.47 C0.78,0.47 1,0.59 1,0.735 C1,0.89 0.78,1 0.5,1 C0.22,1 0,0.89 0,0.735 C0,0.59 0.22,0.47 0.5,0.47 Z"],
    "9": ["M0.12,0.93 C0.26,0.99 0.38,1 0.48,1 C0.8,1 0.98,0.7 0.98,0.34",
          "M0.49,0.68 C0.21,0.68 0,0.52 0,0.34 C0,0.14 0.21,0 0.49,0 C0.77,0 0.98,0.14 0.98,0.34 C0.98,0.52 0.77,0.68 0.49,0.68 Z"],
}

# Warm accents, cycled n1, n2, ...: (fill, light top-left, outline about 35% darker).
COLOURS = [
    ("#ff5a4e", "#ff9a90", "#a63a33"),  # tomato
    ("#ff9a3c", "#ffc48a", "#a66427"),  # tangerine
    ("#f5b301", "#ffd966", "#9f7401"),  # sunflower, darkened so it stands out on cream
    ("#9b6dd6", "#c3a6ec", "#65478b"),  # grape
    ("#3a8fd9", "#86bdf0", "#265d8d"),  # ocean
    ("#4caf50", "#8fd88f", "#317234"),  # green
]

TOP, BOTTOM = 15.0, 85.0  # the glyph including its outline fills 70% of the height


def transform(d, x0, y0, w, h):
    """Scales a unit-box path (M, L, C, Z only) into the rectangle x0, y0, w, h."""
    out = []
    for tok in re.findall(r"[MLCZ]|-?[0-9.]+,-?[0-9.]+", d):
        if tok in "MLCZ":
            out.append(tok)
        else:
            x, y = (float(v) for v in tok.split(","))
            out.append(f"{x0 + x * w:.2f},{y0 + y * h:.2f}")
    return " ".join(out).replace(" Z", "Z").replace("M ", "M").replace("L ", "L").replace("C ", "C")


def draw_number(n):
    fill, light, dark = COLOURS[(n - 1) % len(COLOURS)]
    text = str(n)
    if len(text) == 1:
        core, outline, gw = 12.0, 3.5, 36.0
        widths = {"1": 28.0}
        xs = [50.0]
    else:
        core, outline, gw = 10.0, 3.0, 21.5
        widths = {"1": 17.0}
        xs = [29.5, 70.5]
    total = core + 2 * outline
    y0 = TOP + total / 2
    h = (BOTTOM - TOP) - total
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">',
        "<defs>",
        f'<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="20" y1="15" x2="80" y2="85">'
        f'<stop offset="0" stop-color="{light}"/><stop offset="0.55" stop-color="{fill}"/></linearGradient>',
        # The shine fades out towards the bottom right, so the light comes from the top left.
        '<linearGradient id="s" gradientUnits="userSpaceOnUse" x1="15" y1="15" x2="85" y2="85">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.8"/>'
        '<stop offset="0.7" stop-color="#ffffff" stop-opacity="0.05"/></linearGradient>',
        "</defs>",
    ]
    off = core * 0.17
    for ch, cx in zip(text, xs):
        w = widths.get(ch, gw)
        paths = [transform(d, cx - w / 2, y0, w, h) for d in DIGITS[ch]]
        common = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
        for d in paths:
            parts.append(f'<path d="{d}" {common} stroke="{dark}" stroke-width="{total:.1f}"/>')
        for d in paths:
            parts.append(f'<path d="{d}" {common} stroke="url(#g)" stroke-width="{core:.1f}"/>')
        for d in paths:
            hd = transform_shift(d, -off, -off)
            parts.append(f'<path d="{hd}" {common} stroke="url(#s)" stroke-width="{core * 0.28:.1f}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def transform_shift(d, dx, dy):
    def move(m):
        x, y = (float(v) for v in m.group(0).split(","))
        return f"{x + dx:.2f},{y + dy:.2f}"
    return re.sub(r"-?[0-9.]+,-?[0-9.]+", move, d)


def main():
    os.makedirs(OUT, exist_ok=True)
    names = []
    for n in range(1, 26):
        name = f"n{n}"
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(draw_number(n))
        names.append(name)
    with open(os.path.join(OUT, "manifest.json"), "w") as f:
        json.dump({"unitsPerWorld": 100, "sprites": names}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
