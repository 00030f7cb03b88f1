#!/usr/bin/env python3
import math, random, os
# Writes the illustrated minigame backdrops, one place for each minigame (a beach, a garden at
# dusk, a snowy hill, a night sky, an orchard, a pond, a playroom), drawn by one hand with one
# light. The viewBox is 1600x1000 and the game covers the window with it: a 20:9 window sees
# rows 140 to 860, an upright 3:4 one columns 425 to 1175. So the horizon and the ground stay
# inside that middle, props sit towards the sides, and a soft veil keeps the play area quiet.
OUT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'textures', 'backgrounds')
os.makedirs(OUT, exist_ok=True)

def f(v): return f"{v:.0f}" if abs(v-round(v))<0.05 else f"{v:.1f}"

def cloud(x, y, s, op=0.9):
    parts = [(0,0,60,34),(-55,12,42,26),(55,10,48,28),(-20,-22,40,30),(25,-28,44,34)]
    o = ''
    for dx,dy,rx,ry in parts:
        o += f'    <ellipse cx="{f(x+dx*s)}" cy="{f(y+dy*s+6*s)}" rx="{f(rx*s)}" ry="{f(ry*s)}" fill="#b9dcf2"/>\n'
    for dx,dy,rx,ry in parts:
        o += f'    <ellipse cx="{f(x+dx*s)}" cy="{f(y+dy*s)}" rx="{f(rx*s)}" ry="{f(ry*s)}" fill="#ffffff"/>\n'
    return f'  <g opacity="{op}">\n{o}  </g>\n'

def hill_path(y0, amp, phase, wl, bottom=1000, steps=32):
    pts = []
    for i in range(steps+1):
        x = -20 + i*(1640/steps)
        y = y0 + amp*math.sin((x/wl)*2*math.pi + phase) + amp*0.45*math.sin((x/(wl*0.47))*2*math.pi + phase*1.7)
        pts.append((x,y))
    d = f"M{f(pts[0][0])} {f(pts[0][1])}"
    for (x0,y0_),(x1,y1) in zip(pts, pts[1:]):
        mx = (x0+x1)/2; my=(y0_+y1)/2
        d += f" Q{f(x0)} {f(y0_)} {f(mx)} {f(my)}"
    d += f" L{f(pts[-1][0])} {f(pts[-1][1])}"
    if bottom is None:
        return d
    return d + f" L1620 {bottom} L-20 {bottom} Z"


def back_hills(layers, outline=''):
    """The far hills, back to front: (y0, amp, phase, wavelength, colour) each."""
    return ''.join(f'  <path d="{hill_path(y0, amp, ph, wl)}" fill="{col}"{outline}/>\n' for (y0, amp, ph, wl, col) in layers)


def front_hill(fill, edge):
    """The near hill the game stands on, with a light edge along its top (edge: the stroke's attributes)."""
    return (f'  <path d="{hill_path(800, 22, 1.3, 1500)}" fill="{fill}"/>\n'
            f'  <path d="{hill_path(800, 22, 1.3, 1500, bottom=None)}" fill="none" {edge}/>\n')


def tree(x, y, s, crown='#5cbf4f', dark='#2e7d32'):
    o = f'  <ellipse cx="{f(x)}" cy="{f(y+4*s)}" rx="{f(60*s)}" ry="{f(12*s)}" fill="#2e7d32" opacity="0.18"/>\n'
    o += f'  <path d="M{f(x-12*s)} {f(y)} L{f(x-8*s)} {f(y-90*s)} L{f(x+8*s)} {f(y-90*s)} L{f(x+12*s)} {f(y)} Z" fill="#a0673a" stroke="#6b4526" stroke-width="{f(5*s)}" stroke-linejoin="round"/>\n'
    circles = [(0,-150,55),(-42,-112,45),(42,-112,45),(0,-95,40)]
    o += '  <g fill="none" stroke="%s" stroke-width="%s">\n' % (dark, f(9*s))
    for dx,dy,r in circles: o += f'    <circle cx="{f(x+dx*s)}" cy="{f(y+dy*s)}" r="{f(r*s)}"/>\n'
    o += '  </g>\n  <g fill="%s">\n' % crown
    for dx,dy,r in circles: o += f'    <circle cx="{f(x+dx*s)}" cy="{f(y+dy*s)}" r="{f(r*s)}"/>\n'
    o += '  </g>\n'
    o += f'  <ellipse cx="{f(x-20*s)}" cy="{f(y-168*s)}" rx="{f(22*s)}" ry="{f(13*s)}" transform="rotate(-30 {f(x-20*s)} {f(y-168*s)})" fill="#ffffff" opacity="0.25"/>\n'
    return o

