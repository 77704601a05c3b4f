#!/usr/bin/env python3
"""Small PNG helpers for regenerating the assets, with nothing but the standard library.

  pngtool.py ppm IN.png OUT.ppm          flatten over white, write a binary PPM for cjpeg
  pngtool.py icon IN.png OUT.png SOURCE.svg
                                         map every pixel to the palette listed in the
                                         source's "palette:" comment (at most 15 colours);
                                         pixels under half opacity become the transparent
                                         16th entry; write a palette PNG

The reader handles what rsvg-convert writes (8-bit RGBA, non-interlaced) and the palette PNGs
written here.
"""
import re
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows) with rows as lists of (r, g, b, a) tuples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header, palette, alphas = 8, b"", None, [], b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 3, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB, RGBA or palette non-interlaced PNGs are handled")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        unfilter(kind, line, previous, channels)
        previous = line
        pixels = [tuple(line[i : i + channels]) for i in range(0, stride, channels)]
        if colour == 2:
            pixels = [p + (255,) for p in pixels]
        elif colour == 3:
            pixels = [palette[i] + ((alphas[i],) if i < len(alphas) else (255,)) for (i,) in pixels]
        rows.append(pixels)
    return width, height, rows


def unfilter(kind, line, previous, bpp):
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        corner = previous[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + left) & 255
        elif kind == 2:
            line[i] = (line[i] + up) & 255
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            line[i] = (line[i] + predictor) & 255


def write_ppm(path, width, height, rows):
    """Composites the (straight, not premultiplied) RGBA over white."""
    out = bytearray()
    for row in rows:
        for r, g, b, a in row:
            for c in (r, g, b):
                out.append((c * a + 255 * (255 - a) + 127) // 255)
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(out)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def read_palette(svg_path):
    """The colours listed after "palette:" in the source, as #rrggbb words."""
    with open(svg_path) as f:
        text = f.read()
    match = re.search(r"palette:([#0-9a-fA-F\s]+)", text)
    if not match:
        sys.exit(f"{svg_path}: no palette: comment")
    palette = [tuple(int(word[i : i + 2], 16) for i in (1, 3, 5)) for word in match.group(1).split()]
    if not 1 <= len(palette) <= 15:
        sys.exit(f"{svg_path}: the palette needs 1 to 15 colours, not {len(palette)}")
    return palette


def write_icon(path, width, height, rows, palette):
    """A hand-picked palette keeps small accents (a red ribbon) that a computed one would merge
    away. Edge pixels keep their own colour rather than a blend with some background, so the icon
    has no light fringe on a dark task bar."""
    def nearest(colour):
        return 1 + min(range(len(palette)), key=lambda i: sum((colour[c] - palette[i][c]) ** 2 for c in range(3)))

    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw += bytes(0 if a < 128 else nearest((r, g, b)) for r, g, b, a in row)
    plte = bytes([0, 0, 0]) + b"".join(bytes(c) for c in palette)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", plte)
    png += chunk(b"tRNS", b"\x00")
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main(argv):
    if len(argv) < 4 or argv[1] not in ("ppm", "icon"):
        sys.exit(__doc__)
    width, height, rows = read_png(argv[2])
    if argv[1] == "ppm":
        write_ppm(argv[3], width, height, rows)
    else:
        if len(argv) < 5:
            sys.exit(__doc__)
        write_icon(argv[3], width, height, rows, read_palette(argv[4]))


if __name__ == "__main__":
    main(sys.argv)
