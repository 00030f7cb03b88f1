#!/usr/bin/env python3
"""Writes the pictures of the daily play time (SVG): Sprout with a little clock whose yellow
part is the minutes left (clock_1 to clock_5), the rest screen's sleeping Sprout, and the two
answers a grown-up has there (more time, no limit today).

Usage: tools/art/make_clock_pictures.py [OUT_DIR]   (default content/textures/gui)
"""
import math
import os
import sys

OUTLINE = "#2a6fa8"
YELLOW = "#ffc93c"
SLATE = "#2f3e4e"


def wedge(cx, cy, r, fraction):
    """The part of a clock face from twelve o'clock clockwise, `fraction` of the whole."""
    if fraction >= 1:
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{YELLOW}"/>'
    a = 2 * math.pi * fraction
    x = cx + r * math.sin(a)
    y = cy - r * math.cos(a)
    large = 1 if fraction > 0.5 else 0
    return (f'<path d="M{cx},{cy} L{cx},{cy - r} A{r},{r} 0 {large} 1 {x:.2f},{y:.2f} Z" fill="{YELLOW}"/>')


def clock(cx, cy, r, fraction=None):
    """An alarm clock: two bells, a face (with the minutes left in yellow when given), hands."""
    parts = []
    for side in (-1, 1):
        bx = cx + side * r * 0.62
        by = cy - r * 0.86
        parts.append(f'<ellipse cx="{bx:.1f}" cy="{by:.1f}" rx="{r*0.36:.1f}" ry="{r*0.26:.1f}" '
                     f'transform="rotate({side*30} {bx:.1f} {by:.1f})" fill="#f46b5b" stroke="#a63d32" stroke-width="{r*0.1:.1f}"/>')
        fx = cx + side * r * 0.62
        fy = cy + r * 0.92
        parts.append(f'<path d="M{cx + side*r*0.45:.1f},{cy + r*0.75:.1f} L{fx:.1f},{fy:.1f}" stroke="{OUTLINE}" '
                     f'stroke-width="{r*0.16:.1f}" stroke-linecap="round"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#5aa9e6" stroke="{OUTLINE}" stroke-width="{r*0.12:.1f}"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r*0.8:.1f}" fill="#ffffff"/>')
    if fraction is not None:
        parts.append(wedge(cx, cy, round(r * 0.8, 1), fraction))
    for i in range(12):
        a = i * math.pi / 6
        x1, y1 = cx + r * 0.68 * math.sin(a), cy - r * 0.68 * math.cos(a)
        x2, y2 = cx + r * 0.76 * math.sin(a), cy - r * 0.76 * math.cos(a)
        parts.append(f'<path d="M{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f}" stroke="{SLATE}" stroke-width="{r*0.06:.1f}" '
                     f'stroke-linecap="round" opacity="0.5"/>')
    parts.append(f'<path d="M{cx},{cy} L{cx},{cy - r*0.55:.1f}" stroke="{SLATE}" stroke-width="{r*0.11:.1f}" stroke-linecap="round"/>')
    parts.append(f'<path d="M{cx},{cy} L{cx + r*0.38:.1f},{cy + r*0.12:.1f}" stroke="{SLATE}" stroke-width="{r*0.11:.1f}" '
                 f'stroke-linecap="round"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r*0.1:.1f}" fill="{SLATE}"/>')
    parts.append(f'<ellipse cx="{cx - r*0.4:.1f}" cy="{cy - r*0.45:.1f}" rx="{r*0.3:.1f}" ry="{r*0.14:.1f}" '
                 f'transform="rotate(-35 {cx - r*0.4:.1f} {cy - r*0.45:.1f})" fill="#ffffff" opacity="0.5"/>')
    return "".join(parts)


