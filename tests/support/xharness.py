"""Drives the real pixelpipe program in an X server: starts it with its output
on a pseudo-terminal, finds its window, presses keys, resizes the window and
captures it, and ends it."""

import argparse
import contextlib
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pictures
import xdisplay
import xwd
from console import Console

TITLE = "Assignment 2  Quorvane Jan 2006"
START_SIZE = (600, 400)
START_PIXEL_SIZE = 20
ANIMATION_FRAMES = 40   # what scenes f, g and h draw in one redisplay
TEXTURES = ("clocktower.ppm", "brick.ppm")
HELP_LINES = [
    "Keybindings:",
    "a-h  displays the given scenario",
    "H    help: lists keybindings",
    "q    quit",
    ".    toggles pixel grid on and off",
    "/    sets virtual pixel size to one, i.e., makes them real pixels",
    "<    decrease the virtual pixel size",
    ">    increase the virtual pixel size",
]

# Key characters that are not their own X key name.
KEY_NAMES = {".": "period", "/": "slash", "<": "less", ">": "greater", ",": "comma",
             " ": "space", "-": "minus", "+": "plus", "=": "equal", "?": "question",
             "[": "bracketleft", "]": "bracketright"}


def key_name(char):
    return KEY_NAMES.get(char, char)


def _titled_windows():
    found = xdisplay.client(["xdotool", "search", "--name", "^%s$" % TITLE]).stdout.split()
    return [w.decode() for w in found]


def _exists(window):
    return xdisplay.client(["xdotool", "getwindowname", window]).returncode == 0


