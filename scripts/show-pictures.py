#!/usr/bin/env python3
"""Writes the 36 show pictures (100 x 100 SVG, a round picture on a transparent square) into the
folder given: picture 0 is the neutral default, a white letter on a dark grey disc; pictures 1 to
35 are small landscapes, each with its own sky, light and ground. The same pictures every run."""
import math
import random
import sys

out = sys.argv[1]
N = 100
C = N / 2

def svg(body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{N}" height="{N}" viewBox="0 0 {N} {N}">'
            f'<defs><clipPath id="disc"><circle cx="{C}" cy="{C}" r="{C}"/></clipPath>{defs}</defs>'
            f'<g clip-path="url(#disc)">{body}</g></svg>\n')

def hsl(h, s, l):
    h %= 360
    c = (1 - abs(2 * l - 1)) * s
    x = c * (1 - abs((h / 60) % 2 - 1))
    m = l - c / 2
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(h // 60) % 6]
    return "#%02x%02x%02x" % tuple(int(round((v + m) * 255)) for v in (r, g, b))

def ridge(rng, base, rough, points=9):
    xs = [i * N / (points - 1) for i in range(points)]
    ys = [base + rng.uniform(-rough, rough) for _ in xs]
    d = f"M0 {N} L0 {ys[0]:.1f} "
    for i in range(1, points):
        mx = (xs[i - 1] + xs[i]) / 2
        d += f"Q{xs[i - 1]:.1f} {ys[i - 1]:.1f} {mx:.1f} {(ys[i - 1] + ys[i]) / 2:.1f} "
    d += f"L{N} {ys[-1]:.1f} L{N} {N} Z"
    return d

def landscape(i):
    rng = random.Random(1000 + i)
    hue = rng.uniform(0, 360)
    night = i % 5 == 0
    sky_top = hsl(hue, 0.55, 0.18 if night else 0.55)
    sky_low = hsl(hue + 30, 0.6, 0.3 if night else 0.78)
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{sky_top}"/><stop offset="1" stop-color="{sky_low}"/></linearGradient>')
    body = f'<rect width="{N}" height="{N}" fill="url(#sky)"/>'
    sx, sy, sr = rng.uniform(20, 80), rng.uniform(18, 45), rng.uniform(7, 14)
    body += f'<circle cx="{sx:.1f}" cy="{sy:.1f}" r="{sr:.1f}" fill="{"#f2f0e6" if night else hsl(hue + 60, 0.9, 0.7)}"/>'
    if night:
        for _ in range(18):
            body += f'<circle cx="{rng.uniform(0, N):.1f}" cy="{rng.uniform(0, 55):.1f}" r="{rng.uniform(0.4, 1.1):.1f}" fill="#ffffff"/>'
    kind = i % 4
    layers = 3 if kind != 2 else 2
    for k in range(layers):
        base = 50 + k * 14 + rng.uniform(-4, 4)
        col = hsl(hue + 150 + k * 12, 0.45, (0.42 - k * 0.1) * (0.6 if night else 1.0))
        if kind == 1 and k == 0:
            # mountains: sharp peaks
            d = f"M0 {N} L0 {base + 10:.1f} "
            for p in range(5):
                d += f"L{p * 25 + 12.5:.1f} {base - rng.uniform(10, 28):.1f} L{(p + 1) * 25:.1f} {base + rng.uniform(0, 8):.1f} "
            d += f"L{N} {N} Z"
        else:
            d = ridge(rng, base, 6 if kind != 3 else 2)
        body += f'<path d="{d}" fill="{col}"/>'
    if kind == 2:
        # water with light on it
        wl = 72
        body += f'<rect x="0" y="{wl}" width="{N}" height="{N - wl}" fill="{hsl(hue + 190, 0.5, 0.3 if night else 0.45)}"/>'
        for r in range(6):
            y = wl + 4 + r * 4
            body += f'<rect x="{sx - 12 + r * 2:.1f}" y="{y}" width="{24 - r * 4:.1f}" height="1.2" fill="#ffffff" fill-opacity="0.6"/>'
    if kind == 3:
        # a row of trees
        for t in range(rng.randint(4, 8)):
            tx = rng.uniform(5, 95)
            th = rng.uniform(12, 24)
            body += f'<path d="M{tx:.1f} {78 - th:.1f} L{tx + 5:.1f} 80 L{tx - 5:.1f} 80 Z" fill="{hsl(hue + 140, 0.5, 0.18)}"/>'
    return svg(body, defs)

def default_mark():
    body = f'<rect width="{N}" height="{N}" fill="#3a3a3a"/>'
    body += ('<path d="M64 30 Q58 22 48 22 Q34 22 34 34 Q34 44 50 48 Q66 52 66 64 Q66 78 50 78 Q38 78 32 69" '
             'fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>')
    return svg(body)

for i in range(36):
    with open(f"{out}/show-{i:02d}.svg", "w") as f:
        f.write(default_mark() if i == 0 else landscape(i))
