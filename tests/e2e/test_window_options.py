"""The window's options: --help prints the usage, the keys and the step keys
without needing a display; without a display the window says in one line
what to do instead; --textures names the texture folder of the built-in
scenes and comes first for a scene script, whose own folder is looked in
next; a texture found nowhere is the reader's line and a warning naming it;
the title is the window's own, whatever the options."""

import os
import shutil
import subprocess
import tempfile
import unittest

import xdisplay
import xharness
from xharness import HELP_LINES, TITLE, snapshot, started


def window_alone(*args, display=None):
    """The window program's status and output, run without an X display
    (or with `display`, one that cannot be opened)."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XAUTHORITY")}
    if display:
        env["DISPLAY"] = display
    return subprocess.run([xharness.options.binary, *args], env=env, capture_output=True, timeout=20)


def in_order(wanted, lines):
    found = iter(lines)
    return all(any(line == want for line in found) for want in wanted)


class Help(unittest.TestCase):
    def test_help_needs_no_display_and_lists_options_folders_and_every_key(self):
        done = window_alone("--help")
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
        lines = done.stdout.decode().splitlines()
        self.assertTrue(lines[0].startswith("Usage: pixelpipe "), lines[0])
        for words in ("--explore", "--scene FILE.lua", "--textures DIR", "own folder, then beside this program",
                      "xvfb-run", "pixelpipe-snapshot"):
            self.assertIn(words, done.stdout.decode())
        self.assertTrue(in_order(HELP_LINES, lines), "the H text is not there as H prints it")
        self.assertIn("Step keys:", lines)

    def test_without_a_display_one_line_says_what_to_do(self):
        for display, problem in ((None, "no X display (DISPLAY is not set)"),
                                 (":4242", "cannot open the X display ':4242'")):
            for args in ([], ["--scene", "floor.lua"]):
                with self.subTest(display=display, args=args):
                    done = window_alone(*args, display=display)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stdout, b"")
                    line = done.stderr.decode()
                    self.assertTrue(line.startswith("pixelpipe: %s; run it on a virtual display with xvfb-run" % problem),
                                    line)
                    self.assertEqual(line.count("\n"), 1)
                    self.assertIn("pixelpipe-snapshot", line)


class Textures(unittest.TestCase):
    def test_the_texture_folder_of_the_built_in_scenes(self):
        with tempfile.TemporaryDirectory() as folder:
            textures = os.path.join(folder, "textures")
            os.mkdir(textures)
            shutil.copy(os.path.join(xharness.options.build_dir, "brick.ppm"), os.path.join(textures, "clocktower.ppm"))
            expected, _ = snapshot(["--textures", textures, "--keys", "g"], folder)
            with started(args=["--textures", textures]) as program:
                program.key("g")
                lines = ["scenario 'g'", "clocktower.ppm: 256 x 256 image"]
                if not program.console.wait_for(lambda got: got == lines):
                    self.fail("printed %r" % program.console.lines())
                self.assertTrue(program.settle().rgb == expected.rgb, "not drawn with the folder's texture")

    def test_a_scripts_own_folder_then_a_warning_naming_the_folders(self):
        with tempfile.TemporaryDirectory() as folder:
            scripts = os.path.join(folder, "scripts")
            os.mkdir(scripts)
            shutil.copy(os.path.join(xharness.options.build_dir, "brick.ppm"), os.path.join(scripts, "wall.ppm"))
            triangle = (b"myBegin(TRIANGLES)\nmyTexCoord(0, 0) myVertex(-1, -1, 0) myTexCoord(1, 0) "
                        b"myVertex(1, -1, 0)\nmyTexCoord(1, 1) myVertex(1, 1, 0)\nmyEnd()\n")
            found, missing = os.path.join(scripts, "found.lua"), os.path.join(scripts, "missing.lua")
            with open(found, "wb") as f:
                f.write(b"myBindTexture('wall.ppm')\n" + triangle)
            with open(missing, "wb") as f:
                f.write(b"\nmyBindTexture('nowhere.ppm')\n" + triangle)
            for script, lines in ((found, ["wall.ppm: 256 x 256 image"]),
                                  (missing, ["Unable to open input file",
                                             "%s:2: warning: texture 'nowhere.ppm' found in none of '.', '%s' and "
                                             "'%s'; vertex colours show instead"
                                             % (missing, scripts, os.path.realpath(xharness.options.build_dir))])):
                with self.subTest(script=os.path.basename(script)), started(args=["--scene", script]) as program:
                    expected, printed = snapshot(["--scene", script, "--window", "600x400"], folder)
                    self.assertEqual(printed, lines)
                    if not program.console.wait_for(lambda got: got[-len(lines):] == lines):
                        self.fail("printed %r" % program.console.lines())
                    self.assertTrue(program.settle().rgb == expected.rgb, "not the snapshot program's picture")


class Title(unittest.TestCase):
    def test_the_title_is_the_windows_own_with_any_option(self):
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "s.lua")
            with open(script, "wb") as f:
                f.write(b"myLoadIdentity()\n")
            for args in ([], ["--explore"], ["--scene", script, "--textures", folder],
                         ["--scene=" + script, "--textures=" + folder]):
                with self.subTest(args=args), started(args=args) as program:
                    name = xdisplay.run(["xdotool", "getwindowname", program.window]).decode()
                    self.assertEqual(name, TITLE + "\n")


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir", "--snapshot")