class Program:
    """One running pixelpipe with its window at `corner` on the screen, its
    standard input `stdin` (a subprocess argument), its standard output
    closed if `stdout_closed`, else `stdout` (a subprocess argument) if
    given, else on the console with standard error; `args` follow the
    window system's own; the window opens at the size `opens`."""

    def __init__(self, binary, workdir, corner=(0, 0), stdin=subprocess.DEVNULL, stdout_closed=False, stdout=None,
                 args=(), opens=START_SIZE):
        self.window = None
        self.folder = workdir
        command = [binary, "-geometry", "+%d+%d" % corner, *args]
        if stdout_closed:
            command = ["/bin/sh", "-c", 'exec "$0" "$@" >&-'] + command
        master, slave = pty.openpty()
        self.process = subprocess.Popen(command, cwd=workdir, stdin=stdin, stdout=slave if stdout is None else stdout,
                                        stderr=slave)
        os.close(slave)
        self.console = Console(master)
        try:
            self.window = self._find_window(corner)
            self.wait_for_size(*opens)
        except Exception:
            self.close()
            raise

    # freeglut does not publish its process id on the window, so the window
    # is known by its title and by the place it was opened at, which no
    # other test's window holds.
    def _find_window(self, corner, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in _titled_windows():
                if self._is_ours(window, corner):
                    return window
            if self.process.poll() is not None:
                raise RuntimeError("pixelpipe ended with status %d before opening its window:\n%s"
                                   % (self.process.returncode, "\n".join(self.console.lines())))
            time.sleep(0.05)
        raise RuntimeError("no window titled %r at %s within %d s" % (TITLE, corner, timeout))

    @staticmethod
    def _is_ours(window, corner):
        try:
            name = xdisplay.run(["xdotool", "getwindowname", window]).decode().rstrip("\n")
            shell = xdisplay.run(["xdotool", "getwindowgeometry", "--shell", window]).decode()
        except RuntimeError:   # closed meanwhile
            return False
        place = dict(line.split("=", 1) for line in shell.split())
        return name == TITLE and (int(place["X"]), int(place["Y"])) == corner

    def key(self, char):
        xdisplay.run(["xdotool", "key", "--window", self.window, key_name(char)])

    def keys(self, chars):
        for char in chars:
            self.key(char)

    def quit(self, timeout=10):
        """Presses 'q' and returns the exit status."""
        # The window is gone before the key's release is sent, which
        # xdotool reports as a failure.
        xdisplay.client(["xdotool", "key", "--window", self.window, "q"], timeout)
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise RuntimeError("pixelpipe still running %d s after 'q'" % timeout) from None
        self.console.wait_for_end(timeout)
        return status

    def resize(self, width, height):
        xdisplay.run(["xdotool", "windowsize", self.window, str(width), str(height)])
        self.wait_for_size(width, height)

    # xwd looks at every window that overlaps this one; when another test's
    # window closes at that moment, it fails, so it is tried again.
    def capture(self, attempts=5):
        for attempt in range(attempts):
            try:
                return xwd.parse(xdisplay.run(["xwd", "-id", self.window, "-silent"]))
            except RuntimeError:
                if self.process.poll() is not None:
                    raise RuntimeError("pixelpipe ended with status %d; its last lines:\n%s" % (
                        self.process.returncode, "\n".join(self.console.lines()[-10:]))) from None
                if attempt == attempts - 1 or not _exists(self.window):
                    raise
                time.sleep(0.05)

    def wait_for_size(self, width, height, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            try:
                shot = self.capture()
                if (shot.width, shot.height) == (width, height):
                    return shot
            except RuntimeError:   # not mapped yet, unless the process is gone
                if self.process.poll() is not None:
                    raise
                shot = None
            if time.monotonic() > deadline:
                got = "%d x %d" % (shot.width, shot.height) if shot else "nothing"
                raise RuntimeError("window is not %d x %d within %d s (captured %s)"
                                   % (width, height, timeout, got))
            time.sleep(0.05)

    def settle(self, quiet=0.5, timeout=20):
        """The window's picture once it has not changed for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        last = self.capture()
        since = time.monotonic()
        while time.monotonic() - since < quiet:
            if time.monotonic() > deadline:
                raise RuntimeError("window still changing after %d s" % timeout)
            time.sleep(0.05)
            shot = self.capture()
            if shot != last:
                last, since = shot, time.monotonic()
        return last

    def cpu_seconds(self):
        """User and system time the process has used so far."""
        with open("/proc/%d/stat" % self.process.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def close(self, timeout=5):
        """Ends the process, and waits until the X server has removed its
        window, so that the next window at this place is not taken for it."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process.stdin:
            self.process.stdin.close()
        self.console.wait_for_end(timeout)
        deadline = time.monotonic() + timeout
        while self.window and _exists(self.window) and time.monotonic() < deadline:
            time.sleep(0.05)


@contextlib.contextmanager
def workdir(build_dir, textures):
    """A fresh working folder, with copies of the build's sample textures
    if `textures`, else empty."""
    with tempfile.TemporaryDirectory(prefix="pixelpipe-e2e-") as folder:
        if textures:
            for name in TEXTURES:
                shutil.copy(os.path.join(build_dir, name), folder)
        yield folder


@contextlib.contextmanager
def running(binary, folder, size=START_SIZE, **streams):
    """pixelpipe started in `folder`, on a place of the screen big enough
    for a window of `size`, with Program's `streams` options; ended on
    leaving."""
    width, height = max(size[0], START_SIZE[0]), max(size[1], START_SIZE[1])
    with xdisplay.window_place(width, height) as corner:
        program = Program(binary, folder, corner, **streams)
        try:
            yield program
        finally:
            program.close()


options = None   # the command line of the running test script


def snapshot(args, folder):
    """The snapshot program's picture (as a capture) and printed lines, for
    the tests given --snapshot."""
    out = os.path.join(folder, "snapshot.ppm")
    done = subprocess.run([options.snapshot, *args, "-o", out], capture_output=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError("snapshot %s failed: %s" % (args, done.stderr.decode()))
    picture = pictures.read_ppm(out)
    return xwd.Capture(picture.width, picture.height, picture.rgb_bytes()), done.stdout.decode().splitlines()


def main(*names, display=True):
    """Runs the calling script's test cases with the options `names` of its
    command line (paths) in `options`; on the X display if `display`."""
    global options
    parser = argparse.ArgumentParser()
    for name in names:
        parser.add_argument(name, required=True)
    options, rest = parser.parse_known_args()
    with xdisplay.display() if display else contextlib.nullcontext():
        result = unittest.main(module="__main__", argv=sys.argv[:1] + rest, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


@contextlib.contextmanager
def started(textures=False, size=START_SIZE, **streams):
    """pixelpipe of the command line in a fresh working folder, its window
    drawn and still."""
    with workdir(options.build_dir, textures) as folder, \
            running(options.binary, folder, size, **streams) as program:
        program.settle()
        yield program


def expect_lines(test, program, lines, timeout=10):
    """The next lines the program prints are exactly `lines`."""
    got = []
    for _ in lines:
        line = program.console.next_line(timeout)
        if line is None:
            break
        got.append(line)
    test.assertEqual(got, list(lines))
