#!/usr/bin/env python3
import math, random, os
# Writes the illustrated minigame backgrounds; all scenes share one set of hills, trees,
# flowers and one light, and differ by time of day and a few props at the sides.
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

def scene(name, sky_top, sky_bot, horizon_glow, hills, sun, clouds, extras, seed, calm=0.38):
    rnd = random.Random(seed)
    o = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1600 1000">\n  <defs>\n'
    o += f'    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="760" gradientUnits="userSpaceOnUse">\n      <stop offset="0%" stop-color="{sky_top}"/>\n      <stop offset="75%" stop-color="{sky_bot}"/>\n      <stop offset="100%" stop-color="{horizon_glow}"/>\n    </linearGradient>\n'
    o += '    <linearGradient id="ground" x1="0" y1="700" x2="0" y2="1000" gradientUnits="userSpaceOnUse">\n      <stop offset="0%" stop-color="#8fda6c"/>\n      <stop offset="100%" stop-color="#6cc24a"/>\n    </linearGradient>\n'
    o += f'    <radialGradient id="calm" cx="800" cy="500" r="640" gradientUnits="userSpaceOnUse" gradientTransform="translate(0 150) scale(1 0.7)">\n      <stop offset="0%" stop-color="#ffffff" stop-opacity="{calm}"/>\n      <stop offset="60%" stop-color="#ffffff" stop-opacity="{calm*0.6:.2f}"/>\n      <stop offset="100%" stop-color="#ffffff" stop-opacity="0"/>\n    </radialGradient>\n'
    o += f'    <radialGradient id="sunglow" cx="{sun[0]}" cy="{sun[1]}" r="{sun[2]*2.6}" gradientUnits="userSpaceOnUse">\n      <stop offset="0%" stop-color="{sun[3]}" stop-opacity="0.55"/>\n      <stop offset="100%" stop-color="{sun[3]}" stop-opacity="0"/>\n    </radialGradient>\n'
    o += '  </defs>\n'
    o += '  <rect x="0" y="0" width="1600" height="1000" fill="url(#sky)"/>\n'
    sx, sy, sr, sc, sd = sun
    o += f'  <circle cx="{sx}" cy="{sy}" r="{sr*2.6}" fill="url(#sunglow)"/>\n'
    o += f'  <circle cx="{sx}" cy="{sy}" r="{sr}" fill="{sc}" stroke="{sd}" stroke-width="6"/>\n'
    o += f'  <ellipse cx="{sx-sr*0.3}" cy="{sy-sr*0.35}" rx="{sr*0.35}" ry="{sr*0.2}" transform="rotate(-35 {sx-sr*0.3} {sy-sr*0.35})" fill="#ffffff" opacity="0.4"/>\n'
    for c in clouds: o += cloud(*c)
    # hills far to near
    for (y0, amp, ph, wl, col) in hills:
        o += f'  <path d="{hill_path(y0, amp, ph, wl)}" fill="{col}"/>\n'
    o += extras.get('back', '')
    o += f'  <path d="{hill_path(800, 22, 1.3, 1500)}" fill="url(#ground)"/>\n'
    o += f'  <path d="{hill_path(800, 22, 1.3, 1500, bottom=None)}" fill="none" stroke="#a9e58a" stroke-width="6" opacity="0.7"/>\n'
    o += extras.get('mid', '')
    # the play area is kept quiet: a wide soft veil of light over the middle
    o += '  <rect x="0" y="0" width="1600" height="1000" fill="url(#calm)"/>\n'
    # tufts and flowers in the bottom strip and the side bands only
    avoid = extras.get('avoid', [])
    def free(x, y):
        return all(((x-ax)/(arx+40))**2 + ((y-ay)/(ary+40))**2 > 1 for ax, ay, arx, ary in avoid)
    for _ in range(26):
        x = rnd.uniform(40, 1560)
        y = rnd.uniform(870, 990) if 260 < x < 1340 else rnd.uniform(820, 990)
        if free(x, y):
            o += tuft(x, y, rnd.uniform(0.8, 1.3), rnd.choice(['#4caf50', '#5cbf4f', '#3f9f45']))
    spots = extras.get('flowers', [(150,860),(215,905),(95,930),(1390,870),(1460,915),(1530,880),(420,930),(700,955),(980,935),(1230,950)])
    for i,(x,y) in enumerate(spots):
        if not free(x, y):
            continue
        o += flower(x, y, rnd.uniform(0.9, 1.2), i + seed)
    o += extras.get('front', '')
    o += '</svg>\n'
    open(os.path.join(OUT, name + '.svg'), 'w').write(o)

