"""Surroundings that could make the program wait forever: a texture name
that is a FIFO, a link to a standard input that never ends, or a folder;
standard output closed; the window destroyed by another client. The program
never waits on any of them: it keeps answering keys, or ends where its
window is gone."""

import os
import select
import shutil
import subprocess
import tempfile
import time
import unittest

import xdisplay
import xharness
from test_textures import size_line
from xharness import ANIMATION_FRAMES, expect_lines, started

TEXTURE = "clocktower.ppm"
QUIT_SECONDS = 2
END_SECONDS = 3   # after the window is destroyed, the rest of an animation may still be drawn


def remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        os.rmdir(path)
    else:
        os.remove(path)


# What stands in the texture's place, and the standard input it needs to
# block a reader: the test keeps the write end of its pipe open.
NOT_REGULAR_TEXTURES = [
    ("fifo", os.mkfifo, {}),
    ("link to a standard input kept open", lambda path: os.symlink("/dev/stdin", path),
     {"stdin": subprocess.PIPE}),
    ("folder", os.mkdir, {}),
]


class TextureThatIsNoRegularFile(unittest.TestCase):
    def test_is_reported_unopenable_without_waiting_and_a_later_file_is_read(self):
        for name, make, streams in NOT_REGULAR_TEXTURES:
            with self.subTest(texture=name), started(textures=True, **streams) as program:
                path = os.path.join(program.folder, TEXTURE)
                os.remove(path)
                make(path)
                program.key("g")
                expect_lines(self, program, ["scenario 'g'"] + ["Unable to open input file"] * ANIMATION_FRAMES)
                program.settle()

                remove(path)
                shutil.copy(os.path.join(xharness.options.build_dir, TEXTURE), path)
                program.key("g")
                expect_lines(self, program, ["scenario 'g'", size_line(TEXTURE)])
                program.settle()
                self.assertEqual(program.quit(QUIT_SECONDS), 0)
                self.assertEqual(program.console.lines()[program.console.cursor:], [])


class StandardOutputClosed(unittest.TestCase):
    def test_console_text_is_lost_and_keys_are_still_answered(self):
        # Some 8 KB of console text: nine help lines per 'H', and one line
        # per frame of 'g' without its texture.
        with started(textures=False, stdout_closed=True) as program:
            blank = program.capture()
            program.keys("H" * 16 + "g" * 4)
            program.settle()
            program.key("a")
            self.assertNotEqual(program.settle(), blank)
            self.assertEqual(program.quit(QUIT_SECONDS), 0)
            self.assertEqual(program.console.lines(), [])   # standard error stayed quiet


def click(program, x, y):
    xdisplay.run(["xdotool", "mousemove", "--window", program.window, str(x), str(y), "click", "1"])


class StandardOutputElsewhere(unittest.TestCase):
    def test_a_reader_that_leaves_ends_neither_clicks_nor_keys_and_closing_ends_with_0(self):
        # As `pixelpipe | head -c1`: one byte read, then the pipe closed.
        with started(textures=True, stdout=subprocess.PIPE) as program:
            click(program, 300, 200)
            ready, _, _ = select.select([program.process.stdout], [], [], 10)
            self.assertTrue(ready, "the click's history did not reach the pipe")
            self.assertEqual(program.process.stdout.read(1), b"p")
            program.process.stdout.close()
            blank = program.capture()
            for _ in range(3):
                click(program, 300, 200)
            program.keys("Hg")
            self.assertNotEqual(program.settle(), blank, "the window stopped drawing")
            xdisplay.run(["xdotool", "windowclose", program.window])
            self.assertEqual(program.process.wait(timeout=END_SECONDS), 0)

    def test_messages_reach_a_file_as_they_are_printed(self):
        with tempfile.TemporaryFile() as log, started(stdout=log) as program:
            program.key("a")
            deadline = time.monotonic() + 5
            while os.fstat(log.fileno()).st_size == 0 and time.monotonic() < deadline:
                time.sleep(0.05)
            log.seek(0)
            self.assertEqual(log.read(), b"scenario 'a'\n")
            self.assertEqual(program.quit(QUIT_SECONDS), 0)


class WindowDestroyedByAnotherClient(unittest.TestCase):
    def test_ends_the_process_as_q_does(self):
        cases = [("while waiting", "", []),
                 ("while drawing an animation", "g", ["scenario 'g'", size_line(TEXTURE)])]
        for name, keys, lines in cases:
            with self.subTest(name), started(textures=True) as program:
                program.keys(keys)
                xdisplay.run(["xdotool", "windowclose", program.window])
                try:
                    status = program.process.wait(timeout=END_SECONDS)
                except subprocess.TimeoutExpired:
                    self.fail("still running %d s after its window was destroyed" % END_SECONDS)
                self.assertEqual(status, 0)
                program.console.wait_for_end()
                # The window may be gone before the first frame is drawn.
                printed = program.console.lines()
                self.assertEqual(printed, lines[:len(printed)])


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir")
