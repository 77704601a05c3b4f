#!/usr/bin/env python3
"""Writes a Windows icon file holding PNG pictures as they are (Windows Vista and later read
PNG entries; each entry's size is read from its PNG header).

    make-ico.py OUT.ico IN.png [IN.png ...]
"""
import struct
import sys


def main(out, pictures):
    blobs = [open(path, "rb").read() for path in pictures]
    header = struct.pack("<HHH", 0, 1, len(blobs))
    offset = len(header) + 16 * len(blobs)
    entries = b""
    for blob in blobs:
        width, height = struct.unpack(">II", blob[16:24])
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(out, "wb") as ico:
        ico.write(header + entries + b"".join(blobs))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
