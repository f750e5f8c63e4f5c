"""The table of golden scene pictures (tests/golden/cases.tsv) and what the
program does with a row's keys: the pixel size they leave and the lines
they make it print."""

import os

import pictures
import xharness

COLUMNS = ("name", "width", "height", "textures", "keys")
ANIMATIONS = "fgh"
MIN_PIXEL_SIZE, MAX_PIXEL_SIZE = 1, 40


class TableError(ValueError):
    pass


class Case:
    def __init__(self, name, width, height, textures, keys):
        self.name = name
        self.width = width
        self.height = height
        self.textures = textures
        self.keys = keys

    def golden_path(self, golden_dir):
        return os.path.join(golden_dir, self.name + ".ppm")

    def previous_frame_path(self, golden_dir):
        return os.path.join(golden_dir, self.name + ".prev.ppm")

    def needs_previous_frame(self):
        """Keys that end in an animation leave either of its last two frames."""
        return self.keys[-1:] in tuple(ANIMATIONS)

    def virtual_size(self):
        size = pixel_size_after(self.keys)
        return self.width // size, self.height // size

    def goldens(self, golden_dir):
        """(path, picture) of the pictures the window may show: the last
        frame, and for an animation the one before it as well. Each must
        exist and be the size of the virtual grid."""
        paths = [self.golden_path(golden_dir)]
        previous = self.previous_frame_path(golden_dir)
        if self.needs_previous_frame() or os.path.exists(previous):
            paths.append(previous)
        missing = [p for p in paths if not os.path.exists(p)]
        if missing:
            raise TableError("missing golden picture: %s" % " ".join(missing))
        virt_width, virt_height = self.virtual_size()
        found = [(p, pictures.read_ppm(p)) for p in paths]
        for path, golden in found:
            if (golden.width, golden.height) != (virt_width + 1, virt_height + 1):
                raise TableError("%s is %d x %d; a %d x %d window after keys %r has a %d x %d grid"
                                 % (path, golden.width, golden.height, self.width, self.height,
                                    self.keys, virt_width + 1, virt_height + 1))
        return found


def _parse_row(fields, where):
    if len(fields) == len(COLUMNS) - 1:
        fields.append("")   # no keys: the start-up picture
    if len(fields) != len(COLUMNS):
        raise TableError("%s: %d columns, want %s" % (where, len(fields), " ".join(COLUMNS)))
    name, width, height, textures, keys = fields
    if not name or not all(c.isalnum() or c in "_-" for c in name):
        raise TableError("%s: name %r is not letters, digits, '_' and '-'" % (where, name))
    if not (width.isdigit() and height.isdigit()) or int(width) < 1 or int(height) < 1:
        raise TableError("%s: size %r x %r is not two positive numbers" % (where, width, height))
    if textures not in ("yes", "no"):
        raise TableError("%s: textures is %r, want yes or no" % (where, textures))
    return Case(name, int(width), int(height), textures == "yes", keys)


def read_table(path):
    """The rows of the table; a clear error for anything malformed."""
    try:
        with open(path) as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise TableError("cannot read the golden table %s: %s" % (path, e.strerror)) from None
    cases = []
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r")
        if line.strip() and not line.startswith("#"):
            cases.append(_parse_row(line.split("\t"), "%s:%d" % (path, number)))
    names = [c.name for c in cases]
    repeated = sorted({n for n in names if names.count(n) > 1})
    if repeated:
        raise TableError("%s: names used twice: %s" % (path, " ".join(repeated)))
    return cases


def find_case(path, name):
    for case in read_table(path):
        if case.name == name:
            return case
    raise TableError("%s has no row named %r" % (path, name))


def pixel_size_after(keys, size=xharness.START_PIXEL_SIZE):
    for key in keys:
        if key == "<":
            size = max(MIN_PIXEL_SIZE, size - 1)
        elif key == ">":
            size = min(MAX_PIXEL_SIZE, size + 1)
        elif key == "/":
            size = 1
    return size


def printed_lines(keys):
    """The lines the keys make the program print, in order, leaving out
    what drawing prints (texture sizes and read errors)."""
    lines, size, perspective = [], xharness.START_PIXEL_SIZE, False
    for key in keys:
        if "a" <= key <= "h":
            lines.append("scenario '%s'" % key)
        elif key == "t":
            perspective = not perspective
            lines.append("perspective correct texture mapping %s" % ("ON" if perspective else "OFF"))
        elif key == "H":
            lines.extend(xharness.HELP_LINES)
        elif pixel_size_after(key, size) != size or key == "/":
            size = pixel_size_after(key, size)
            lines.append("pixel size now %d" % size)
    return lines
