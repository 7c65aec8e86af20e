"""Pictures for the page's tests, read and written here rather than by the program: PNG
snapshots of keyzone-sim in either of their forms, and PCX files of our own."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from keyzone_files import Png  # noqa: E402


def read_png_rgb(path):
    """A PNG of keyzone-sim (8-bit indexed or RGB) as (width, height, RGB bytes)."""
    png = Png(path)
    if png.depth != 8 or png.colour_type not in (2, 3):
        raise ValueError("%s: depth %d type %d is not a snapshot of keyzone-sim" % (path, png.depth, png.colour_type))
    pixels = b"".join(png.rows)
    if png.colour_type == 2:
        return png.width, png.height, pixels
    return png.width, png.height, b"".join(bytes(png.palette[i]) for i in pixels)


def _rle(values):
    """One plane of one line, run-length encoded as PCX files are."""
    out, i = bytearray(), 0
    while i < len(values):
        run = 1
        while i + run < len(values) and values[i + run] == values[i] and run < 63:
            run += 1
        if run > 1 or values[i] >= 0xC0:
            out += bytes([0xC0 | run, values[i]])
        else:
            out.append(values[i])
        i += run
    return out


def pcx(width, height, planes, pixel, palette=None):
    """A version 5 PCX file: planes 1 (8 bits, palette: 256 (r, g, b) triples) or 3 (24
    bits); pixel(x, y) gives the index or the (r, g, b) triple."""
    line = width + (width & 1)
    header = bytearray(128)
    struct.pack_into("<BBBBHHHHHH", header, 0, 10, 5, 1, 8, 0, 0, width - 1, height - 1, 72, 72)
    header[65] = planes
    struct.pack_into("<HH", header, 66, line, 1)
    body = bytearray()
    for y in range(height):
        for plane in range(planes):
            values = []
            for x in range(line):
                v = pixel(min(x, width - 1), y)
                values.append(v if planes == 1 else v[plane])
            body += _rle(values)
    if planes == 1:
        body += b"\x0c" + bytes(c for rgb in palette for c in rgb)
    return bytes(header + body)


def widen(v):
    """A 6-bit DAC value as the screen shows it."""
    return (v << 2 | v >> 4) & 0xFF


def pcx_palette_rgb(path):
    """The colours a 320x200 8-bit picture's palette gives once through the DAC."""
    data = open(path, "rb").read()
    table = data[-768:]
    return [tuple(widen(v >> 2) for v in table[i * 3:i * 3 + 3]) for i in range(256)]
