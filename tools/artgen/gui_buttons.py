"""Writes the GUI buttons and panels of content/textures/gui/.

Round icon buttons: a coloured face over a darker rim that shows thicker at the bottom (the
button seems to stand up), one soft highlight at the top left and a white symbol with a faint
rim-coloured drop so it reads on any face colour.

Nine-sliced panels keep every detail inside 25 units of their edges (corner radius at most a
quarter of the short side) and only flat fill or straight bands in the middle, so the skin can
slice them with a 25-unit border (the language button needs a wider left border for its globe).
Run: python3 tools/artgen/gui_buttons.py [repo root]"""

import sys
import os
from svgkit import *

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
GUI = "content/textures/gui/"


def round_base(color):
    rim = dark(color)
    return (vgrad("face", light(color, 0.22), color) +
            '<circle cx="50" cy="50" r="47" fill="%s"/>'
            '<circle cx="50" cy="46.5" r="41" fill="url(#face)"/>'
            '<ellipse cx="36" cy="27" rx="17" ry="9" transform="rotate(-35 36 27)" fill="#ffffff" opacity="0.35"/>'
            % rim)


def pill_base(color, w=200, h=100):
    rim = dark(color)
    r = h / 2 - 3
    return (vgrad("face", light(color, 0.22), color) +
            '<rect x="3" y="3" width="%s" height="%s" rx="%s" fill="%s"/>'
            '<rect x="8" y="6" width="%s" height="%s" rx="%s" fill="url(#face)"/>'
            '<ellipse cx="42" cy="24" rx="24" ry="8" transform="rotate(-18 42 24)" fill="#ffffff" opacity="0.35"/>'
            % (w - 6, h - 6, r, rim, w - 16, h - 20, r - 6))


def symbol(color, inner):
    """The white symbol, with a soft rim-coloured copy 2.5 units lower underneath."""
    rim = dark(color, 0.5)
    shadow = inner.replace("#ffffff", rim)
    return ('<g transform="translate(0 2.5)" opacity="0.45">%s</g>' % shadow) + inner


