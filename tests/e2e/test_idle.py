"""A window that waits for the user costs next to no CPU time: the program
does not spin in an idle callback, at start-up or after drawing."""

import time
import unittest

import xharness
from xharness import started

WAIT_SECONDS = 2.0
MAX_CPU_SECONDS = 0.2


class Idle(unittest.TestCase):
    def test_waiting_window_uses_almost_no_cpu(self):
        # At start-up, after an animation, and after a new pixel size.
        for keys in ("", "f", "<"):
            with self.subTest(keys=keys), started() as program:
                program.keys(keys)
                program.settle()
                before = program.cpu_seconds()
                time.sleep(WAIT_SECONDS)
                used = program.cpu_seconds() - before
                self.assertLess(used, MAX_CPU_SECONDS,
                                "%.2f s of CPU in %.0f s of waiting" % (used, WAIT_SECONDS))


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir")
