#!/usr/bin/env python3
"""Writes an X window dump (xwd, TrueColor, 24 or 32 bits per pixel) as a PNG file.

    xwd_to_png.py SCREEN.xwd PICTURE.png

Only the standard library: the desktop check needs no image tools besides xwd.
"""
import struct
import sys
import zlib


def channel(pixel, mask):
    shift = (mask & -mask).bit_length() - 1
    return ((pixel & mask) >> shift) * 255 // (mask >> shift)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xwd_to_png.py SCREEN.xwd PICTURE.png")
    with open(sys.argv[1], "rb") as source:
        dump = source.read()
    fields = struct.unpack(">25I", dump[:100])
    (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, visual_class, red_mask, green_mask, blue_mask, _bits_per_rgb,
     _entries, colours) = fields[:20]
    if version != 7 or pixmap_format != 2 or visual_class not in (4, 5) or bits_per_pixel not in (24, 32):
        sys.exit("xwd_to_png.py: only TrueColor ZPixmap dumps of 24 or 32 bits per pixel")
    data = dump[header_size + 12 * colours:]
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    rows = bytearray()
    for y in range(height):
        line = data[y * bytes_per_line:(y + 1) * bytes_per_line]
        rows.append(0)
        for x in range(width):
            pixel = int.from_bytes(line[x * step:(x + 1) * step], order)
            rows += bytes((channel(pixel, red_mask), channel(pixel, green_mask), channel(pixel, blue_mask)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(sys.argv[2], "wb") as target:
        target.write(png)


if __name__ == "__main__":
    main()
