"""Scene scripts in the real window: every golden row with its letter scene
replaced by the scene's script shows what the snapshot program draws, screen
pixel for screen pixel, and prints what it prints; 's' reads the file again
and a new modification time redraws it; each structural mistake prints its
warnings and draws what the script without it draws; after each bad script
the window prints its one line, still answers 'H' and draws 'c' as before; without
arguments 's' does nothing; bad arguments are one line and status 2."""

import os
import subprocess
import tempfile
import time
import unittest

import golden_cases
import pictures
import script_cases
import xharness
from script_cases import SCENES

# A display ends within a second of work; the rest is room for a busy machine.
QUIT_SECONDS = 5
from xharness import HELP_LINES, START_SIZE, snapshot, started


def shown_after(program, keys, lines):
    """The settled picture once `keys` are pressed and the window has
    printed exactly `lines` since it started."""
    program.keys(keys)
    if not program.console.wait_for(lambda got: got == lines, timeout=20):
        got = program.console.lines()
        raise AssertionError("printed %r, want %r" % (got[-12:], lines[len(got) - 12:]))
    return program.settle()


_workbench_help = []


def workbench_help():
    """The lines a window started with the workbench keys prints first."""
    if not _workbench_help:
        with started(args=["--explore"]) as program:
            _workbench_help.extend(program.console.lines())
    return list(_workbench_help)


def write_script(path, text, mtime):
    with open(path, "wb") as f:
        f.write(text)
    os.utime(path, (mtime, mtime))


class GoldenRowsAsScripts(unittest.TestCase):
    def test_every_row_shows_and_prints_what_the_snapshot_program_does(self):
        for case in golden_cases.read_table(os.path.join(xharness.options.golden_dir, "cases.tsv")):
            replaced = script_cases.scripted(case.keys)
            if not replaced:
                continue
            letter, keys = replaced
            script = os.path.join(SCENES, letter + ".lua")
            with self.subTest(case=case.name), tempfile.TemporaryDirectory() as folder:
                textures = xharness.options.build_dir if case.textures else folder
                drawn, lines = snapshot(["--scene", script, "--window", "%dx%d" % (case.width, case.height),
                                         "--keys", keys, "--textures", textures], folder)
                with started(textures=case.textures, size=(case.width, case.height),
                             args=["--scene", script]) as program:
                    if (case.width, case.height) != START_SIZE:
                        program.resize(case.width, case.height)
                        program.settle()
                    shot = shown_after(program, keys, workbench_help() + lines)
                self.assertEqual((shot.width, shot.height), (drawn.width, drawn.height))
                self.assertTrue(shot.rgb == drawn.rgb, "the window's picture is not the snapshot program's")


class ReadingAgain(unittest.TestCase):
    RED = b"myLoadIdentity()\nmyColor(1, 0, 0)\nmyBegin(POINTS) myVertex(0, 0, 0) myEnd()\n"
    BLUE = RED.replace(b"(1, 0, 0)", b"(0, 0, 1)")
    GREEN = RED.replace(b"(1, 0, 0)", b"(0, 1, 0)")

    def test_s_reads_the_file_again_and_a_new_time_redraws_it_on_screen(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "point.lua")
            write_script(path, self.RED, 1000000000)
            with started(args=["--scene", path]) as program:
                red = program.settle()
                program.key("c")
                write_script(path, self.BLUE, 1000000000)   # same time: only 's' sees it
                blue = shown_after(program, "s", workbench_help() + ["scenario 'c'", "scene '%s'" % path])
                write_script(path, self.GREEN, 1000000100)
                if not program.console.wait_for(lambda got: got.count("scene '%s'" % path) == 2):
                    raise AssertionError("no redraw after the file changed: %r" % program.console.lines())
                green = program.settle()
        virtual = [pictures.virtual_picture(s, 30, 20).at(15, 10) for s in (red, blue, green)]
        self.assertEqual(virtual, [(255, 0, 0), (0, 0, 255), (0, 255, 0)])


