"""Texture files seen from outside: a missing file is reported once per
frame that binds it and the program carries on; a present one is read once
per process, however often its scene is drawn."""

import os
import unittest

import xharness
from pictures import read_ppm
from xharness import ANIMATION_FRAMES, expect_lines, started


def size_line(name):
    texture = read_ppm(os.path.join(xharness.options.build_dir, name))
    return "%s: %d x %d image" % (name, texture.width, texture.height)


class MissingTextures(unittest.TestCase):
    def test_textured_scene_reports_the_missing_file_once_a_frame(self):
        for key in "gh":
            with self.subTest(scene=key), started(textures=False) as program:
                program.key(key)
                unable = ["Unable to open input file"] * ANIMATION_FRAMES
                expect_lines(self, program, ["scenario '%s'" % key] + unable)
                program.settle()
                self.assertEqual(program.quit(), 0)
                self.assertEqual(program.console.lines()[program.console.cursor:], [])


class TextureFiles(unittest.TestCase):
    def test_each_texture_is_read_once_however_often_its_scene_is_drawn(self):
        clocktower, brick = size_line("clocktower.ppm"), size_line("brick.ppm")
        steps = [("g", ["scenario 'g'", clocktower]), ("g", ["scenario 'g'"]),
                 ("h", ["scenario 'h'", brick]), ("h", ["scenario 'h'"]),
                 ("g", ["scenario 'g'"]), (".", []), ("g", ["scenario 'g'"])]
        with started(textures=True) as program:
            for key, lines in steps:
                program.key(key)
                expect_lines(self, program, lines)
                program.settle()   # the frame is drawn before the next key
            self.assertEqual(program.quit(), 0)
            self.assertEqual(program.console.lines()[program.console.cursor:], [])


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir")
