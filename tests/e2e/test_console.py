"""What the keys print on the console, and how 'q' ends the program. A key
that must print nothing is followed by 't', whose line must come next."""

import unittest

import xharness
from xharness import HELP_LINES, expect_lines, started

ON = "perspective correct texture mapping ON"
OFF = "perspective correct texture mapping OFF"


class PixelSizeKeys(unittest.TestCase):
    def test_less_and_greater_step_the_size_by_one(self):
        with started() as program:
            program.keys("<<>")
            expect_lines(self, program, ["pixel size now 19", "pixel size now 18", "pixel size now 19"])

    def test_greater_stops_silently_at_40(self):
        with started() as program:
            program.keys(">" * 21 + "t")
            expect_lines(self, program, ["pixel size now %d" % n for n in range(21, 41)] + [ON])

    def test_slash_sets_size_1_and_less_then_stops_silently(self):
        with started() as program:
            program.keys("/<t>")
            expect_lines(self, program, ["pixel size now 1", ON, "pixel size now 2"])


class TextureModeKey(unittest.TestCase):
    def test_t_turns_perspective_correct_mapping_on_then_off(self):
        with started() as program:
            program.keys("ttt")
            expect_lines(self, program, [ON, OFF, ON])


class HelpKey(unittest.TestCase):
    def test_H_prints_exactly_the_eight_keybinding_lines(self):
        with started() as program:
            program.keys("Ht")
            expect_lines(self, program, HELP_LINES + [ON])


class SceneKeys(unittest.TestCase):
    def test_scene_keys_name_the_scene(self):
        with started(textures=True) as program:
            for key in "abcdefgh":
                program.key(key)
                line = program.console.next_line()
                while line is not None and line.endswith(" image"):   # a texture's size
                    line = program.console.next_line()
                self.assertEqual(line, "scenario '%s'" % key)


class QuitKey(unittest.TestCase):
    def test_q_ends_the_program_with_status_0_and_prints_nothing(self):
        # At start-up, after an animation, and at the smallest pixel size.
        for keys, lines in (("", []), ("f", ["scenario 'f'"]), ("/", ["pixel size now 1"])):
            with self.subTest(keys=keys), started() as program:
                program.keys(keys)
                expect_lines(self, program, lines)
                program.settle()
                self.assertEqual(program.quit(), 0)
                self.assertEqual(program.console.lines()[len(lines):], [])


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir")
