"""The snapshot program puts every virtual pixel on the screen pixels where
the window shows it, beyond the golden table's rows: at pixel size 1, where
one screen column or row can hold two virtual pixels and every column's
placement shows, across several window sizes, and with points of a few
pixels. A misplaced square shows as another virtual pixel's colour (a
whole colour apart at the edges of scene f's flat shapes); the colour bytes
themselves may differ by one, as the window's rasteriser converts some
shaded colours to bytes by another rule than most (see screen_colour.h)."""

import tempfile
import unittest

import golden_cases
import xharness
from test_scene import LISTED_DIFFERENCES, screen_differences, show, snapshot

COLOUR_TOLERANCE = 1

# width, height, keys; scene f's last frame reaches nearly every column and
# row, the grid is off.
CASES = [
    (600, 400, "f/"),
    (640, 480, "/f"),
    (1000, 700, "/f"),
    (333, 217, "/f"),
    (600, 400, "." + "<" * 16 + "f"),   # pixel size 4
    (333, 217, "." + "<" * 17 + "f"),   # pixel size 3
    (640, 480, "." + "<" * 18 + "f"),   # pixel size 2
]


class SnapshotAgainstWindow(unittest.TestCase):
    def test_every_screen_pixel_agrees(self):
        for width, height, keys in CASES:
            with self.subTest(size="%dx%d" % (width, height), keys=keys):
                case = golden_cases.Case("compared", width, height, True, keys)
                shot = show(case)
                with tempfile.TemporaryDirectory(prefix="pixelpipe-snapshot-") as folder:
                    drawn = snapshot(case, folder)
                self.assertEqual((drawn.width, drawn.height), (shot.width, shot.height))
                found = screen_differences(shot, drawn, COLOUR_TOLERANCE)
                self.assertEqual(found[:LISTED_DIFFERENCES], [], "%d screen pixels differ (x, y from the top,"
                                 " window, snapshot)" % len(found))


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir", "--snapshot")
