#!/usr/bin/env python3
"""Writes an SVG contact sheet of the assets: each picture at full size and at the size the
screens draw it, the repeating patterns laid out as on their screens, and the icons enlarged.

  contact_sheet.py ASSET_DIR OUT.svg      (render OUT.svg with rsvg-convert)
"""
import base64
import os
import sys

import pngtool

# name, full size, drawn size
PICTURES = [
    ("geese.jpg", (596, 563), (177, 167)),
    ("feather.jpg", (696, 478), (193, 132)),
    ("scales.jpg", (486, 640), (85, 113)),
    ("bookworm.jpg", (120, 100), (73, 60)),
    ("plaid.jpg", (72, 72), (89, 89)),
    ("owl.jpg", (100, 100), (57, 57)),
    ("dove.jpg", (100, 100), (57, 57)),
    ("owl_glasses.jpg", (100, 100), (65, 65)),
    ("wallpaper.jpg", (180, 350), (115, 225)),
    ("welcome.jpg", (310, 110), (185, 65)),
    ("quill_inkwell.jpg", (112, 105), (69, 65)),
    ("flowers.jpg", (80, 73), (73, 66)),
]
ICONS = ["book.png", "globe.png"]
GAP = 16


def data_uri(path):
    kind = "image/png" if path.endswith(".png") else "image/jpeg"
    with open(path, "rb") as f:
        return f"data:{kind};base64," + base64.b64encode(f.read()).decode()


def image(uri, x, y, w, h, extra=""):
    return (f'<image href="{uri}" x="{x}" y="{y}" width="{w}" height="{h}" '
            f'preserveAspectRatio="none" {extra}/>')


def pixels(path, x, y, scale):
    """The icon enlarged with every pixel a square, as rsvg-convert would smooth an image."""
    _, _, rows = pngtool.read_png(path)
    squares = []
    for j, row in enumerate(rows):
        for i, (r, g, b, a) in enumerate(row):
            if a:
                squares.append(f'<rect x="{x + i * scale}" y="{y + j * scale}" width="{scale}" '
                               f'height="{scale}" fill="#{r:02x}{g:02x}{b:02x}" fill-opacity="{a / 255:.3f}"/>')
    return "\n".join(squares)


def main(asset_dir, out):
    parts, y, width = [], GAP, 0
    for name, (fw, fh), (dw, dh) in PICTURES:
        uri = data_uri(os.path.join(asset_dir, name))
        x = GAP
        parts.append(f'<text x="{x}" y="{y + 12}" font-family="Liberation Sans" font-size="13">'
                     f'{name}: {fw} x {fh}, drawn {dw} x {dh}</text>')
        y += 20
        parts.append(image(uri, x, y, fw, fh))
        x += fw + GAP
        # At the drawn size, on the white of a panel.
        parts.append(image(uri, x, y, dw, dh))
        x += dw + GAP
        if name == "plaid.jpg":  # two columns of five, each tile over the last row of the one above
            for column in (0, 1):
                for row in range(5):
                    parts.append(image(uri, x + column * 120, y + row * 88, dw, dh))
            fh = max(fh, 88 * 4 + dh)
            x += 120 + dw + GAP
        elif name == "wallpaper.jpg":  # two copies, the second over the last row of the first
            parts.append(image(uri, x, y, dw, dh))
            parts.append(image(uri, x, y + 224, dw, dh))
            fh = max(fh, 224 + dh)
            x += dw + GAP
        elif name == "flowers.jpg":  # the copy turned by 180 degrees
            parts.append(image(uri, x, y, dw, dh, f'transform="rotate(180 {x + dw / 2} {y + dh / 2})"'))
            x += dw + GAP
        width = max(width, x)
        y += max(fh, dh) + GAP
    x = GAP
    for name in ICONS:
        uri = data_uri(os.path.join(asset_dir, name))
        parts.append(f'<rect x="{x}" y="{y}" width="256" height="256" fill="#c0c0c0"/>')
        parts.append(pixels(os.path.join(asset_dir, name), x, y, 8))
        parts.append(f'<rect x="{x + 272}" y="{y}" width="32" height="32" fill="#c0c0c0"/>')
        parts.append(image(uri, x + 272, y, 32, 32))
        x += 320
    svg_uri = data_uri(os.path.join(asset_dir, "theme", "verb-quiz.svg")).replace("image/jpeg", "image/svg+xml")
    parts.append(image(svg_uri, x, y, 256, 256))
    y += 256 + GAP
    width = max(width, x + 256 + GAP)
    with open(out, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{y}">\n')
        f.write(f'<rect width="{width}" height="{y}" fill="#f0f0f0"/>\n')
        f.write("\n".join(parts))
        f.write("\n</svg>\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
