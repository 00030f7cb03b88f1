"""Sprout, the mascot: a round green seedling head with two leaves on a short stem, a
friendly face, leaf hands, standing in a small clay pot. Drawn in a 200 x 200 box; the logo,
the app icon and the difficulty pictures reuse these pieces."""

from svgkit import *

HEAD = GRASS
HEAD_RIM = dark(GRASS)
POT = "#ef8a4f"
POT_RIM = dark(POT)


def leaves(up=False):
    """The two head leaves on their stem; up=True spreads them higher (cheering)."""
    if up:
        left = "M100,50 C92,22 62,6 44,14 C46,36 74,54 100,50 Z"
        right = "M100,50 C110,20 142,6 160,14 C156,38 126,54 100,50 Z"
        vl, vr = "M96,46 C84,34 68,24 54,18", "M104,46 C116,32 134,22 150,18"
    else:
        left = "M100,48 C88,26 60,18 44,28 C52,48 78,56 100,48 Z"
        right = "M100,46 C108,20 138,8 158,18 C152,42 124,54 100,46 Z"
        vl, vr = "M95,47 C84,38 68,31 54,29", "M105,44 C116,32 132,23 148,20"
    s = ('<path d="M100,66 C100,58 100,54 100,47" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
         '<path d="M100,66 C100,58 100,54 100,47" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
         % (DARK_GREEN, GREEN))
    for d, v in ((left, vl), (right, vr)):
        s += ('<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
              '<path d="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" opacity="0.7"/>'
              % (d, GREEN, DARK_GREEN, v, DARK_GREEN))
    s += ('<ellipse cx="66" cy="%s" rx="10" ry="4" transform="rotate(%s 66 %s)" fill="#ffffff" opacity="0.35"/>'
          % ((22, 30, 22) if up else (30, 20, 30)))
    return s


def head():
    return (vgrad("headg", light(HEAD, 0.25), HEAD) +
            '<ellipse cx="100" cy="104" rx="47" ry="43" fill="url(#headg)" stroke="%s" stroke-width="5"/>'
            '<ellipse cx="78" cy="79" rx="15" ry="8" transform="rotate(-30 78 79)" fill="#ffffff" opacity="0.4"/>'
            % HEAD_RIM)


def face(happy=False):
    s = ('<ellipse cx="70" cy="112" rx="9" ry="6" fill="#ff7f9a" opacity="0.55"/>'
         '<ellipse cx="130" cy="112" rx="9" ry="6" fill="#ff7f9a" opacity="0.55"/>')
    if happy:
        s += ('<path d="M74,99 Q82,88 90,99 M110,99 Q118,88 126,99" fill="none" stroke="%s" stroke-width="5" '
              'stroke-linecap="round"/>' % SLATE)
        s += ('<path d="M84,108 C84,130 116,130 116,108 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
              '<path d="M91,121 C94,115 106,115 109,121 C105,126 95,126 91,121 Z" fill="#ff7f9a"/>' % (SLATE, SLATE))
    else:
        s += ('<ellipse cx="83" cy="98" rx="6.5" ry="8.5" fill="%s"/><ellipse cx="117" cy="98" rx="6.5" ry="8.5" fill="%s"/>'
              '<circle cx="85" cy="95" r="2.5" fill="#ffffff"/><circle cx="119" cy="95" r="2.5" fill="#ffffff"/>'
              % (SLATE, SLATE))
        s += ('<path d="M87,112 Q100,124 113,112" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>'
              % SLATE)
    return s


def hand(x, y, ang):
    return ('<path transform="translate(%s %s) rotate(%s)" d="M0,0 C3,-8 13,-10 19,-4 C13,3 5,4 0,0 Z" fill="%s" '
            'stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (f(x), f(y), f(ang), GREEN, DARK_GREEN))


def arms(up=False):
    if up:
        dl, dr = "M58,112 C46,104 40,92 38,80", "M142,112 C154,104 160,92 162,80"
        hands = hand(38, 82, -110) + hand(162, 82, -70)
    else:
        dl, dr = "M57,116 C48,120 44,126 44,134", "M143,116 C152,120 156,126 156,134"
        hands = hand(44, 132, 100) + hand(156, 132, 80)
    s = ""
    for d in (dl, dr):
        s += ('<path d="%s" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
              '<path d="%s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>' % (d, DARK_GREEN, d, GREEN))
    return s + hands


def pot():
    return ('<path d="M58,142 H142 L133,181 C132,185 130,187 126,187 H74 C70,187 68,185 67,181 Z" fill="%s" '
            'stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>'
            '<rect x="50" y="128" width="100" height="20" rx="8" fill="%s" stroke="%s" stroke-width="4.5"/>'
            '<path d="M72,154 L77,178" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.3"/>'
            '<rect x="58" y="133" width="30" height="5" rx="2.5" fill="#ffffff" opacity="0.35"/>'
            % (POT, POT_RIM, light(POT, 0.12), POT_RIM))


def shadow():
    return '<ellipse cx="100" cy="188" rx="56" ry="8" fill="%s" opacity="0.2"/>' % SLATE


def sprout(cheer=False):
    s = shadow() + leaves(cheer) + head() + face(cheer)
    if cheer:
        # arms go behind the pot rim but over the head so they read as raised
        s += arms(True) + pot()
        for (x, y, r) in ((26, 44, 11), (176, 40, 13), (20, 100, 7), (182, 98, 8), (150, 4 + 10, 6)):
            s += star(x, y, r)
    else:
        s += pot() + arms(False)
    return s


def sprout_head_only(cheer=False):
    """Leaves, head and face only (for badges and small pictures)."""
    return leaves(cheer) + head() + face(cheer)
