"""One row of the golden table: the real window, sized and driven by keys as
the row says, shows the row's golden picture at every virtual pixel centre
that lies inside it, and the snapshot program draws the same picture as the
window, screen pixel for screen pixel. On a mismatch the capture, the
virtual picture it shows and a difference picture are left in the build
folder."""

import os
import shutil
import subprocess
import tempfile
import unittest

import golden_cases
import pictures
import xharness
import xwd
from xharness import START_SIZE, started

TOLERANCE = 2          # per channel, for GL's rounding of colours
LISTED_DIFFERENCES = 10


def in_order(wanted, lines):
    """Whether `wanted` occurs in `lines` in order, maybe with others between."""
    rest = iter(lines)
    return all(any(line == w for line in rest) for w in wanted)


def show(case):
    """The settled capture of the window after the row's size and keys."""
    with started(textures=case.textures, size=(case.width, case.height)) as program:
        if (case.width, case.height) != START_SIZE:
            program.resize(case.width, case.height)
            program.settle()
        program.keys(case.keys)
        wanted = golden_cases.printed_lines(case.keys)
        if not program.console.wait_for(lambda lines: in_order(wanted, lines)):
            raise AssertionError("keys %r printed %r, want %r in it"
                                 % (case.keys, program.console.lines(), wanted))
        return program.settle()


def report(folder, shot, actual, mismatches):
    """Writes the pictures of a mismatch; returns the message to fail with."""
    os.makedirs(folder, exist_ok=True)
    pictures.write_png(os.path.join(folder, "capture.png"), shot.width, shot.height, shot.rgb)
    pictures.write_ppm(os.path.join(folder, "actual.ppm"), actual)
    lines = []
    for n, (path, golden, found) in enumerate(mismatches):
        diff = os.path.join(folder, "diff%s.ppm" % ("" if n == 0 else "_prev"))
        pictures.write_ppm(diff, pictures.diff_picture(golden, actual, TOLERANCE))
        lines.append("%d virtual pixels differ from %s (see %s), first:" % (len(found), path, diff))
        lines += ["  (%d, %d) want %s, got %s" % f for f in found[:LISTED_DIFFERENCES]]
    message = "\n".join(lines)
    with open(os.path.join(folder, "differences.txt"), "w") as f:
        f.write(message + "\n")
    return message + "\ncapture, actual picture and differences in %s" % folder


def snapshot(case, folder):
    """The snapshot program's picture of the row, as a capture."""
    out = os.path.join(folder, "snapshot.ppm")
    textures = xharness.options.build_dir if case.textures else folder
    subprocess.run([xharness.options.snapshot, "--window", "%dx%d" % (case.width, case.height),
                    "--keys", case.keys, "--textures", textures, "-o", out],
                   check=True, stdout=subprocess.DEVNULL, timeout=60)
    picture = pictures.read_ppm(out)
    return xwd.Capture(picture.width, picture.height, picture.rgb_bytes())


def screen_differences(window, drawn, tolerance=0):
    """(x, y from the top, window's, snapshot's) of every pixel that differs
    by more than `tolerance` in some channel."""
    found = []
    for y in range(window.height):
        row = slice(3 * window.width * y, 3 * window.width * (y + 1))
        if window.rgb[row] != drawn.rgb[row]:
            found += [(x, y, window.pixel(x, y), drawn.pixel(x, y)) for x in range(window.width)
                      if max(abs(a - b) for a, b in zip(window.pixel(x, y), drawn.pixel(x, y))) > tolerance]
    return found


class GoldenScene(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        """The window's picture, once for both comparisons."""
        options = xharness.options
        cls.case = golden_cases.find_case(os.path.join(options.golden_dir, "cases.tsv"), options.name)
        cls.folder = os.path.join(options.build_dir, "e2e-failures", cls.case.name)
        shutil.rmtree(cls.folder, ignore_errors=True)
        cls.shot = show(cls.case)

    def test_window_shows_the_golden_picture(self):
        goldens = self.case.goldens(xharness.options.golden_dir)
        virt_width, virt_height = self.case.virtual_size()
        actual = pictures.virtual_picture(self.shot, virt_width, virt_height)
        mismatches = [(p, g, pictures.differences(g, actual, TOLERANCE)) for p, g in goldens]
        if all(found for _, _, found in mismatches):
            self.fail(report(self.folder, self.shot, actual, mismatches))

    def test_snapshot_draws_what_the_window_shows(self):
        with tempfile.TemporaryDirectory(prefix="pixelpipe-snapshot-") as folder:
            drawn = snapshot(self.case, folder)
        self.assertEqual((drawn.width, drawn.height), (self.shot.width, self.shot.height))
        found = screen_differences(self.shot, drawn)
        if found:
            os.makedirs(self.folder, exist_ok=True)
            for name, picture in (("capture.png", self.shot), ("snapshot.png", drawn)):
                pictures.write_png(os.path.join(self.folder, name), picture.width, picture.height, picture.rgb)
            self.fail("%d screen pixels differ from the window, first (x, y from top, window, snapshot): %s;"
                      " pictures in %s" % (len(found), found[:LISTED_DIFFERENCES], self.folder))


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir", "--golden-dir", "--name", "--snapshot")
