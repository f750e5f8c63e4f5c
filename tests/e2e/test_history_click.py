"""A left click in the real window prints the history of the virtual pixel
under it, for the frame on screen, and leaves the picture as it was."""

import re
import unittest

import xdisplay
import xharness
from pictures import centre_on_screen
from xharness import expect_lines, started

SHOWN = re.compile(r"shown: .* = \((\d+), (\d+), (\d+)\)$")


def click(program, x, y):
    xdisplay.run(["xdotool", "mousemove", "--window", program.window, str(x), str(y), "click", "1"])


def history_lines(test, program):
    """The lines one click prints: up to and with the depth line."""
    lines = []
    while not lines or not lines[-1].startswith("depth left:"):
        line = program.console.next_line()
        test.assertIsNotNone(line, "the history ends early: %s" % lines)
        lines.append(line)
    return lines


def press(program, keys):
    """Presses `keys` and passes over what they print, which the window has
    printed once its picture is still."""
    program.keys(keys)
    program.settle()
    program.console.cursor = len(program.console.lines())


def window_pixel(shot, virt_width, virt_height, x, y):
    """The window pixel (from the top) at the centre of virtual pixel (x, y)."""
    column = centre_on_screen(x, virt_width, shot.width)
    row = centre_on_screen(y, virt_height, shot.height)
    return column, shot.height - 1 - row


class ClickHistory(unittest.TestCase):
    def click_pixel(self, program, virt_size, pixel):
        """Clicks virtual pixel `pixel`; returns the lines printed, having
        checked the colour they name against the window's picture, and that
        the picture did not change."""
        before = program.settle()
        column, row = window_pixel(before, *virt_size, *pixel)
        click(program, column, row)
        lines = history_lines(self, program)
        self.assertTrue(lines[0].startswith("pixel (%d, %d) in scene" % pixel), lines)
        shown = SHOWN.match(lines[-2])
        self.assertIsNotNone(shown, lines)
        self.assertEqual(tuple(int(c) for c in shown.groups()), before.pixel(column, row))
        self.assertEqual(program.settle(), before, "the click redrew the window")
        return lines

    def test_scene_cases(self):
        # keys, virtual pixel, lines that must be among those printed.
        cases = [
            ("b", (15, 10), ["block 1, triangle: drawn", "block 2, point at (15, 10): drawn, no depth test",
                             "  colour 0, 0, 1 = (0, 0, 255)"]),
            ("b", (0, 10), ["block 3, triangle: drawn"]),
            ("d", (15, 10), ["block 2, triangle: hidden", "  depth 0 is not nearer than 0 in the buffer (equal, and the test is a strict <): hidden"]),
            ("d", (5, 5), ["block 2, triangle: outside",
                           "  beyond the edge from corner 2 to corner 0 (weight of corner 1 < 0)"]),
            ("f", (15, 10), ["block 2, triangle: hidden", "block 3, triangle: outside"]),
            ("g", (20, 12), ["  texture (s, t) 0.6894, 0.459, affine; wrap: texel column 175, row 117"]),
            ("t", (20, 12), ["  texture (s, t) 0.7857, 0.3835, perspective-correct; wrap: texel column 200, row 97"]),
            ("b", (3, 3), ["no point or triangle reaches this pixel", "depth left: none, no triangle was drawn here"]),
            ("d", (15, 7), ["shown: 0.3, 0.7, 0 = (76, 179, 0)"]),   # 0.3 * 255 is 76.5; blue a float step off 0
        ]
        with started(textures=True) as program:
            for keys, pixel, wanted in cases:
                with self.subTest(keys=keys, pixel=pixel):
                    press(program, keys)
                    lines = self.click_pixel(program, (30, 20), pixel)
                    if keys in "fgt":
                        self.assertIn("frame 40 of 40", lines[0])
                    for line in wanted:
                        self.assertIn(line, lines)

    def test_a_click_on_a_seam_names_the_square_seen_there(self):
        # At pixel size 4 in a 600 x 400 window, grid off, the centres lie
        # 3.99 screen pixels apart: screen column 450 holds the edges of
        # virtual columns 112 and 113, and row 298 (from the bottom) those of
        # virtual rows 74 and 75; squares drawn later cover earlier ones.
        # Window pixels (x, y from the top) on such seams, at an edge of the
        # triangles and inside them:
        seams = [(450, 159), (450, 101), (151, 317), (60, 300)]
        with started() as program:
            press(program, "." + "<" * 16 + "d")
            shot = program.settle()
            for column, row in seams:
                with self.subTest(pixel=(column, row)):
                    click(program, column, row)
                    lines = history_lines(self, program)
                    shown = SHOWN.match(lines[-2])
                    self.assertIsNotNone(shown, lines)
                    # Off by one at most: the window's rasteriser turns some
                    # shaded colours into bytes by another rule than most.
                    named = [int(c) for c in shown.groups()]
                    seen = shot.pixel(column, row)
                    self.assertLessEqual(max(abs(a - b) for a, b in zip(named, seen)), 1,
                                         "%s shows %s, the window %s" % (lines[0], named, seen))

    def test_after_a_resize_and_a_new_pixel_size(self):
        with started() as program:
            program.key("b")
            expect_lines(self, program, ["scenario 'b'"])
            program.resize(300, 200)   # 15 x 10 virtual pixels
            self.assertIn("block 2, point at (7.5, 5): drawn, no depth test",
                          self.click_pixel(program, (15, 10), (8, 5)))
            program.key("<")   # pixel size 19: 15 x 10 still; then 10: 30 x 20
            expect_lines(self, program, ["pixel size now 19"])
            for size in range(18, 9, -1):
                program.key("<")
                expect_lines(self, program, ["pixel size now %d" % size])
            self.assertIn("block 2, point at (15, 10): drawn, no depth test",
                          self.click_pixel(program, (30, 20), (15, 10)))

    def test_a_click_beyond_the_window_is_off_the_grid(self):
        # A press sent to the window with the pointer past its right edge, as
        # a window receives one while the pointer is grabbed.
        with started() as program:
            before = program.settle()
            xdisplay.run(["xdotool", "mousemove", "--window", program.window, "650", "10"])
            xdisplay.run(["xdotool", "click", "--window", program.window, "1"])
            line = program.console.next_line()
            self.assertRegex(line or "", r"^click at \((\d+), 10\) is off the grid$")
            self.assertGreaterEqual(int(re.match(r"click at \((\d+)", line).group(1)), 600)
            program.key("t")
            expect_lines(self, program, ["perspective correct texture mapping ON"])
            self.assertEqual(program.settle(), before)

    def test_missing_textures_are_not_reported_again(self):
        with started() as program:
            program.key("h")
            self.assertEqual(program.console.next_line(), "scenario 'h'")
            for _ in range(40):
                self.assertEqual(program.console.next_line(), "Unable to open input file")
            lines = self.click_pixel(program, (30, 20), (20, 12))
            self.assertIn("block 1, triangle: drawn", lines)   # untextured: nothing was bound
            program.key("t")
            expect_lines(self, program, ["perspective correct texture mapping ON"])


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir")
