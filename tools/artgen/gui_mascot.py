"""Writes Sprout (standing and cheering) and the app icon into content/textures/gui/.
Run: python3 tools/artgen/gui_mascot.py [repo root]"""

import os
import sys
from svgkit import *
import mascot

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
GUI = "content/textures/gui/"

write(ROOT, GUI + "sprout.svg", svg(200, 200, mascot.sprout(False)))
write(ROOT, GUI + "sprout_cheer.svg", svg(200, 200, mascot.sprout(True)))

# App icon: Sprout's head on a round sky badge with a green hill, big enough to read at 32 px.
badge = (vgrad("sky", "#bfe8ff", SKY) +
         '<circle cx="128" cy="128" r="122" fill="%s"/>'
         '<circle cx="128" cy="128" r="114" fill="url(#sky)"/>'
         '<path d="M23.3,186 Q128,150 232.7,186 A114,114 0 0 1 23.3,186 Z" fill="%s"/><path d="M23.3,186 Q128,150 232.7,186" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.35"/>'
         '<ellipse cx="80" cy="62" rx="38" ry="16" transform="rotate(-35 80 62)" fill="#ffffff" opacity="0.3"/>'
         % (dark(OCEAN), GREEN))
badge += '<g transform="translate(3 24) scale(1.25)">%s</g>' % mascot.sprout_head_only(False)
write(ROOT, GUI + "app_icon.svg", svg(256, 256, badge))


def cloud(circles, rects, fill, rim, rim_w):
    """A cloud as a union of circles and rounded rects: all shapes grown by the rim width in the
    rim colour first, then all shapes in the fill, so only the outer edge shows a rim."""
    s = ""
    for grow, col in ((rim_w, rim), (0, fill)):
        for (cx, cy, r) in circles:
            s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (cx, cy, r + grow, col)
        for (x, y, w, h, rx) in rects:
            s += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (
                x - grow, y - grow, w + 2 * grow, h + 2 * grow, rx + grow, col)
    return s


def brain_bloom(cx, cy, s):
    """A pink brain-shaped flower head on green sepals."""
    p, rim, fold = PINK, dark(PINK), "#e2719f"
    g = '<g transform="translate(%s %s) scale(%s)">' % (cx, cy, s)
    g += ('<path d="M0,40 C-2,70 4,100 0,140" fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>'
          '<path d="M0,40 C-2,70 4,100 0,140" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
          % (DARK_GREEN, GREEN))
    for (x, y, a, sc) in ((0, 90, -150, 1.4), (0, 110, -30, 1.3)):
        g += ('<path transform="translate(%s %s) rotate(%s) scale(%s)" d="M0,0 C6,-12 22,-14 32,-6 C22,5 8,7 0,0 Z" '
              'fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (x, y, a, sc, GRASS, DARK_GREEN))
    for a in (160, 196, -16, 20):
        g += ('<path transform="translate(0 30) rotate(%s)" d="M0,0 C10,-12 34,-14 48,-4 C34,8 12,10 0,0 Z" fill="%s" '
              'stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (a, GREEN, DARK_GREEN))
    lobes = [(-30, -8, 25), (-14, -28, 25), (12, -30, 25), (31, -12, 24), (30, 12, 22), (2, 16, 26), (-28, 12, 22)]
    g += cloud(lobes, [], p, rim, 4.5)
    g += ('<path d="M0,-50 C-6,-34 6,-22 0,-8 C-6,6 6,18 1,36" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
          '<path d="M-14,-38 C-22,-30 -12,-22 -22,-14 M-36,-6 C-28,-2 -34,8 -24,12 M-20,24 C-14,18 -8,26 -6,18 '
          'M16,-40 C24,-32 14,-24 24,-16 M38,-2 C30,2 36,12 26,16 M14,6 C20,0 24,10 30,4" fill="none" stroke="%s" '
          'stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>' % (fold, fold))
    g += '<ellipse cx="-20" cy="-30" rx="12" ry="6" transform="rotate(-30 -20 -30)" fill="#ffffff" opacity="0.45"/>'
    return g + '</g>'


# Logo: a cloud banner with a green ribbon for the title; Sprout peeks from the left, the brain
# bloom grows on the right. The title band (y 55..120) and the play area (x 190..490,
# y 150..330) stay flat.
logo = ""
peek = '<g transform="translate(-23 130) scale(1.15) rotate(-12 100 104)">%s%s</g>' % (
    mascot.leaves(False), mascot.head() + mascot.face(False))
logo += peek
logo += cloud([(205, 110, 62), (320, 78, 70), (440, 80, 68), (540, 120, 58), (176, 200, 52), (178, 268, 52), (205, 300, 34),
               (565, 250, 60)],
              [(150, 110, 430, 218, 60)], "#ffffff", "#a9d6f0", 6)
logo += '<rect x="175" y="312" width="370" height="10" rx="5" fill="#e6f4fc"/>'
# Sprout's leaf hands hold the cloud's edge.
logo += ('<path transform="translate(116 224) rotate(-40)" d="M0,0 C4,-10 16,-12 24,-5 C16,4 6,5 0,0 Z" fill="%s" '
         'stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (GREEN, DARK_GREEN))
logo += ('<path transform="translate(118 282) rotate(-15)" d="M0,0 C4,-10 16,-12 24,-5 C16,4 6,5 0,0 Z" fill="%s" '
         'stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (GREEN, DARK_GREEN))
# The ribbon: folded tails behind a plain band.
for sgn in (-1, 1):
    x0 = 340 + sgn * 230
    xo = 340 + sgn * 300
    logo += ('<path d="M%s,72 L%s,72 L%s,106 L%s,140 L%s,140 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
             % (x0, xo, 340 + sgn * 276, xo, x0, "#3d9a42", DARK_GREEN))
    logo += ('<path d="M%s,124 L%s,140 L%s,124 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
             % (x0, x0, 340 + sgn * 222 - sgn * 8, "#23602a", DARK_GREEN))
logo += vgrad("band", "#66c36a", GREEN)
logo += ('<rect x="104" y="46" width="472" height="80" rx="20" fill="%s"/>'
         '<rect x="109" y="50" width="462" height="70" rx="16" fill="url(#band)"/>'
         '<rect x="124" y="55" width="432" height="6" rx="3" fill="#ffffff" opacity="0.3"/>' % DARK_GREEN)
logo += brain_bloom(600, 200, 1.05)
for (x, y, r) in ((200, 30, 9), (470, 22, 8), (650, 62, 10), (24, 150, 9)):
    logo += star(x, y, r)
write(ROOT, GUI + "logo.svg", svg(680, 340, logo))

# Difficulty: one to four seedlings in a row.
for n in range(1, 5):
    body = "".join(sprout_plant(100 + (i - (n - 1) / 2.0) * 48, 55, 50) for i in range(n))
    write(ROOT, GUI + "diff_%d.svg" % n, svg(200, 60, body))