def stroke(d, w):
    return ('<path d="%s" fill="none" stroke="#ffffff" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, w))


def slash(color):
    """The 'off' bar: white with a rim-coloured edge so it stays apart from the symbol."""
    rim = dark(color, 0.55)
    return ('<path d="M27,24 L73,70" stroke="%s" stroke-width="15" stroke-linecap="round"/>'
            '<path d="M27,24 L73,70" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>' % rim)


SPEAKER = ('<path d="M26,39 H36 L49,28 V65 L36,54 H26 Z" fill="#ffffff" stroke="#ffffff" '
           'stroke-width="5" stroke-linejoin="round"/>')
WAVES = stroke("M57,38 A11,11 0 0 1 57,55", 5.5) + stroke("M63,30 A20,20 0 0 1 63,63", 5.5)
NOTE = ('<ellipse cx="35" cy="60" rx="9" ry="7" transform="rotate(-22 35 60)" fill="#ffffff"/>'
        '<ellipse cx="62" cy="55" rx="9" ry="7" transform="rotate(-22 62 55)" fill="#ffffff"/>'
        '<path d="M42.5,58 V30 L69.5,24 V53" fill="none" stroke="#ffffff" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>'
        '<path d="M42.5,29 L69.5,23 V31 L42.5,37 Z" fill="#ffffff" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>')
ARROW_R = ('<path d="M27,40.5 H47 V29 L72,46.5 L47,64 V52.5 H27 Z" fill="#ffffff" stroke="#ffffff" '
           'stroke-width="6" stroke-linejoin="round"/>')
ARROW_L = ('<path d="M73,40.5 H53 V29 L28,46.5 L53,64 V52.5 H73 Z" fill="#ffffff" stroke="#ffffff" '
           'stroke-width="6" stroke-linejoin="round"/>')


def icon(name, color, inner, extra=""):
    write(ROOT, GUI + name + ".svg", svg(100, 100, round_base(color) + symbol(color, inner) + extra))


def buttons():
    icon("btn_close", TOMATO, stroke("M35,32 L65,62 M65,32 L35,62", 12))
    door = ('<path d="M31,70 V28 C31,25 33,23 36,23 H56 C59,23 61,25 61,28 V70" fill="none" stroke="#ffffff" '
            'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M31,70 V24 L47,31 V74 Z" fill="#ffffff" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M57,47 H76 M69,39 L77,47 L69,55" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    knob = '<circle cx="43" cy="51" r="2.6" fill="%s"/>' % dark(TOMATO)
    icon("btn_exit", TOMATO, door, knob)
    icon("btn_sound_on", OCEAN, SPEAKER + WAVES)
    icon("btn_sound_off", OCEAN, SPEAKER.replace("M26,39 H36", "M29,39 H39").replace("L49,28 V65 L36,54 H26",
         "L52,28 V65 L39,54 H29"), slash(OCEAN))
    # The speaker at the end of the instruction bubble says the instruction again: a voice, so
    # a third, wider wave, on a face of its own colour so it is not taken for the sound switch.
    icon("btn_speaker", GRAPE, SPEAKER.replace("M26,39 H36", "M20,39 H30").replace("L49,28 V65 L36,54 H26",
         "L43,28 V65 L30,54 H20") + stroke("M51,38 A11,11 0 0 1 51,55", 5.5) +
         stroke("M58,30 A20,20 0 0 1 58,63", 5.5) + stroke("M65,22 A29,29 0 0 1 65,71", 5.5))
    icon("btn_music_on", OCEAN, NOTE)
    icon("btn_music_off", OCEAN, NOTE, slash(OCEAN))
    icon("btn_next", TANGERINE, ARROW_R)
    icon("btn_prev", TANGERINE, ARROW_L)
    icon("btn_q", GRAPE, stroke("M37,36 C37,20 63,20 63,35 C63,45 50,45 50,55 V56", 10) +
         '<circle cx="50" cy="70" r="6.5" fill="#ffffff"/>')
    icon("btn_ok", GREEN, stroke("M30,48 L44,62 L70,33", 12))

    # The play caption is drawn over this button, so the triangle sits in the left end and
    # leaves the middle and right for the word.
    tri = ('<path d="M36,22 L82,46 L36,70 Z" fill="#ffffff" stroke="#ffffff" stroke-width="9" '
           'stroke-linejoin="round"/>')
    write(ROOT, GUI + "btn_play.svg", svg(200, 100, pill_base(GREEN) + symbol(GREEN, tri.replace(
        'd="M40', 'd="M40'))))
    skip = ('<path d="M66,30 L98,47 L66,64 Z M102,30 L134,47 L102,64 Z" fill="#ffffff" stroke="#ffffff" '
            'stroke-width="7" stroke-linejoin="round"/>'
            '<path d="M144,30 V64" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>')
    write(ROOT, GUI + "btn_skip.svg", svg(200, 100, pill_base(TANGERINE) + symbol(TANGERINE, skip)))


def sliced(w, h, color, r, rim=None, lip=5, face_hl=True, opacity=None):
    """A rounded slab: rim rect, face rect inset (thicker at the bottom), a straight highlight band."""
    rim = rim or dark(color)
    op = ' opacity="%s"' % opacity if opacity else ""
    s = '<g%s>' % op
    s += '<rect x="2" y="2" width="%s" height="%s" rx="%s" fill="%s"/>' % (w - 4, h - 4, r, rim)
    s += '<rect x="6" y="5" width="%s" height="%s" rx="%s" fill="%s"/>' % (w - 12, h - 10 - lip, r - 4, color)
    if face_hl:
        s += ('<rect x="%s" y="10" width="%s" height="7" rx="3.5" fill="#ffffff" opacity="0.35"/>'
              % (r * 0.7, w - r * 1.4))
    return s + '</g>'


def globe(cx, cy, r):
    sea, land, rim = "#6ec3f5", GRASS, dark(OCEAN)
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (cx, cy, r, sea, rim) +
            '<g transform="translate(%s %s) scale(%s)">' % (cx, cy, f(r / 30.0)) +
            '<path d="M-20,-19 C-12,-26 0,-25 3,-19 C6,-12 -4,-10 -3,-3 C-2,4 -12,6 -16,0 C-20,-5 -27,-8 -20,-19 Z" '
            'fill="%s" stroke="%s" stroke-width="2"/>' % (land, DARK_GREEN) +
            '<path d="M6,2 C12,-2 22,0 23,8 C24,16 16,24 10,22 C6,20 9,14 6,11 C3,8 2,5 6,2 Z" '
            'fill="%s" stroke="%s" stroke-width="2"/>' % (land, DARK_GREEN) +
            '<path d="M-30,0 H30 M0,-30 C-16,-16 -16,16 0,30 C16,16 16,-16 0,-30" fill="none" stroke="#ffffff" '
            'stroke-width="2" opacity="0.55"/>' +
            '<ellipse cx="-12" cy="-16" rx="9" ry="5" transform="rotate(-35 -12 -16)" fill="#ffffff" opacity="0.4"/>'
            '</g>')


def clock(cx, cy, r):
    rim = dark(OCEAN)
    return ('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" stroke="%s" stroke-width="3.5"/>' % (cx, cy, r, rim) +
            '<path d="M%s,%s V%s H%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (cx, f(cy - r * 0.6), cy, f(cx + r * 0.5), SLATE) +
            '<path d="M%s,%s h7 M%s,%s v-5" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>'
            % (f(cx - 3.5), f(cy - r - 3.5), cx, f(cy - r - 0.5), rim))


def leaf(x, y, ang, s, color=GRASS):
    return ('<path transform="translate(%s %s) rotate(%s) scale(%s)" d="M0,0 C6,-10 20,-12 30,-6 C22,4 8,6 0,0 Z" '
            'fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
            '<path transform="translate(%s %s) rotate(%s) scale(%s)" d="M2,-1 C10,-5 18,-6 26,-5" fill="none" '
            'stroke="%s" stroke-width="1.4" stroke-linecap="round" opacity="0.7"/>'
            % (f(x), f(y), f(ang), f(s), color, DARK_GREEN, f(x), f(y), f(ang), f(s), DARK_GREEN))


def panels():
    write(ROOT, GUI + "btn_wide.svg", svg(300, 100, sliced(300, 100, SUNFLOWER, 24)))
    # A lighter green than the grass: dark slate captions on it stand at 6.9 to 1 (4.5 is the least).
    sel = sliced(300, 100, CHOSEN_GREEN, 24, rim=DARK_GREEN)
    # a thin white inner ring says "this one is chosen" even without the colour
    sel += '<rect x="10" y="9" width="280" height="73" rx="17" fill="none" stroke="#ffffff" stroke-width="3.5" opacity="0.85"/>'
    write(ROOT, GUI + "btn_wide_selected.svg", svg(300, 100, sel))
    write(ROOT, GUI + "btn_square.svg", svg(100, 100, sliced(100, 100, SUNFLOWER, 22)))
    card = ('<rect x="2" y="2" width="196" height="196" rx="40" fill="#b9dcef"/>'
            '<rect x="6" y="5" width="188" height="186" rx="36" fill="#ffffff"/>'
            '<rect x="12" y="11" width="176" height="174" rx="30" fill="none" stroke="#e3f3fc" stroke-width="4"/>')
    write(ROOT, GUI + "btn_card.svg", svg(200, 200, card))
    lang = sliced(300, 100, SUNFLOWER, 24, face_hl=False)
    lang += '<rect x="96" y="10" width="180" height="7" rx="3.5" fill="#ffffff" opacity="0.35"/>'
    lang += globe(49, 45, 32)
    write(ROOT, GUI + "btn_language.svg", svg(300, 100, lang))

    dlg = ('<rect x="3" y="3" width="394" height="294" rx="44" fill="#e6cf9c"/>'
           '<rect x="8" y="8" width="384" height="284" rx="39" fill="%s"/>'
           '<rect x="16" y="16" width="368" height="268" rx="32" fill="none" stroke="#f1e2bf" stroke-width="3"/>'
           % CREAM)
    for (x, y, a, sc, c) in ((16, 20, 84, 1.3, GRASS), (20, 16, -4, 1.3, GRASS), (22, 22, 42, 0.9, "#a5dd87"),
                             (384, 280, 264, 1.3, GRASS), (380, 284, 176, 1.3, GRASS), (378, 278, 222, 0.9, "#a5dd87")):
        dlg += leaf(x, y, a, sc, c)
    write(ROOT, GUI + "dialog_bg.svg", svg(400, 300, dlg))

    # the tail stays inside the bottom-left corner cell so slicing never bends it
    sp = ('<path d="M17,66 L2,97 L27,88 Z" fill="#b9cfdd" stroke="#b9cfdd" stroke-width="4" stroke-linejoin="round"/>'
          '<rect x="14" y="3" width="382" height="92" rx="23" fill="#b9cfdd"/>'
          '<rect x="18" y="6" width="375" height="85" rx="20" fill="#ffffff"/>'
          '<path d="M20,68 L7,92 L29,84 Z" fill="#ffffff" stroke="#ffffff" stroke-width="2" stroke-linejoin="round"/>')
    write(ROOT, GUI + "speech_bg.svg", svg(400, 100, sp))

    tb = ('<rect x="2" y="2" width="96" height="66" rx="16" fill="%s"/>'
          '<rect x="5" y="4.5" width="90" height="58" rx="13" fill="#ffffff"/>' % dark(OCEAN, 0.8))  # no clock: the time covers it
    write(ROOT, GUI + "timer_bg.svg", svg(100, 70, tb))
    lb = ('<rect x="2" y="2" width="296" height="96" rx="24" fill="#ffffff" opacity="0.72" stroke="#ffffff" '
          'stroke-width="3" stroke-opacity="0.9"/>')
    write(ROOT, GUI + "label_bg.svg", svg(300, 100, lb))
    write(ROOT, GUI + "shade.svg", svg(10, 10, '<rect x="0" y="0" width="10" height="10" fill="#1b2a38" opacity="0.5"/>'))
    write(ROOT, GUI + "dot_current.svg", svg(40, 40,
          '<circle cx="20" cy="20" r="16" fill="%s"/><circle cx="20" cy="19" r="12" fill="%s"/>'
          '<ellipse cx="15.5" cy="14.5" rx="4.5" ry="3" transform="rotate(-35 15.5 14.5)" fill="#ffffff" opacity="0.5"/>'
          % (dark(SUNFLOWER), SUNFLOWER)))
    write(ROOT, GUI + "dot_other.svg", svg(40, 40,
          '<circle cx="20" cy="20" r="10" fill="#ffffff" stroke="#3d5a70" stroke-width="3"/>'))


if __name__ == "__main__":
    buttons()
    panels()
