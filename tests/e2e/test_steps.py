"""The step keys in the real window: started with --explore, the window
shows, screen pixel for screen pixel, the snapshot program's pictures of
the same keys, and its last step is its whole picture for every row of the
golden table; started without arguments it ignores the step keys."""

import os
import subprocess
import tempfile
import unittest

import golden_cases
import pictures
import xharness
import xwd
from test_scene import in_order
from xharness import START_SIZE, started

EXPLORE = ("--explore",)


def snapshot(keys, size=START_SIZE, textures=True):
    """The snapshot program's picture after `keys`, as a capture."""
    with tempfile.TemporaryDirectory(prefix="pixelpipe-steps-") as folder:
        out = os.path.join(folder, "snapshot.ppm")
        subprocess.run([xharness.options.snapshot, "--window", "%dx%d" % size, "--keys", keys, "--textures",
                        xharness.options.build_dir if textures else folder, "-o", out],
                       check=True, stdout=subprocess.DEVNULL, timeout=60)
        picture = pictures.read_ppm(out)
    return xwd.Capture(picture.width, picture.height, picture.rgb_bytes())


def stepped(program, keys):
    """The settled picture once the window has told each of `keys`' steps."""
    def told(lines):
        return len([line for line in lines if line.startswith(("step: ", "depth view"))])
    want = told(program.console.lines()) + len(keys)
    program.keys(keys)
    if not program.console.wait_for(lambda lines: told(lines) >= want):
        raise AssertionError("the step keys %r were not all told: %r" % (keys, program.console.lines()[-5:]))
    return program.settle()


class Explore(unittest.TestCase):
    def assertSamePicture(self, window, drawn, what):
        self.assertEqual((window.width, window.height), (drawn.width, drawn.height))
        self.assertTrue(window.rgb == drawn.rgb, "%s: the window and the snapshot differ" % what)

    def test_the_last_step_is_the_whole_picture_for_every_row(self):
        for case in golden_cases.read_table(os.path.join(xharness.options.golden_dir, "cases.tsv")):
            with self.subTest(case=case.name), \
                    started(textures=case.textures, size=(case.width, case.height), args=EXPLORE) as program:
                if (case.width, case.height) != START_SIZE:
                    program.resize(case.width, case.height)
                    program.settle()
                program.keys(case.keys)
                wanted = golden_cases.printed_lines(case.keys)
                self.assertTrue(program.console.wait_for(lambda lines: in_order(wanted, lines)))
                whole = program.settle()
                last = stepped(program, "-=")
                self.assertTrue(last.rgb == whole.rgb, "the last step differs from the picture")
                self.assertSamePicture(last, snapshot(case.keys + "-=", (case.width, case.height), case.textures),
                                       case.name)

    def test_steps_inside_blocks_are_the_snapshots(self):
        with started(textures=True, args=EXPLORE) as program:
            self.assertEqual(program.console.lines()[:2], ["Step keys:", "]    step to the end of the next block"])
            program.keys("d")
            program.settle()
            for keys, so_far in (("]", "d]"), ("==", "d]=="), ("z", "d]==z"), ("[", "d]==z["),
                                 ("z0", "d]==z[z0")):
                with self.subTest(keys=so_far):
                    shot = stepped(program, keys)
                    self.assertSamePicture(shot, snapshot(so_far), so_far)

    def test_an_animation_steps_in_its_last_frame(self):
        for first, keys in (("/h", "]="), ("<<<<<<f", "]==z")):
            with self.subTest(keys=first + keys), started(textures=True, args=EXPLORE) as program:
                program.keys(first)
                program.settle()
                shot = stepped(program, keys)
                self.assertSamePicture(shot, snapshot(first + keys), first + keys)


class WithoutArguments(unittest.TestCase):
    def test_an_unknown_option_is_one_line_and_status_two(self):
        done = subprocess.run([xharness.options.binary, "--bogus"], capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr.splitlines(),
                         ["pixelpipe: unknown option '--bogus'; the options are --explore (the built-in scenes with the step keys)"
                          ", --scene FILE.lua (a scene script), --textures DIR (where textures are looked for), "
                          "--exercise DIR (with --scene: the script as an answer to the exercise) and --help"])

    def test_the_step_keys_do_nothing(self):
        with started(textures=True) as program:
            program.keys("d")
            before = program.settle()
            printed = len(program.console.lines())
            program.keys("]=z[-0H")
            self.assertTrue(program.console.wait_for(lambda lines: "Keybindings:" in lines[printed:]))
            self.assertEqual(program.settle().rgb, before.rgb)
            self.assertEqual(program.console.lines()[printed], "Keybindings:")


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir", "--golden-dir", "--snapshot")