def bush(x, y, s, col='#6cc24a', dark='#3f8f3a'):
    circles = [(-40,-20,30),(0,-34,38),(40,-18,30)]
    o = f'  <g fill="none" stroke="{dark}" stroke-width="{f(7*s)}">\n'
    for dx,dy,r in circles: o += f'    <circle cx="{f(x+dx*s)}" cy="{f(y+dy*s)}" r="{f(r*s)}"/>\n'
    o += f'  </g>\n  <g fill="{col}">\n'
    for dx,dy,r in circles: o += f'    <circle cx="{f(x+dx*s)}" cy="{f(y+dy*s)}" r="{f(r*s)}"/>\n'
    o += f'    <rect x="{f(x-70*s)}" y="{f(y-20*s)}" width="{f(140*s)}" height="{f(20*s)}"/>\n  </g>\n'
    o += f'  <ellipse cx="{f(x-8*s)}" cy="{f(y-52*s)}" rx="{f(16*s)}" ry="{f(8*s)}" fill="#ffffff" opacity="0.25"/>\n'
    return o

FLOWER_COLS = [('#ff7fb0','#b24d78'),('#ffc93c','#a67f22'),('#ffffff','#a9b8c6'),('#9b6dd6','#65478b'),('#ff5a4e','#a63a33'),('#3a8fd9','#265d8d')]
def flower(x, y, s, ci):
    c, d = FLOWER_COLS[ci % len(FLOWER_COLS)]
    o = f'  <path d="M{f(x)} {f(y)} L{f(x)} {f(y+34*s)}" stroke="#3f8f3a" stroke-width="{f(5*s)}" stroke-linecap="round"/>\n'
    o += f'  <path d="M{f(x)} {f(y+24*s)} C{f(x-10*s)} {f(y+12*s)} {f(x-20*s)} {f(y+16*s)} {f(x-22*s)} {f(y+20*s)} C{f(x-14*s)} {f(y+28*s)} {f(x-6*s)} {f(y+28*s)} {f(x)} {f(y+24*s)} Z" fill="#7ccf5a" stroke="#3f8f3a" stroke-width="{f(2*s)}"/>\n'
    o += f'  <g fill="{c}" stroke="{d}" stroke-width="{f(2.5*s)}">\n'
    for i in range(5):
        a = math.radians(-90 + 72*i)
        o += f'    <circle cx="{f(x+10*s*math.cos(a))}" cy="{f(y+10*s*math.sin(a))}" r="{f(8*s)}"/>\n'
    o += '  </g>\n'
    o += f'  <circle cx="{f(x)}" cy="{f(y)}" r="{f(6.5*s)}" fill="#ffc93c" stroke="#a67f22" stroke-width="{f(2*s)}"/>\n'
    return o

def tuft(x, y, s, col='#4caf50'):
    return f'  <path d="M{f(x-12*s)} {f(y)} Q{f(x-10*s)} {f(y-14*s)} {f(x-16*s)} {f(y-24*s)} Q{f(x-4*s)} {f(y-14*s)} {f(x)} {f(y-30*s)} Q{f(x+4*s)} {f(y-14*s)} {f(x+16*s)} {f(y-22*s)} Q{f(x+10*s)} {f(y-12*s)} {f(x+12*s)} {f(y)} Z" fill="{col}" opacity="0.8"/>\n'

def fence(x0, x1, y, s=1.0):
    o = ''
    o += f'  <rect x="{f(x0)}" y="{f(y-50*s)}" width="{f(x1-x0)}" height="{f(12*s)}" rx="{f(5*s)}" fill="#e8c596" stroke="#a8763f" stroke-width="{f(4*s)}"/>\n'
    o += f'  <rect x="{f(x0)}" y="{f(y-24*s)}" width="{f(x1-x0)}" height="{f(12*s)}" rx="{f(5*s)}" fill="#e8c596" stroke="#a8763f" stroke-width="{f(4*s)}"/>\n'
    x = x0 + 14*s
    while x < x1 - 10*s:
        o += f'  <path d="M{f(x-10*s)} {f(y+6*s)} L{f(x-10*s)} {f(y-62*s)} L{f(x)} {f(y-74*s)} L{f(x+10*s)} {f(y-62*s)} L{f(x+10*s)} {f(y+6*s)} Z" fill="#f2d3a6" stroke="#a8763f" stroke-width="{f(4*s)}" stroke-linejoin="round"/>\n'
        x += 54*s
    return o

