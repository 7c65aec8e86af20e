"""The two sides' screens as the DOSBox tests compare them: an xwd grab of DOSBox's window
and a mode-13h snapshot of keyzone-sim, each as 6-bit DAC triples, pixel by pixel; the
text screen as DOSBox's B800h dump holds it and as keyzone-sim's final state writes it.
Standard library only."""
import codecs
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from keyzone_files import Png  # noqa: E402

WIDTH, HEIGHT = 320, 200
ZPIXMAP = 2
FIRST_FEW = 4  # differences a failure line names


class Grab:
    """One xwd of a window: width, height and its pixels as (r, g, b) bytes, three a
    pixel, whatever the server's own layout."""

    def __init__(self, data):
        if len(data) < 100:
            raise ValueError("xwd gave %d bytes" % len(data))
        f = struct.unpack(">25I", data[:100])
        header_size, version, pixmap_format = f[0], f[1], f[2]
        self.width, self.height, byte_order, bpp, line = f[4], f[5], f[7], f[11], f[12]
        masks, ncolours = f[14:17], f[19]
        if version != 7 or pixmap_format != ZPIXMAP or bpp not in (24, 32):
            raise ValueError("xwd: version %d, format %d, %d bits a pixel: not a true-colour ZPixmap"
                             % (version, pixmap_format, bpp))
        start = header_size + 12 * ncolours
        step = bpp // 8
        endian = "little" if byte_order == 0 else "big"
        rows = []
        for y in range(self.height):
            row = data[start + y * line:start + y * line + self.width * step]
            if len(row) < self.width * step:
                raise ValueError("xwd: the picture ends at row %d" % y)
            rows.append(row)
        self.raw = b"".join(rows)
        if step == 4 and endian == "little" and masks == (0xFF0000, 0xFF00, 0xFF):
            rgb = bytearray(len(self.raw) // 4 * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = self.raw[2::4], self.raw[1::4], self.raw[0::4]
        else:
            shifts = [(m & -m).bit_length() - 1 for m in masks]
            rgb = bytearray()
            for at in range(0, len(self.raw), step):
                v = int.from_bytes(self.raw[at:at + step], endian)
                rgb += bytes((v & m) >> s for m, s in zip(masks, shifts))
        self.rgb = bytes(rgb)

    def same_as(self, other):
        return other is not None and (self.width, self.height, self.raw) == (other.width, other.height, other.raw)


def dac_of_screen(value):
    """The 6-bit DAC value that a screen value v << 2 | v >> 4 shows, or None when the
    value is not one of those (a scaler or a colour conversion on the way)."""
    v = value >> 2
    return v if (v << 2 | v >> 4) == value else None


def grab_dac(grab):
    """A grab of the 320x200 screen as 6-bit triples, or an error line."""
    if (grab.width, grab.height) != (WIDTH, HEIGHT):
        return None, "the window is %dx%d, not the 320x200 screen" % (grab.width, grab.height)
    values = [dac_of_screen(v) for v in grab.rgb]
    bad = [i for i, v in enumerate(values) if v is None]
    if bad:
        i = bad[0]
        return None, "%d screen values are no widened 6-bit DAC value (first %d at %s)" % (
            len(bad), grab.rgb[i], where(i // 3))
    return bytes(values), None


def snapshot_dac(path):
    """keyzone-sim's mode-13h snapshot as 6-bit triples: its palette holds each DAC value
    widened as the screen shows it."""
    png = Png(path)
    if (png.width, png.height, png.depth, png.colour_type) != (WIDTH, HEIGHT, 8, 3):
        raise ValueError("%s: %dx%d depth %d type %d is no mode-13h snapshot"
                         % (path, png.width, png.height, png.depth, png.colour_type))
    palette = [bytes(v >> 2 for v in entry) for entry in png.palette]
    palette += [b"\0\0\0"] * (256 - len(palette))
    return b"".join(palette[i] for row in png.rows for i in row)


def where(pixel):
    return "(%d,%d)" % (pixel % WIDTH, pixel // WIDTH)


def compare_dac(got, want):
    """None when equal, else one line: how many pixels differ and the first few."""
    differ = [p for p in range(WIDTH * HEIGHT) if got[3 * p:3 * p + 3] != want[3 * p:3 * p + 3]]
    if not differ:
        return None
    first = ", ".join("%s dosbox %s sim %s" % (where(p), tuple(got[3 * p:3 * p + 3]), tuple(want[3 * p:3 * p + 3]))
                      for p in differ[:FIRST_FEW])
    return "%d of %d pixels differ (6-bit r,g,b): %s" % (len(differ), WIDTH * HEIGHT, first)


# Code page 850 as keyzone-sim's final state writes it: the PC glyphs for 01h-1Fh and 7Fh.
LOW_GLYPHS = "\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
             "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
DELETE_GLYPH = "\u2302"


def cp850_cell(b):
    """The character keyzone-sim writes for text byte b. 00h it writes as a space; the
    DOSBox side keeps it apart (as NUL) so that a 00h against a 20h is still seen."""
    if b == 0:
        return "\0"
    if b < 0x20:
        return LOW_GLYPHS[b - 1]
    if b == 0x7F:
        return DELETE_GLYPH
    return codecs.decode(bytes([b]), "cp850")


TEXT_BYTES = 4000


def compare_text(dump, final):
    """DOSBox's B800h dump (4000 bytes, then the BIOS cursor's column and row) against
    keyzone-sim's final state: characters, attributes and cursor. A list of lines."""
    if len(dump) != TEXT_BYTES + 2:
        return ["the text dump holds %d bytes, not %d" % (len(dump), TEXT_BYTES + 2)]
    problems = []
    cells = []
    for row in range(25):
        got = "".join(cp850_cell(dump[2 * (row * 80 + c)]) for c in range(80))
        want = final["text"][row]
        if got != want:
            col = next(c for c in range(80) if c >= len(want) or got[c] != want[c])
            cells.append("row %d col %d dosbox %02Xh %r sim %r" % (row, col, dump[2 * (row * 80 + col)],
                                                                   got.rstrip(), want.rstrip()))
    if cells:
        problems.append("%d text rows differ: %s" % (len(cells), "; ".join(cells[:FIRST_FEW])))
    attrs = []
    for row in range(25):
        got = "".join("%02X" % dump[2 * (row * 80 + c) + 1] for c in range(80))
        if got != final["attributes"][row]:
            attrs.append("row %d dosbox %s sim %s" % (row, got, final["attributes"][row]))
    if attrs:
        problems.append("%d attribute rows differ: %s" % (len(attrs), "; ".join(attrs[:2])))
    cursor = [dump[TEXT_BYTES], dump[TEXT_BYTES + 1]]
    if cursor != final["cursor"]:
        problems.append("the cursor is at %s in DOSBox, %s in keyzone-sim" % (cursor, final["cursor"]))
    return problems