DAY = ('#8fd3ff', '#cfeeff', '#e4f6ff')
HILLS_A = [(600, 26, 0.3, 1300, '#c4ebb0'), (690, 30, 2.2, 1100, '#a8e08c')]
HILLS_B = [(580, 34, 1.2, 1500, '#c9ecb6'), (680, 26, 0.2, 900, '#ace290')]
SUN_DAY = (180, 150, 70, '#ffd95c', '#f0b429')

scene('bg_schulte_table', *DAY, HILLS_A, SUN_DAY,
      [(420, 120, 1.0), (1180, 95, 1.2), (1480, 240, 0.8)],
      {'back': tree(140, 780, 1.2) + tree(1480, 770, 1.0)}, 1)

scene('bg_memory', '#92d0ff', '#d6f0ff', '#eaf7ff', HILLS_B, (1430, 140, 64, '#ffd95c', '#f0b429'),
      [(230, 110, 0.9), (780, 80, 1.1), (1200, 210, 0.7)],
      {'back': tree(110, 760, 1.0, '#4caf50') + tree(230, 800, 0.75) + tree(1390, 790, 0.8, '#4caf50') + tree(1510, 770, 1.1)}, 2)

scene('bg_reaction', '#7fcaff', '#c6ebff', '#e0f4ff', HILLS_A, (820, 90, 60, '#ffe07a', '#f0b429'),
      [(260, 180, 0.9), (1340, 130, 1.1)],
      {'mid': fence(-20, 290, 850) + fence(1310, 1620, 850) + bush(1460, 790, 1.0)}, 3)

scene('bg_correction', '#9fd6ff', '#dff1ff', '#fff0d6', HILLS_B, (1400, 170, 72, '#ffc93c', '#f0a020'),
      [(300, 120, 1.1), (900, 90, 0.8)],
      {'back': bush(160, 800, 1.2, '#5cbf4f') + bush(1470, 810, 1.0) + tree(1330, 760, 0.7)}, 4)

scene('bg_recall_subset', *DAY, HILLS_A, SUN_DAY,
      [(560, 110, 1.0), (1260, 150, 0.9)],
      {'mid': pond(1290, 918, 175, 58) + tree(130, 790, 1.1),
       'avoid': [(1290, 918, 175, 58)],
       'flowers': [(120,880),(200,930),(80,960),(420,935),(700,955),(980,935),(1500,880),(1540,950)]}, 5)

scene('bg_drag_into_buckets', '#8fd3ff', '#d2efff', '#eef9ff', HILLS_B, (200, 130, 66, '#ffd95c', '#f0b429'),
      [(640, 100, 1.0), (1300, 120, 1.0)],
      {'back': tree(1470, 780, 1.15, '#4caf50'), 'mid': fence(-20, 260, 860) + bush(1330, 830, 0.8)}, 6)

scene('bg_recall_buckets', '#9cc3f2', '#dcebff', '#ffe6dc', HILLS_A, (1420, 200, 66, '#ffcf70', '#f09a3c'),
      [(300, 130, 1.0), (900, 100, 0.9)],
      {'back': tree(150, 780, 1.05) + tree(260, 810, 0.7, '#4caf50'), 'mid': pond(330, 922, 150, 50), 'avoid': [(330, 922, 150, 50)],
       'flowers': [(110,880),(170,940),(60,960),(620,940),(880,955),(1120,935),(1390,870),(1460,915),(1530,880)]}, 7)