def pond(cx, cy, rx, ry):
    o = f'  <ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx+14)}" ry="{f(ry+10)}" fill="#5cae49"/>\n'
    o += f'  <ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="#5aa5e8" stroke="#3a8fd9" stroke-width="6"/>\n'
    o += f'  <ellipse cx="{f(cx)}" cy="{f(cy-ry*0.18)}" rx="{f(rx*0.85)}" ry="{f(ry*0.7)}" fill="#8cc4f2" opacity="0.6"/>\n'
    o += f'  <path d="M{f(cx-rx*0.5)} {f(cy-ry*0.2)} q40 -12 80 0 M{f(cx+rx*0.1)} {f(cy+ry*0.25)} q40 -12 80 0" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.7"/>\n'
    for (dx,dy,r) in [(-0.55,0.25,0.16),(0.45,-0.2,0.13)]:
        px, py, pr = cx+dx*rx, cy+dy*ry, r*rx
        o += f'  <ellipse cx="{f(px)}" cy="{f(py)}" rx="{f(pr)}" ry="{f(pr*0.45)}" fill="#4caf50" stroke="#2e7d32" stroke-width="4"/>\n'
        o += f'  <path d="M{f(px)} {f(py)} L{f(px+pr+4)} {f(py-pr*0.12)} L{f(px+pr+4)} {f(py+pr*0.22)} Z" fill="#5aa5e8"/>\n'
        o += f'  <path d="M{f(px)} {f(py)} L{f(px+pr)} {f(py-pr*0.1)} M{f(px)} {f(py)} L{f(px+pr)} {f(py+pr*0.2)}" stroke="#2e7d32" stroke-width="3" stroke-linecap="round"/>\n'
    for (dx,h) in [(-1.02,80),(-0.94,105),(1.0,95),(0.92,70)]:
        x = cx + dx*rx
        o += f'  <path d="M{f(x)} {f(cy+10)} L{f(x+dx*6)} {f(cy-h)}" stroke="#2e7d32" stroke-width="6" stroke-linecap="round"/>\n'
        o += f'  <rect x="{f(x+dx*6-7)}" y="{f(cy-h-4)}" width="14" height="36" rx="7" fill="#8a5a30" stroke="#5e3d20" stroke-width="3"/>\n'
    return o


def svg_open(sky_top, sky_bot, horizon, calm, veil='#ffffff'):
    o = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1600 1000">\n  <defs>\n'
    o += f'    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="760" gradientUnits="userSpaceOnUse">\n      <stop offset="0%" stop-color="{sky_top}"/>\n      <stop offset="75%" stop-color="{sky_bot}"/>\n      <stop offset="100%" stop-color="{horizon}"/>\n    </linearGradient>\n'
    o += f'    <radialGradient id="calm" cx="800" cy="500" r="640" gradientUnits="userSpaceOnUse" gradientTransform="translate(0 150) scale(1 0.7)">\n      <stop offset="0%" stop-color="{veil}" stop-opacity="{calm}"/>\n      <stop offset="60%" stop-color="{veil}" stop-opacity="{calm*0.6:.2f}"/>\n      <stop offset="100%" stop-color="{veil}" stop-opacity="0"/>\n    </radialGradient>\n'
    return o


def ground_grad(gid, top, bottom, y0=700):
    return f'    <linearGradient id="{gid}" x1="0" y1="{y0}" x2="0" y2="1000" gradientUnits="userSpaceOnUse">\n      <stop offset="0%" stop-color="{top}"/>\n      <stop offset="100%" stop-color="{bottom}"/>\n    </linearGradient>\n'


def sun_disc(x, y, r, col, dark_col, glow_op=0.55, gid='glow'):
    o = f'  <circle cx="{f(x)}" cy="{f(y)}" r="{f(r*2.6)}" fill="url(#{gid})"/>\n'
    o += f'  <circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{col}" stroke="{dark_col}" stroke-width="6"/>\n'
    o += f'  <ellipse cx="{f(x-r*0.3)}" cy="{f(y-r*0.35)}" rx="{f(r*0.35)}" ry="{f(r*0.2)}" transform="rotate(-35 {f(x-r*0.3)} {f(y-r*0.35)})" fill="#ffffff" opacity="0.4"/>\n'
    return o


def glow_grad(x, y, r, col, op=0.55, gid='glow'):
    return f'    <radialGradient id="{gid}" cx="{f(x)}" cy="{f(y)}" r="{f(r*2.6)}" gradientUnits="userSpaceOnUse">\n      <stop offset="0%" stop-color="{col}" stop-opacity="{op}"/>\n      <stop offset="100%" stop-color="{col}" stop-opacity="0"/>\n    </radialGradient>\n'


def calm_veil():
    return '  <rect x="0" y="0" width="1600" height="1000" fill="url(#calm)"/>\n'


def sky_rect():
    return '  <rect x="0" y="0" width="1600" height="1000" fill="url(#sky)"/>\n'


def write_svg(name, body):
    open(os.path.join(OUT, name + '.svg'), 'w').write(body + '</svg>\n')


def star(x, y, r, col='#fff3b0'):
    pts = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f'{f(x + rr*math.cos(a))} {f(y + rr*math.sin(a))}')
    return f'  <path d="M{" L".join(pts)} Z" fill="{col}" stroke="#d9b64a" stroke-width="{f(max(1.5, r*0.12))}" stroke-linejoin="round"/>\n'


