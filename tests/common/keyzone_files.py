"""Readers for the files the Python tests look at: PNG snapshots, PCX pictures and PSF1
console fonts. They are written from the file formats alone and share nothing with the
program or its frontends, so a test that compares against them does not check the code
against itself. Standard library only.
"""
import gzip
import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PSF1_MAGIC = b"\x36\x04"
GZIP_MAGIC = b"\x1f\x8b"

# Samples per pixel of each PNG colour type: grey, RGB, palette index, grey and alpha, RGBA.
PNG_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class Png:
    """A PNG without interlacing: width, height, depth, colour_type, palette ((r, g, b)
    triples, or None) and rows, each unfiltered but with its samples still packed. index
    and rgb read 8-bit pictures."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != PNG_SIGNATURE:
            raise ValueError(path + ": not a PNG file")
        pos, idat, header, self.palette = 8, b"", None, None
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"PLTE":
                self.palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
            elif kind == b"IDAT":
                idat += body
        if header is None:
            raise ValueError(path + ": no IHDR chunk")
        self.width, self.height, self.depth, self.colour_type = header[:4]
        if header[6] != 0 or self.colour_type not in PNG_CHANNELS:
            raise ValueError("%s: interlaced or of colour type %d" % (path, self.colour_type))
        bits = PNG_CHANNELS[self.colour_type] * self.depth
        # The filters work on bytes: "the pixel to the left" is this many bytes back.
        self.bpp = max(1, bits // 8)
        stride = (self.width * bits + 7) // 8
        raw = zlib.decompress(idat)
        self.rows, prev = [], bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            for i in range(stride):
                a = line[i - self.bpp] if i >= self.bpp else 0
                b, c = prev[i], prev[i - self.bpp] if i >= self.bpp else 0
                if kind == 1:
                    line[i] = (line[i] + a) & 0xFF
                elif kind == 2:
                    line[i] = (line[i] + b) & 0xFF
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 0xFF
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            self.rows.append(bytes(line))
            prev = line

    def index(self, x, y):
        return self.rows[y][x]

    def rgb(self, x, y):
        return tuple(self.rows[y][x * 3:x * 3 + 3])


def read_pcx(path):
    """An 8-bit, one-plane PCX picture: (width, height, pixel indexes row by row). Each
    coded line holds the header's bytes per line; what lies past the width is dropped."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 128 or data[3] != 8 or data[65] != 1:
        raise ValueError(path + ": not an 8-bit PCX picture of one plane")
    xmin, ymin, xmax, ymax = struct.unpack_from("<HHHH", data, 4)
    line = struct.unpack_from("<H", data, 66)[0]
    width, height = xmax - xmin + 1, ymax - ymin + 1
    pixels, at = bytearray(), 128
    for _ in range(height):
        row = bytearray()
        while len(row) < line:
            b = data[at]
            at += 1
            if b >= 0xC0:
                row += bytes([data[at]]) * (b & 0x3F)
                at += 1
            else:
                row.append(b)
        pixels += row[:width]
    return width, height, bytes(pixels)


def read_psf_font(path):
    """A PSF1 console font, gzipped or not: (glyph height, the first 256 glyphs, height
    bytes each, one bit a pixel, the leftmost in bit 7)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == GZIP_MAGIC:
        data = gzip.decompress(data)
    if data[:2] != PSF1_MAGIC:
        raise ValueError(path + ": not a PSF1 font")
    height = data[3]
    return height, data[4:4 + 256 * height]
