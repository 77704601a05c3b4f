#!/usr/bin/env python3
"""The pastel plaid tile: a tartan turned by 45 degrees, 72 x 72 pixels, writes a PPM.

plaid.py OUT [SCALE]: with SCALE (a whole number), the same tile at SCALE x 72 pixels a side,
for screens of that many device pixels per layout pixel.

The stripes run along x + y and x - y, and each sett is exactly 72 long, so the tile wraps
onto itself in both directions: copies placed side by side meet without a seam.
"""
import sys

SIZE = 72
SAMPLES = 4  # per axis, for smooth stripe edges

# (width along the diagonal, colour); the widths add up to SIZE.
SETT = [
    (14, (246, 200, 214)),  # rose
    (2, (255, 255, 255)),
    (3, (206, 170, 214)),  # lilac line
    (2, (255, 255, 255)),
    (14, (246, 200, 214)),
    (10, (190, 216, 240)),  # sky blue
    (2, (150, 180, 226)),  # deeper blue line
    (10, (190, 216, 240)),
    (6, (250, 240, 200)),  # cream
    (3, (206, 228, 192)),  # sage line
    (6, (250, 240, 200)),
]
assert sum(w for w, _ in SETT) == SIZE


def stripe(position):
    position %= SIZE
    for width, colour in SETT:
        if position < width:
            return colour
        position -= width
    return SETT[-1][1]


def pixel(x, y):
    total = [0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            fx, fy = x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES
            warp, weft = stripe(fx + fy), stripe(fx - fy)
            # A 2/2 twill: warp shows a little more on every other diagonal pair of threads.
            share = 0.58 if int(fx - fy + 1000) % 4 < 2 else 0.42
            for c in range(3):
                total[c] += warp[c] * share + weft[c] * (1 - share)
    return bytes(min(255, round(v / SAMPLES**2)) for v in total)


def shrunk_pixel(x, y, scale):
    """The pixel of a tile `scale` times larger: the same samples, each `scale` times closer."""
    total = [0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            fx = (x + (sx + 0.5) / SAMPLES) / scale
            fy = (y + (sy + 0.5) / SAMPLES) / scale
            warp, weft = stripe(fx + fy), stripe(fx - fy)
            share = 0.58 if int(fx - fy + 1000) % 4 < 2 else 0.42
            for c in range(3):
                total[c] += warp[c] * share + weft[c] * (1 - share)
    return bytes(min(255, round(v / SAMPLES**2)) for v in total)


def main(path, scale=1):
    side = SIZE * scale
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (side, side))
        for y in range(side):
            for x in range(side):
                f.write(pixel(x, y) if scale == 1 else shrunk_pixel(x, y, scale))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1)