def meadow_strip(rnd, seed, avoid=(), flowers=None, tuft_cols=('#4caf50', '#5cbf4f', '#3f9f45')):
    def free(x, y):
        return all(((x-ax)/(arx+40))**2 + ((y-ay)/(ary+40))**2 > 1 for ax, ay, arx, ary in avoid)
    o = ''
    for _ in range(26):
        x = rnd.uniform(40, 1560)
        y = rnd.uniform(870, 990) if 260 < x < 1340 else rnd.uniform(820, 990)
        if free(x, y):
            o += tuft(x, y, rnd.uniform(0.8, 1.3), rnd.choice(tuft_cols))
    spots = flowers if flowers is not None else [(150,860),(215,905),(95,930),(1390,870),(1460,915),(1530,880),(420,930),(700,955),(980,935),(1230,950)]
    for i, (x, y) in enumerate(spots):
        if free(x, y):
            o += flower(x, y, rnd.uniform(0.9, 1.2), i + seed)
    return o


# --- the beach: sea to the horizon, a sand shore, a parasol and a sandcastle at the sides
def beach():
    o = svg_open('#7fcaff', '#c9ecff', '#eaf8ff', 0.36)
    o += ground_grad('sand', '#ffe7a8', '#f5cf7a', 720) + ground_grad('sea', '#4fb3e8', '#2f8fd0', 600)
    # The sun stands far right, below the question button: the cards of the top row reach the
    # top edge in the middle of every window shape.
    o += glow_grad(1455, 250, 56, '#ffe07a') + '  </defs>\n'
    o += sky_rect() + sun_disc(1455, 250, 56, '#ffd95c', '#f0b429')
    for c in [(300, 130, 1.0), (760, 90, 0.8)]: o += cloud(*c)
    o += '  <rect x="-20" y="610" width="1640" height="200" fill="url(#sea)"/>\n'
    o += '  <path d="M-20 612 L1620 612" stroke="#9ad6f5" stroke-width="6"/>\n'
    for y in (650, 700, 750):
        for x in range(-40, 1640, 220):
            xo = x + (y // 50 % 2) * 110
            o += f'  <path d="M{xo} {y} q30 -12 60 0" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.55"/>\n'
    o += f'  <path d="{hill_path(790, 14, 0.6, 1400)}" fill="#ffffff" opacity="0.8"/>\n'
    o += f'  <path d="{hill_path(800, 14, 0.6, 1400)}" fill="url(#sand)"/>\n'
    # parasol, left
    o += '  <ellipse cx="200" cy="912" rx="120" ry="16" fill="#a67f22" opacity="0.2"/>\n'
    o += '  <path d="M196 910 L214 740" stroke="#8a5a30" stroke-width="10" stroke-linecap="round"/>\n'
    o += '  <path d="M60 790 Q210 640 370 700 Z" fill="#ff5a4e" stroke="#a63a33" stroke-width="6" stroke-linejoin="round"/>\n'
    o += '  <path d="M140 760 Q215 660 260 690 L245 740 Z M305 712 Q325 690 370 700 L310 730 Z" fill="#ffffff" opacity="0.85"/>\n'
    # sandcastle, right
    o += '  <ellipse cx="1440" cy="935" rx="130" ry="16" fill="#a67f22" opacity="0.2"/>\n'
    o += '  <rect x="1340" y="840" width="200" height="95" rx="14" fill="#f2c66b" stroke="#b88a2e" stroke-width="6"/>\n'
    o += '  <rect x="1400" y="780" width="80" height="70" rx="10" fill="#f2c66b" stroke="#b88a2e" stroke-width="6"/>\n'
    o += '  <path d="M1440 780 L1440 730 L1480 745 L1440 758" fill="#3a8fd9" stroke="#265d8d" stroke-width="4" stroke-linejoin="round"/>\n'
    o += '  <path d="M1425 935 L1425 895 Q1440 878 1455 895 L1455 935 Z" fill="#b88a2e" opacity="0.6"/>\n'
    # a few shells and a starfish in the sand
    for (x, y, c) in [(560, 930, '#ff9db8'), (980, 955, '#ffffff'), (1180, 915, '#ffc1a1')]:
        o += f'  <path d="M{x-18} {y} Q{x} {y-30} {x+18} {y} Z" fill="{c}" stroke="#b27a5a" stroke-width="3" stroke-linejoin="round"/>\n'
    o += star(760, 950, 22, '#ff9f43').replace('#d9b64a', '#b8641d')
    o += calm_veil()
    write_svg('bg_beach', o)


# --- a garden at dusk: warm sky, a low orange sun, lanterns and flowers
def dusk_garden():
    rnd = random.Random(2)
    o = svg_open('#7f8fd8', '#f4b8a8', '#ffd9a0', 0.34, '#fff4e6')
    o += ground_grad('ground', '#7cc46a', '#4f9f46') + glow_grad(1160, 600, 90, '#ffb36b', 0.7) + '  </defs>\n'
    o += sky_rect() + sun_disc(1160, 600, 90, '#ffb347', '#e07b2a')
    for (x, y) in [(240, 90), (520, 160), (820, 70), (1420, 110), (1280, 220)]:
        o += star(x, y, 9, '#fff6c8')
    o += back_hills([(620, 28, 1.1, 1300, '#a8b8e0'), (690, 26, 2.0, 1000, '#8fc98a')])
    o += tree(130, 790, 1.1, '#4f9f46', '#2e6b32') + bush(1470, 800, 1.1, '#5cae49', '#2e6b32')
    o += front_hill('url(#ground)', 'stroke="#b8e6a0" stroke-width="6" opacity="0.6"')
    # a string of lanterns across the top corners
    for (x0, x1) in [(-20, 420), (1180, 1620)]:
        o += f'  <path d="M{x0} 40 Q{(x0+x1)/2} 140 {x1} 40" fill="none" stroke="#6b4526" stroke-width="4"/>\n'
        for i in range(1, 5):
            t = i / 5
            x = x0 + (x1 - x0) * t
            y = (1-t)**2*40 + 2*(1-t)*t*140 + t*t*40
            col = ['#ffc93c', '#ff7fb0', '#9b6dd6', '#ff9f43'][i % 4]
            o += f'  <ellipse cx="{f(x)}" cy="{f(y+22)}" rx="20" ry="24" fill="{col}" stroke="{darken(col)}" stroke-width="4"/>\n'
            o += f'  <ellipse cx="{f(x-6)}" cy="{f(y+14)}" rx="6" ry="8" fill="#ffffff" opacity="0.5"/>\n'
    o += calm_veil()
    o += meadow_strip(rnd, 2)
    write_svg('bg_dusk_garden', o)


def darken(hexcol, k=0.65):
    r, g, b = (int(hexcol[i:i+2], 16) for i in (1, 3, 5))
    return '#%02x%02x%02x' % (int(r*k), int(g*k), int(b*k))


def snowman(x, y, s):
    o = f'  <ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(70*s)}" ry="{f(12*s)}" fill="#7f9fc0" opacity="0.25"/>\n'
    for (dy, r) in [(-50, 55), (-135, 40), (-200, 30)]:
        o += f'  <circle cx="{f(x)}" cy="{f(y+dy*s)}" r="{f(r*s)}" fill="#ffffff" stroke="#a9c4de" stroke-width="{f(6*s)}"/>\n'
    o += f'  <circle cx="{f(x-10*s)}" cy="{f(y-206*s)}" r="{f(4.5*s)}" fill="#2f3e4e"/><circle cx="{f(x+10*s)}" cy="{f(y-206*s)}" r="{f(4.5*s)}" fill="#2f3e4e"/>\n'
    o += f'  <path d="M{f(x)} {f(y-196*s)} L{f(x+30*s)} {f(y-190*s)} L{f(x)} {f(y-186*s)} Z" fill="#ff9f43" stroke="#b8641d" stroke-width="{f(2.5*s)}" stroke-linejoin="round"/>\n'
    o += f'  <path d="M{f(x-32*s)} {f(y-168*s)} Q{f(x)} {f(y-152*s)} {f(x+32*s)} {f(y-168*s)}" fill="none" stroke="#ff5a4e" stroke-width="{f(12*s)}" stroke-linecap="round"/>\n'
    o += f'  <path d="M{f(x-22*s)} {f(y-226*s)} L{f(x+22*s)} {f(y-226*s)} L{f(x+14*s)} {f(y-262*s)} L{f(x-14*s)} {f(y-262*s)} Z" fill="#3a8fd9" stroke="#265d8d" stroke-width="{f(4*s)}" stroke-linejoin="round"/>\n'
    return o


def pine(x, y, s, col='#3f9f6a', dark_col='#2a6b48', snow=True):
    o = f'  <ellipse cx="{f(x)}" cy="{f(y+4*s)}" rx="{f(55*s)}" ry="{f(10*s)}" fill="#7f9fc0" opacity="0.25"/>\n'
    o += f'  <rect x="{f(x-9*s)}" y="{f(y-40*s)}" width="{f(18*s)}" height="{f(44*s)}" fill="#a0673a" stroke="#6b4526" stroke-width="{f(4*s)}"/>\n'
    for (top, half, base) in [(-230, 45, -150), (-180, 62, -95), (-130, 80, -40)]:
        o += f'  <path d="M{f(x)} {f(y+top*s)} L{f(x+half*s)} {f(y+base*s)} L{f(x-half*s)} {f(y+base*s)} Z" fill="{col}" stroke="{dark_col}" stroke-width="{f(6*s)}" stroke-linejoin="round"/>\n'
        if snow:
            o += f'  <path d="M{f(x)} {f(y+top*s)} L{f(x+half*0.45*s)} {f(y+(top+(base-top)*0.45)*s)} Q{f(x)} {f(y+(top+(base-top)*0.55)*s)} {f(x-half*0.45*s)} {f(y+(top+(base-top)*0.45)*s)} Z" fill="#ffffff"/>\n'
    return o


# --- a snowy hill: pale winter sky, white hills, pines and a snowman at the sides
def snowy_hill():
    rnd = random.Random(3)
    o = svg_open('#8fc4f0', '#d6ebfb', '#eef6ff', 0.3)
    o += ground_grad('snow', '#ffffff', '#e2eefa') + glow_grad(820, 110, 60, '#fff2b0') + '  </defs>\n'
    o += sky_rect() + sun_disc(820, 110, 60, '#ffe07a', '#f0b429')
    for c in [(300, 170, 0.9), (1320, 140, 1.1)]: o += cloud(*c)
    o += back_hills([(590, 40, 0.4, 1200, '#dce9f7'), (680, 30, 2.4, 1000, '#eaf2fb')], ' stroke="#c4d7ec" stroke-width="4"')
    o += pine(150, 800, 1.2) + pine(290, 820, 0.8) + pine(1480, 800, 1.1)
    o += front_hill('url(#snow)', 'stroke="#c4d7ec" stroke-width="6"')
    o += snowman(1330, 930, 0.8)
    o += calm_veil()
    for _ in range(60):
        x, y = rnd.uniform(0, 1600), rnd.uniform(0, 1000)
        if 380 < x < 1220 and 220 < y < 800:
            continue
        o += f'  <circle cx="{f(x)}" cy="{f(y)}" r="{f(rnd.uniform(4, 9))}" fill="#ffffff" stroke="#c4d7ec" stroke-width="1.5" opacity="0.9"/>\n'
    write_svg('bg_snowy_hill', o)


# --- a night sky with a moon: deep blue above, a lighter glow where the game is played
def night_sky():
    rnd = random.Random(4)
    o = svg_open('#233a78', '#4a63a8', '#7f8fd0', 0.2, '#cfe0ff')
    o += ground_grad('ground', '#3f8f5a', '#2e6b45') + glow_grad(1330, 170, 70, '#fff6c8', 0.5) + '  </defs>\n'
    o += sky_rect()
    o += '  <circle cx="1330" cy="170" r="182" fill="url(#glow)"/>\n'
    o += '  <circle cx="1330" cy="170" r="70" fill="#fff3b0" stroke="#d9b64a" stroke-width="6"/>\n'
    for (dx, dy, r) in [(-22, -10, 14), (18, 22, 10), (26, -24, 7)]:
        o += f'  <circle cx="{1330+dx}" cy="{170+dy}" r="{r}" fill="#efdf95"/>\n'
    for _ in range(34):
        x, y = rnd.uniform(20, 1580), rnd.uniform(20, 560)
        if math.hypot(x - 1330, y - 170) < 130:
            continue
        if rnd.random() < 0.3:
            o += star(x, y, rnd.uniform(9, 15))
        else:
            o += f'  <circle cx="{f(x)}" cy="{f(y)}" r="{f(rnd.uniform(2.5, 4.5))}" fill="#fff6d8" opacity="0.9"/>\n'
    o += back_hills([(620, 30, 0.9, 1300, '#3e5a8c'), (700, 26, 2.1, 1000, '#35744f')])
    o += tree(140, 790, 1.1, '#2f7a46', '#1f5432') + tree(1480, 780, 1.0, '#2f7a46', '#1f5432')
    o += front_hill('url(#ground)', 'stroke="#6fb07a" stroke-width="6" opacity="0.6"')
    # fireflies near the ground
    for (x, y) in [(330, 760), (420, 820), (1240, 780), (1330, 840), (260, 880), (1400, 900)]:
        o += f'  <circle cx="{x}" cy="{y}" r="14" fill="#fff3a0" opacity="0.25"/><circle cx="{x}" cy="{y}" r="5" fill="#fff3a0"/>\n'
    o += calm_veil()
    write_svg('bg_night_sky', o)


def fruit_tree(x, y, s, fruit='#ff5a4e'):
    o = tree(x, y, s, '#5cbf4f', '#2e7d32')
    for (dx, dy) in [(-30, -150), (25, -165), (-55, -105), (45, -110), (5, -100), (-10, -190)]:
        o += f'  <circle cx="{f(x+dx*s)}" cy="{f(y+dy*s)}" r="{f(11*s)}" fill="{fruit}" stroke="{darken(fruit)}" stroke-width="{f(3*s)}"/>\n'
    return o


# --- an orchard: fruit trees in rows, a basket of apples
def orchard():
    rnd = random.Random(5)
    o = svg_open('#8fd3ff', '#d6f0ff', '#fff3d6', 0.38)
    o += ground_grad('ground', '#9ede74', '#6cc24a') + glow_grad(470, 150, 62, '#ffd95c') + '  </defs>\n'
    o += sky_rect() + sun_disc(470, 150, 62, '#ffd95c', '#f0b429')
    for c in [(820, 100, 1.0), (1260, 140, 0.9)]: o += cloud(*c)
    o += back_hills([(600, 26, 0.3, 1300, '#c4ebb0'), (690, 30, 2.2, 1100, '#a8e08c')])
    # a far row of small trees along the hill, then big ones at the sides
    for x in (470, 610, 990, 1130):
        o += fruit_tree(x, 700, 0.45, '#ff9f43')
    o += fruit_tree(130, 800, 1.15) + fruit_tree(1470, 790, 1.1, '#ffc93c')
    o += front_hill('url(#ground)', 'stroke="#a9e58a" stroke-width="6" opacity="0.7"')
    o += calm_veil()
    # a basket of apples in the corner
    o += '  <ellipse cx="1330" cy="950" rx="90" ry="12" fill="#6b4526" opacity="0.2"/>\n'
    for (dx, c) in [(-40, '#ff5a4e'), (0, '#ffc93c'), (40, '#ff5a4e'), (-20, '#7ccf5a'), (20, '#ff5a4e')]:
        dy = -10 if abs(dx) == 20 else 0
        o += f'  <circle cx="{1330+dx}" cy="{885+dy}" r="24" fill="{c}" stroke="{darken(c)}" stroke-width="4"/>\n'
    o += '  <path d="M1250 890 L1410 890 L1390 948 Q1330 958 1270 948 Z" fill="#c98a4a" stroke="#7a5028" stroke-width="6" stroke-linejoin="round"/>\n'
    o += '  <path d="M1262 912 L1400 912 M1268 932 L1394 932" stroke="#7a5028" stroke-width="4"/>\n'
    o += meadow_strip(rnd, 5, avoid=[(1330, 915, 90, 50)])
    write_svg('bg_orchard', o)


# --- a pond: a wide pond in the middle distance, reeds, lily pads and a duck
def pond_scene():
    rnd = random.Random(6)
    o = svg_open('#8fd3ff', '#cfeeff', '#e4f6ff', 0.36)
    o += ground_grad('ground', '#8fda6c', '#6cc24a') + glow_grad(1420, 140, 64, '#ffd95c') + '  </defs>\n'
    o += sky_rect() + sun_disc(1420, 140, 64, '#ffd95c', '#f0b429')
    for c in [(280, 120, 1.0), (860, 90, 0.9)]: o += cloud(*c)
    o += back_hills([(590, 30, 1.2, 1500, '#c9ecb6'), (670, 24, 0.2, 900, '#ace290')])
    o += f'  <path d="{hill_path(790, 18, 1.3, 1500)}" fill="url(#ground)"/>\n'
    o += pond(800, 870, 560, 90)
    # a duck on the water, off centre
    dx, dy = 1150, 860
    o += f'  <ellipse cx="{dx}" cy="{dy+22}" rx="50" ry="8" fill="#3a8fd9" opacity="0.4"/>\n'
    o += f'  <path d="M{dx-50} {dy} Q{dx-50} {dy+26} {dx} {dy+24} Q{dx+48} {dy+22} {dx+44} {dy-6} Q{dx+10} {dy+4} {dx-50} {dy} Z" fill="#ffd95c" stroke="#a67f22" stroke-width="5" stroke-linejoin="round"/>\n'
    o += f'  <circle cx="{dx+34}" cy="{dy-24}" r="20" fill="#ffd95c" stroke="#a67f22" stroke-width="5"/>\n'
    o += f'  <path d="M{dx+50} {dy-24} L{dx+70} {dy-18} L{dx+50} {dy-12} Z" fill="#ff9f43" stroke="#b8641d" stroke-width="3" stroke-linejoin="round"/>\n'
    o += f'  <circle cx="{dx+38}" cy="{dy-30}" r="4" fill="#2f3e4e"/>\n'
    o += tree(120, 800, 1.1) + bush(1480, 820, 1.0)
    o += calm_veil()
    o += meadow_strip(rnd, 6, avoid=[(800, 870, 560, 90)],
                      flowers=[(90, 900), (180, 950), (1420, 930), (1520, 960), (300, 975), (1300, 978)])
    write_svg('bg_pond', o)


# --- a playroom: a wall with a window and shelves, a wooden floor, toys at the sides
def playroom():
    o = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1600 1000">\n  <defs>\n'
    o += '    <linearGradient id="wall" x1="0" y1="0" x2="0" y2="760" gradientUnits="userSpaceOnUse">\n      <stop offset="0%" stop-color="#ffe3c2"/>\n      <stop offset="100%" stop-color="#fff3e2"/>\n    </linearGradient>\n'
    o += ground_grad('floor', '#e0a868', '#c98a4a', 760)
    o += '    <radialGradient id="calm" cx="800" cy="500" r="640" gradientUnits="userSpaceOnUse" gradientTransform="translate(0 150) scale(1 0.7)">\n      <stop offset="0%" stop-color="#ffffff" stop-opacity="0.3"/>\n      <stop offset="100%" stop-color="#ffffff" stop-opacity="0"/>\n    </radialGradient>\n  </defs>\n'
    o += '  <rect x="0" y="0" width="1600" height="1000" fill="url(#wall)"/>\n'
    # wallpaper dots
    for yy in range(40, 740, 90):
        for xx in range(30 + (yy // 90 % 2) * 60, 1600, 120):
            o += f'  <circle cx="{xx}" cy="{yy}" r="7" fill="#ffd2a6"/>\n'
    # window, upper left: a bit of sky and sun
    o += '  <rect x="120" y="120" width="260" height="230" rx="30" fill="#bfe6ff" stroke="#c98a4a" stroke-width="14"/>\n'
    o += '  <circle cx="310" cy="180" r="34" fill="#ffd95c" stroke="#f0b429" stroke-width="5"/>\n'
    o += cloud(210, 270, 0.5)
    o += '  <path d="M250 126 L250 344 M126 235 L374 235" stroke="#c98a4a" stroke-width="10"/>\n'
    # shelf, upper right, with blocks
    o += '  <rect x="1200" y="300" width="300" height="22" rx="10" fill="#c98a4a" stroke="#7a5028" stroke-width="5"/>\n'
    for (x, c, h) in [(1225, '#ff5a4e', 60), (1295, '#3a8fd9', 80), (1375, '#ffc93c', 55), (1440, '#9b6dd6', 70)]:
        o += f'  <rect x="{x}" y="{300-h}" width="52" height="{h}" rx="12" fill="{c}" stroke="{darken(c)}" stroke-width="5"/>\n'
    # bunting across the top
    o += '  <path d="M-20 30 Q800 130 1620 30" fill="none" stroke="#a0673a" stroke-width="4"/>\n'
    for i in range(1, 16):
        t = i / 16
        x = -20 + 1640 * t
        y = (1-t)**2*30 + 2*(1-t)*t*130 + t*t*30
        c = ['#ff5a4e', '#ffc93c', '#3a8fd9', '#7ccf5a', '#9b6dd6'][i % 5]
        o += f'  <path d="M{f(x-24)} {f(y)} L{f(x+24)} {f(y)} L{f(x)} {f(y+44)} Z" fill="{c}" stroke="{darken(c)}" stroke-width="3" stroke-linejoin="round"/>\n'
    # skirting board and the floor with planks
    o += '  <rect x="-20" y="740" width="1640" height="30" fill="#ffffff" stroke="#e0c6a8" stroke-width="4"/>\n'
    o += '  <rect x="-20" y="770" width="1640" height="250" fill="url(#floor)"/>\n'
    for y in (830, 900, 970):
        o += f'  <path d="M-20 {y} L1620 {y}" stroke="#b07838" stroke-width="4" opacity="0.6"/>\n'
    o += calm_veil()
    # a rug in the middle and toys at the sides
    o += '  <ellipse cx="800" cy="900" rx="520" ry="70" fill="#9b6dd6" opacity="0.35"/>\n'
    o += '  <ellipse cx="800" cy="900" rx="470" ry="55" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.6"/>\n'
    # ball, left
    o += '  <ellipse cx="180" cy="935" rx="70" ry="12" fill="#7a5028" opacity="0.25"/>\n'
    o += '  <circle cx="180" cy="870" r="64" fill="#ff5a4e" stroke="#a63a33" stroke-width="6"/>\n'
    o += '  <path d="M120 850 Q180 880 240 850 M126 898 Q180 920 234 898" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>\n'
    o += '  <ellipse cx="156" cy="830" rx="20" ry="11" transform="rotate(-35 156 830)" fill="#ffffff" opacity="0.4"/>\n'
    # teddy, right
    tx, ty = 1440, 930
    o += f'  <ellipse cx="{tx}" cy="{ty+6}" rx="90" ry="14" fill="#7a5028" opacity="0.25"/>\n'
    o += f'  <ellipse cx="{tx}" cy="{ty-55}" rx="62" ry="66" fill="#c98a4a" stroke="#7a5028" stroke-width="6"/>\n'
    o += f'  <ellipse cx="{tx}" cy="{ty-45}" rx="34" ry="38" fill="#ecc08a"/>\n'
    for ex in (-40, 40):
        o += f'  <circle cx="{tx+ex}" cy="{ty-190}" r="22" fill="#c98a4a" stroke="#7a5028" stroke-width="6"/>\n'
    o += f'  <circle cx="{tx}" cy="{ty-150}" r="52" fill="#c98a4a" stroke="#7a5028" stroke-width="6"/>\n'
    o += f'  <ellipse cx="{tx}" cy="{ty-135}" rx="22" ry="16" fill="#ecc08a"/>\n'
    o += f'  <circle cx="{tx-18}" cy="{ty-162}" r="6" fill="#2f3e4e"/><circle cx="{tx+18}" cy="{ty-162}" r="6" fill="#2f3e4e"/>\n'
    o += f'  <ellipse cx="{tx}" cy="{ty-140}" rx="8" ry="6" fill="#2f3e4e"/>\n'
    write_svg('bg_playroom', o)


beach()
dusk_garden()
snowy_hill()
night_sky()
orchard()
pond_scene()
playroom()
