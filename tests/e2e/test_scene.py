"""One row of the golden table: the real window, sized and driven by keys as
the row says, shows the row's golden picture at every virtual pixel centre
that lies inside it. On a mismatch the capture, the virtual picture it
shows and a difference picture are left in the build folder."""

import os
import shutil
import unittest

import golden_cases
import pictures
import xharness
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


class GoldenScene(unittest.TestCase):
    def test_window_shows_the_golden_picture(self):
        options = xharness.options
        case = golden_cases.find_case(os.path.join(options.golden_dir, "cases.tsv"), options.name)
        goldens = case.goldens(options.golden_dir)
        virt_width, virt_height = case.virtual_size()
        folder = os.path.join(options.build_dir, "e2e-failures", case.name)
        shutil.rmtree(folder, ignore_errors=True)
        shot = show(case)
        actual = pictures.virtual_picture(shot, virt_width, virt_height)
        mismatches = [(p, g, pictures.differences(g, actual, TOLERANCE)) for p, g in goldens]
        if all(found for _, _, found in mismatches):
            self.fail(report(folder, shot, actual, mismatches))


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir", "--golden-dir", "--name")