def sprout_head(cx, cy, r, asleep=False):
    """Sprout's round head with its two leaves and a friendly face, eyes closed when asleep."""
    k = r / 43.0
    def p(x, y):
        return f"{cx + (x - 100) * k:.1f},{cy + (y - 104) * k:.1f}"
    parts = [
        f'<path d="M{p(100,66)} L{p(100,47)}" stroke="#2e7d32" stroke-width="{10*k:.1f}" stroke-linecap="round"/>',
        f'<path d="M{p(100,48)} C{p(88,26)} {p(60,18)} {p(44,28)} C{p(52,48)} {p(78,56)} {p(100,48)} Z" fill="#4caf50" '
        f'stroke="#2e7d32" stroke-width="{4*k:.1f}" stroke-linejoin="round"/>',
        f'<path d="M{p(100,46)} C{p(108,20)} {p(138,8)} {p(158,18)} C{p(152,42)} {p(124,54)} {p(100,46)} Z" fill="#4caf50" '
        f'stroke="#2e7d32" stroke-width="{4*k:.1f}" stroke-linejoin="round"/>',
        f'<ellipse cx="{cx}" cy="{cy}" rx="{47*k:.1f}" ry="{43*k:.1f}" fill="#8fd56e" stroke="#51873a" stroke-width="{5*k:.1f}"/>',
        f'<ellipse cx="{cx - 22*k:.1f}" cy="{cy - 25*k:.1f}" rx="{15*k:.1f}" ry="{8*k:.1f}" '
        f'transform="rotate(-30 {cx - 22*k:.1f} {cy - 25*k:.1f})" fill="#ffffff" opacity="0.4"/>',
        f'<ellipse cx="{cx - 30*k:.1f}" cy="{cy + 8*k:.1f}" rx="{9*k:.1f}" ry="{6*k:.1f}" fill="#ff7f9a" opacity="0.55"/>',
        f'<ellipse cx="{cx + 30*k:.1f}" cy="{cy + 8*k:.1f}" rx="{9*k:.1f}" ry="{6*k:.1f}" fill="#ff7f9a" opacity="0.55"/>',
    ]
    if asleep:
        for ex in (-17, 17):
            parts.append(f'<path d="M{p(100 + ex - 9, 98)} Q{p(100 + ex, 106)} {p(100 + ex + 9, 98)}" fill="none" stroke="{SLATE}" '
                         f'stroke-width="{4.5*k:.1f}" stroke-linecap="round"/>')
        parts.append(f'<path d="M{p(93,116)} Q{p(100,121)} {p(107,116)}" fill="none" stroke="{SLATE}" stroke-width="{4*k:.1f}" '
                     f'stroke-linecap="round"/>')
    else:
        for ex in (-17, 17):
            parts.append(f'<ellipse cx="{cx + ex*k:.1f}" cy="{cy - 6*k:.1f}" rx="{6.5*k:.1f}" ry="{8.5*k:.1f}" fill="{SLATE}"/>')
            parts.append(f'<circle cx="{cx + (ex + 2)*k:.1f}" cy="{cy - 9*k:.1f}" r="{2.5*k:.1f}" fill="#ffffff"/>')
        parts.append(f'<path d="M{p(87,112)} Q{p(100,124)} {p(113,112)}" fill="none" stroke="{SLATE}" stroke-width="{4.5*k:.1f}" '
                     f'stroke-linecap="round"/>')
    return "".join(parts)


def svg(size, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            f'{body}\n</svg>\n')


def clock_badge(minutes_left):
    # Sprout peeks over its clock; the clock is what the child sees shrink, a minute at a time.
    body = (f'<ellipse cx="52" cy="95" rx="34" ry="4" fill="{SLATE}" opacity="0.2"/>'
            + sprout_head(33, 42, 25)
            + clock(68, 66, 26, minutes_left / 5.0))
    return svg(100, body)


def z_letter(x, y, size, opacity):
    s = size
    return (f'<path d="M{x},{y} H{x + s} L{x},{y + s} H{x + s}" fill="none" stroke="{OUTLINE}" stroke-width="{s*0.34:.1f}" '
            f'stroke-linecap="round" stroke-linejoin="round" opacity="{opacity}"/>'
            f'<path d="M{x},{y} H{x + s} L{x},{y + s} H{x + s}" fill="none" stroke="#ffffff" stroke-width="{s*0.16:.1f}" '
            f'stroke-linecap="round" stroke-linejoin="round" opacity="{opacity}"/>')


def sleeping_sprout():
    # Sprout asleep in its pot under a little blanket of night, the Zs rising to the right.
    body = (f'<ellipse cx="100" cy="188" rx="56" ry="8" fill="{SLATE}" opacity="0.25"/>'
            + sprout_head(96, 108, 43, asleep=True)
            + '<path d="M56,146 H136 L128,183 C127,187 125,189 121,189 H71 C67,189 65,187 64,183 Z" fill="#ef8a4f" '
              'stroke="#9b5a33" stroke-width="4.5" stroke-linejoin="round"/>'
              '<rect x="48" y="132" width="96" height="20" rx="8" fill="#f19864" stroke="#9b5a33" stroke-width="4.5"/>'
              '<rect x="56" y="137" width="28" height="5" rx="2.5" fill="#ffffff" opacity="0.35"/>'
            + z_letter(140, 80, 11, 0.95) + z_letter(154, 52, 15, 0.85) + z_letter(170, 16, 20, 0.75))
    return svg(200, body)


def more_time():
    plus = ('<circle cx="74" cy="74" r="20" fill="#4caf50" stroke="#2e7d32" stroke-width="4"/>'
            '<path d="M74,63 V85 M63,74 H85" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>')
    return svg(100, f'<ellipse cx="46" cy="94" rx="30" ry="4" fill="{SLATE}" opacity="0.2"/>' + clock(44, 50, 34, 1.0) + plus)


def no_limit():
    loop = "M50,50 C40,34 16,34 16,50 C16,66 40,66 50,50 C60,34 84,34 84,50 C84,66 60,66 50,50 Z"
    body = (f'<circle cx="50" cy="50" r="46" fill="#f3e9ff" stroke="#6a3fa0" stroke-width="5"/>'
            f'<path d="{loop}" fill="none" stroke="#6a3fa0" stroke-width="13" stroke-linejoin="round"/>'
            f'<path d="{loop}" fill="none" stroke="#a673e0" stroke-width="7" stroke-linejoin="round"/>'
            '<ellipse cx="32" cy="24" rx="14" ry="6" transform="rotate(-35 32 24)" fill="#ffffff" opacity="0.6"/>')
    return svg(100, body)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../content/textures/gui")
    files = {f"clock_{m}.svg": clock_badge(m) for m in range(1, 6)}
    files["sprout_asleep.svg"] = sleeping_sprout()
    files["clock_more.svg"] = more_time()
    files["clock_no_limit.svg"] = no_limit()
    for name, text in files.items():
        with open(os.path.join(out, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
