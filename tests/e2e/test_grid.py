"""The pixel grid in the real window: black lines on the virtual-pixel
boundaries over a white background, toggled by '.', and off after '/'."""

import unittest

import xharness
from pictures import centre_on_screen
from xharness import START_SIZE, expect_lines, started

BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def boundaries(virtual_max, size):
    """Screen positions of the lines at -0.5, 0.5, ... on an axis of `size`
    pixels showing -0.5 ... virtual_max."""
    return [i * size / (virtual_max + 0.5) for i in range(virtual_max + 2)]


def line_faults(black, lines, size):
    """What is wrong with the black pixels on one row or column: black away
    from every line, or a line inside the window without black near it."""
    faults = ["black at %d, away from every line" % p for p in black
              if all(abs(p + 0.5 - line) > 1.5 for line in lines)]
    faults += ["no line near %.1f" % line for line in lines
               if 1.5 < line < size - 1.5 and all(abs(p + 0.5 - line) > 1.5 for p in black)]
    return faults


def grid_faults(shot, virt_width, virt_height):
    """Every way the capture differs from a bare grid of the given virtual
    size, as text; empty for a perfect grid."""
    others = {shot.pixel(x, y) for y in range(shot.height) for x in range(shot.width)} - {BLACK, WHITE}
    faults = ["colours other than black and white: %s" % sorted(others)[:5]] if others else []
    columns, rows = boundaries(virt_width, shot.width), boundaries(virt_height, shot.height)
    for y in range(virt_height + 1):
        row = centre_on_screen(y, virt_height, shot.height)
        if row is not None:
            top_row = shot.height - 1 - row
            black = [x for x in range(shot.width) if shot.pixel(x, top_row) == BLACK]
            faults += ["row %d: %s" % (y, f) for f in line_faults(black, columns, shot.width)]
    for x in range(virt_width + 1):
        column = centre_on_screen(x, virt_width, shot.width)
        if column is not None:
            black = [shot.height - 1 - y for y in range(shot.height) if shot.pixel(column, y) == BLACK]
            faults += ["column %d: %s" % (x, f) for f in line_faults(black, rows, shot.height)]
    return faults


def all_white(shot):
    return shot.rgb == bytes([255]) * len(shot.rgb)


def toggle_grid(test, program):
    """Presses '.', which prints nothing, then 't', whose line shows that
    both keys are handled; returns the settled picture."""
    program.keys(".t")
    test.assertIn("perspective correct texture mapping", program.console.next_line() or "")
    return program.settle()


class Grid(unittest.TestCase):
    def test_startup_shows_lines_on_every_boundary_over_white(self):
        with started() as program:
            self.assertEqual(grid_faults(program.settle(), 30, 20), [])

    def test_lines_follow_the_pixel_size(self):
        for keys, size in (("<<<<<", 15), (">" * 10, 30), (">" * 20, 40)):
            with self.subTest(pixel_size=size), started() as program:
                program.keys(keys)
                self.assertTrue(program.console.wait_for(lambda lines: "pixel size now %d" % size in lines))
                virtual = (START_SIZE[0] // size, START_SIZE[1] // size)
                self.assertEqual(grid_faults(program.settle(), *virtual), [])

    def test_period_removes_the_grid_and_brings_it_back(self):
        with started() as program:
            with_grid = program.settle()
            self.assertTrue(all_white(toggle_grid(self, program)))
            self.assertEqual(toggle_grid(self, program), with_grid)

    def test_slash_turns_the_grid_off(self):
        with started() as program:
            program.key("/")
            expect_lines(self, program, ["pixel size now 1"])
            self.assertTrue(all_white(program.settle()))


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir")
