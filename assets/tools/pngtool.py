#!/usr/bin/env python3
"""Small PNG helpers for regenerating the assets, with nothing but the standard library.

  pngtool.py ppm IN.png OUT.ppm          flatten over white, write a binary PPM for cjpeg
  pngtool.py icon IN.png OUT.png [N]     quantise to at most N colours (default 16, one of
                                         them fully transparent), write a palette PNG

rsvg-convert writes 8-bit RGBA, non-interlaced PNGs; that is all the reader has to handle.
"""
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows) with rows as lists of (r, g, b, a) tuples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB/RGBA non-interlaced PNGs are handled")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        unfilter(kind, line, previous, channels)
        previous = line
        pixels = [tuple(line[i : i + channels]) for i in range(0, stride, channels)]
        if channels == 3:
            pixels = [p + (255,) for p in pixels]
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
    """Composites premultiplied-free RGBA over white."""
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


def median_cut(colours, count):
    """Splits the weighted colour list into `count` boxes along their widest channel."""
    boxes = [colours]
    while len(boxes) < count:
        splittable = [b for b in boxes if len(set(c for c, _ in b)) > 1]
        if not splittable:
            break
        box = max(splittable, key=lambda b: (spread(b), len(b)))
        boxes.remove(box)
        channel = max(range(3), key=lambda ch: channel_range(box, ch))
        box.sort(key=lambda cw: (cw[0][channel], cw[0]))
        total = sum(w for _, w in box)
        running, cut = 0, 1
        for i, (_, w) in enumerate(box):
            running += w
            if running * 2 >= total:
                cut = min(max(i + 1, 1), len(box) - 1)
                break
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(w for _, w in box)
        palette.append(tuple((sum(c[ch] * w for c, w in box) + total // 2) // total for ch in range(3)))
    return palette


def channel_range(box, ch):
    values = [c[ch] for c, _ in box]
    return max(values) - min(values)


def spread(box):
    return max(channel_range(box, ch) for ch in range(3)) * sum(w for _, w in box)


def write_icon(path, width, height, rows, count):
    """Transparent below half alpha; opaque pixels are flattened over white first."""
    opaque = {}
    flat_rows = []
    for row in rows:
        flat = []
        for r, g, b, a in row:
            if a < 128:
                flat.append(None)
                continue
            colour = tuple((c * a + 255 * (255 - a) + 127) // 255 for c in (r, g, b))
            opaque[colour] = opaque.get(colour, 0) + 1
            flat.append(colour)
        flat_rows.append(flat)
    palette = median_cut(sorted(opaque.items()), count - 1)
    nearest = {}
    for colour in opaque:
        nearest[colour] = 1 + min(
            range(len(palette)), key=lambda i: sum((colour[ch] - palette[i][ch]) ** 2 for ch in range(3))
        )
    raw = bytearray()
    for flat in flat_rows:
        raw.append(0)
        raw += bytes(0 if c is None else nearest[c] for c in flat)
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
        write_icon(argv[3], width, height, rows, int(argv[4]) if len(argv) > 4 else 16)


if __name__ == "__main__":
    main(sys.argv)