class BadScripts(unittest.TestCase):
    def test_each_prints_its_line_and_then_H_answers_and_c_draws_as_before(self):
        with tempfile.TemporaryDirectory() as folder:
            c_drawn, _ = snapshot(["--keys", "c", "--textures", xharness.options.build_dir], folder)
            path = os.path.join(folder, "bad.lua")
            write_script(path, b"myLoadIdentity()\n", 1000000000)
            with started(textures=True, args=["--scene", path]) as program:
                printed = workbench_help() + ["scenario 'c'"]
                shown_after(program, "c", printed)
                for number, (name, text, line) in enumerate(script_cases.BAD_SCRIPTS):
                    with self.subTest(script=name):
                        write_script(path, text, 1000000000 + number)
                        # Each key waits for the last one's display, so that each
                        # has its own: 's' and 'H' both print the failure.
                        failure = "%s:%s" % (path, line)
                        printed += ["scene '%s'" % path, failure]
                        shown_after(program, "s", printed)
                        printed += HELP_LINES + [failure]
                        shown_after(program, "H", printed)
                        printed += ["scenario 'c'"]
                        shot = shown_after(program, "c", printed)
                        self.assertTrue(shot.rgb == c_drawn.rgb, "scene c is not drawn as before")


    def test_after_each_q_quits_at_once(self):
        # In a window of its own: 's' shows the script once more, and the
        # 'q' behind it must be answered within a display's time (an
        # animation's frames may be cut short by it).
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "bad.lua")
            for name, text, _ in script_cases.BAD_SCRIPTS:
                with self.subTest(script=name):
                    write_script(path, text, 1000000000)
                    with started(args=["--scene", path]) as program:
                        program.keys("s")
                        self.assertEqual(program.quit(QUIT_SECONDS), 0)
                        self.assertIn("scene '%s'" % path, program.console.lines())


class WarnedScripts(unittest.TestCase):
    def test_each_mistake_prints_its_warnings_and_draws_as_the_script_without_it(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "warned.lua")
            clean = os.path.join(folder, "clean.lua")
            write_script(path, b"myLoadIdentity()\n", 1000000000)
            with started(args=["--scene", path]) as program:
                printed = workbench_help()
                program.console.wait_for(lambda got: got == printed)
                for name, text, warnings, same_picture in script_cases.WARNED_SCRIPTS:
                    with self.subTest(script=name):
                        write_script(clean, same_picture, 1000000000)
                        expected, _ = snapshot(["--scene", clean], folder)
                        # One modification time for all, so that only 's' redraws.
                        write_script(path, text, 1000000000)
                        printed += ["scene '%s'" % path] + ["%s:%s" % (path, w) for w in warnings]
                        shot = shown_after(program, "s", printed)
                        self.assertTrue(shot.rgb == expected.rgb, "draws another picture than without the mistake")


class WithoutArguments(unittest.TestCase):
    def test_s_does_nothing(self):
        with started() as program:
            before = program.settle()
            program.keys("sH")
            if not program.console.wait_for(lambda got: got == HELP_LINES):
                self.fail("printed %r" % program.console.lines())
            self.assertEqual(program.settle(), before)


class BadArguments(unittest.TestCase):
    def test_each_is_one_line_and_its_status(self):
        with tempfile.TemporaryDirectory() as folder:
            for args, status, words in ((["--scene"], 2, "--scene needs the scene script's file"),
                                        (["--bogus"], 2, "unknown option '--bogus'"),
                                        (["--scene", "missing.lua"], 1,
                                         "missing.lua: cannot read the scene script: No such file or directory"),
                                        # The '=' form, as the other programs take it.
                                        (["--scene="], 2, "--scene needs the scene script's file"),
                                        (["--scene=missing.lua"], 1,
                                         "missing.lua: cannot read the scene script: No such file or directory"),
                                        (["--textures=nowhere"], 1, "texture folder 'nowhere': "),
                                        (["--exercise="], 2, "--exercise needs the exercise's folder"),
                                        (["--scenery=x.lua"], 2, "unknown option '--scenery=x.lua'")):
                with self.subTest(args=args):
                    done = subprocess.run([xharness.options.binary, *args], cwd=folder, capture_output=True,
                                          timeout=20)
                    self.assertEqual(done.returncode, status)
                    self.assertTrue(done.stderr.decode().startswith("pixelpipe: "), done.stderr)
                    self.assertIn(words, done.stderr.decode())
                    self.assertEqual(done.stderr.decode().count("\n"), 1)


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir", "--golden-dir", "--snapshot")
