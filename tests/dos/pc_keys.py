"""The keys the DOSBox tests press: each by its X keycode (the evdev one, Linux key code
plus 8, which DOSBox with usescancodes=true turns into the key at that position) and the
set-1 bytes a PC keyboard sends for it. Written from the keyboard's scan-code table, not
from the program or from pc/, so that keyzone-sim gets the bytes a real keyboard would
give and DOSBox's own translation is checked by the screens it leads to."""

# name: (X keycode, make bytes). A break is the make with bit 7 set on its last byte,
# behind the same E0h.
KEYS = {
    "Esc": (9, [0x01]),
    "0": (19, [0x0B]),            # the à 0 @ key
    "2": (11, [0x03]),            # é 2 ~
    "A": (24, [0x10]),            # AZERTY letters, by their place on a French keyboard
    "Z": (25, [0x11]),
    "E": (26, [0x12]),
    "R": (27, [0x13]),
    "T": (28, [0x14]),
    "Y": (29, [0x15]),
    "Circumflex": (34, [0x1A]),   # the dead key ^ ¨
    "Q": (38, [0x1E]),
    "S": (39, [0x1F]),
    "D": (40, [0x20]),
    "F": (41, [0x21]),
    "G": (42, [0x22]),
    "H": (43, [0x23]),
    "N": (57, [0x31]),            # N on AZERTY and on the US layout DOS keeps
    "Space": (65, [0x39]),
    "LeftShift": (50, [0x2A]),
    "RightShift": (62, [0x36]),
    "LeftCtrl": (37, [0x1D]),
    "LeftAlt": (64, [0x38]),
    "AltGr": (108, [0xE0, 0x38]),
    "RightCtrl": (105, [0xE0, 0x1D]),
    "NumLock": (77, [0x45]),
    "Keypad7": (79, [0x47]),
    "Keypad1": (87, [0x4F]),
    "KeypadSlash": (106, [0xE0, 0x35]),
    "KeypadEnter": (104, [0xE0, 0x1C]),
    "Insert": (118, [0xE0, 0x52]),
    "Home": (110, [0xE0, 0x47]),
    "Up": (111, [0xE0, 0x48]),
    "Left": (113, [0xE0, 0x4B]),
    "Right": (114, [0xE0, 0x4D]),
    "Down": (116, [0xE0, 0x50]),
    "LessGreater": (94, [0x56]),  # the 105th key, < > beside the left Shift
}

# Pause sends its whole sequence on the press and nothing when it is let go.
PAUSE = (127, [0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5])


def keycode(name):
    return PAUSE[0] if name == "Pause" else KEYS[name][0]


def xdotool_word(name):
    """The keycode as xdotool must be given it. xdotool reads a word as a keysym name first
    ("9" is the digit nine, on another key than Escape's keycode 9) and as a keycode only
    when no keysym has that name; leading zeros make sure none has."""
    return "%03d" % keycode(name)


def make_bytes(name):
    return list(PAUSE[1]) if name == "Pause" else list(KEYS[name][1])


def break_bytes(name):
    if name == "Pause":
        return []
    make = KEYS[name][1]
    return make[:-1] + [make[-1] | 0x80]
