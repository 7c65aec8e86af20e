"""Pictures for the page's tests, read and written here rather than by the program: PNG
snapshots of keyzone-sim in either of their forms, and PCX files of our own."""
import struct
import zlib


def read_png_rgb(path):
    """A PNG of keyzone-sim (8-bit indexed or RGB) as (width, height, RGB bytes)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, palette, header = 8, b"", None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour_type = header[:4]
    if depth != 8 or colour_type not in (2, 3):
        raise ValueError("%s: depth %d type %d is not a snapshot of keyzone-sim" % (path, depth, colour_type))
    channels = 3 if colour_type == 2 else 1
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            a = row[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + a) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + b) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(row))
        prev = row
    pixels = b"".join(rows)
    if colour_type == 2:
        return width, height, pixels
    return width, height, b"".join(palette[i * 3:i * 3 + 3] for i in pixels)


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
