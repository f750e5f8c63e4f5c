"""The X display of the end-to-end tests: the one $DISPLAY names, or else a
private Xvfb started and stopped here; and places on its screen for the
windows of tests that run side by side.

Without a window manager or backing store, a window that another covers
reads back the other's pixels, so every test's window gets a place of its
own: the screen is cut into cells, and a window holds a lock on each cell it
covers for as long as it lives."""

import contextlib
import fcntl
import os
import select
import subprocess
import tempfile
import time

SCREEN = "1920x1200x24"   # room for a 1000 x 700 window beside the unplaced corner
CELL_WIDTH = 320
CELL_HEIGHT = 256
# Where GLUT opens a window that is given no place: kept free for it.
UNPLACED = (0, 0, 600, 400)


def client(args, timeout=10, attempts=5):
    """The finished run of a short X client, which must end within timeout.
    A server that resets when its last client leaves refuses connections
    for a moment, so a client that cannot open the display tries again."""
    for _ in range(attempts):
        try:
            done = subprocess.run(args, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise RuntimeError("%s did not finish within %d s" % (args[0], timeout)) from None
        if done.returncode == 0 or b"open display" not in done.stderr:
            break
        time.sleep(0.1)
    return done


def run(args, timeout=10):
    """Output of a short X client; a clear error if it fails."""
    done = client(args, timeout)
    if done.returncode != 0:
        message = " ".join(done.stderr.decode(errors="replace").split())
        raise RuntimeError("%s failed: %s" % (" ".join(args), message or "status %d" % done.returncode))
    return done.stdout


def _read_display_number(fd, timeout):
    deadline = time.monotonic() + timeout
    text = b""
    while not text.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError("Xvfb did not report its display within %d s" % timeout)
        chunk = os.read(fd, 64)
        if not chunk:
            raise RuntimeError("Xvfb ended before reporting its display")
        text += chunk
    return text.decode().strip()


def _stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


@contextlib.contextmanager
def private_xvfb(timeout=10):
    """Starts Xvfb on a free display number and sets DISPLAY while inside."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", SCREEN, "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    saved = os.environ.get("DISPLAY")
    try:
        os.environ["DISPLAY"] = ":" + _read_display_number(read_end, timeout)
        yield os.environ["DISPLAY"]
    finally:
        os.close(read_end)
        _stop(server)
        if saved is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = saved


@contextlib.contextmanager
def display():
    """The display in $DISPLAY if set, otherwise a private one."""
    if os.environ.get("DISPLAY"):
        yield os.environ["DISPLAY"]
    else:
        with private_xvfb() as name:
            yield name


def screen_size():
    width, height = run(["xdotool", "getdisplaygeometry"]).split()
    return int(width), int(height)


def _cell_lock_dir():
    name = "".join(c if c.isalnum() else "_" for c in os.environ["DISPLAY"])
    path = os.path.join(tempfile.gettempdir(), "pixelpipe-e2e-cells-%d" % os.getuid(), name)
    os.makedirs(path, exist_ok=True)
    return path


def _try_lock_all(paths):
    """Locks every file or none; returns the open locked files or None."""
    held = []
    for path in paths:
        f = open(path, "a")
        try:
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            f.close()
            for h in held:
                h.close()
            return None
        held.append(f)
    return held


def _overlaps_unplaced(left, top, width, height):
    x, y, w, h = UNPLACED
    return left < x + w and x < left + width and top < y + h and y < top + height


def _candidate_places(width, height, screen_width, screen_height):
    """Cell corners where the window fits on the screen, clear of the
    unplaced windows' corner, with the cells it covers."""
    columns = -(-width // CELL_WIDTH)
    rows = -(-height // CELL_HEIGHT)
    for top in range(0, screen_height - height + 1, CELL_HEIGHT):
        for left in range(0, screen_width - width + 1, CELL_WIDTH):
            if not _overlaps_unplaced(left, top, width, height):
                cells = [(left // CELL_WIDTH + i, top // CELL_HEIGHT + j)
                         for j in range(rows) for i in range(columns)]
                yield (left, top), cells


@contextlib.contextmanager
def window_place(width, height, timeout=60):
    """A top-left corner (x, y) for a width x height window that no other
    test's window overlaps while inside."""
    screen_width, screen_height = screen_size()
    places = list(_candidate_places(width, height, screen_width, screen_height))
    if not places:
        raise RuntimeError("a %d x %d window does not fit on the %d x %d screen"
                           % (width, height, screen_width, screen_height))
    lock_dir = _cell_lock_dir()
    deadline = time.monotonic() + timeout
    while True:
        for corner, cells in places:
            held = _try_lock_all([os.path.join(lock_dir, "%d_%d" % c) for c in cells])
            if held is not None:
                try:
                    yield corner
                finally:
                    for f in held:
                        f.close()
                return
        if time.monotonic() > deadline:
            raise RuntimeError("no free place for a %d x %d window within %d s" % (width, height, timeout))
        time.sleep(0.1)
