"""The window with --exercise: the answer shown as the exercise sets the
window up, the check's line at each display, and the key x showing the
goal and the difference picture, each the snapshot program's picture of
the same; x does nothing in the window without arguments; --exercise
without --scene is one line and status 2."""

import os
import subprocess
import tempfile
import unittest

import xharness
from xharness import snapshot, started

COURSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "exercises")


class ExerciseWindow(unittest.TestCase):
    # (exercise, the window's size, the check's line of its start): a
    # stage exercise shows the scene that differs first.
    CASES = [
        ("03_shared_edge", xharness.START_SIZE, "9 pixels differ (frame 1: 9 colour)"),
        ("15_fill_rule", (640, 320), "333 pixels differ (pairs.lua: 212 extra, 60 colour; scene b: 61 extra)"),
    ]

    def test_x_shows_the_goal_then_the_difference_as_the_snapshot_draws_them(self):
        for name, size, verdict in self.CASES:
            with self.subTest(exercise=name):
                self.shows_goal_difference_and_yours(name, size, verdict)

    def shows_goal_difference_and_yours(self, name, size, verdict):
        exercise = os.path.abspath(os.path.join(COURSE, name))
        start = os.path.join(exercise, "start.lua")
        line = start + ": " + verdict
        with tempfile.TemporaryDirectory() as folder, \
                started(size=size, opens=size, args=["--exercise", exercise, "--scene", start]) as program:
            self.assertIn(line, program.console.lines())
            for show, said in (("goal", "showing goal"), ("difference", "showing difference"), ("yours", "showing yours")):
                with self.subTest(show=show):
                    count = len(program.console.lines())
                    program.keys("x")
                    self.assertTrue(program.console.wait_for(
                        lambda got: said in got[count:] and line in got[count:], timeout=20), program.console.lines())
                    shot = program.settle()
                    expected, _ = snapshot(["--exercise", exercise, "--scene", start, "--show", show], folder)
                    self.assertTrue(shot.rgb == expected.rgb, "the window's %s is not the snapshot's" % show)

    def test_without_arguments_x_does_nothing(self):
        with started() as program:
            before = program.console.lines()
            shot = program.settle()
            program.keys("x")
            self.assertTrue(program.settle().rgb == shot.rgb)
            self.assertEqual(program.console.lines(), before)

    def test_an_exercise_without_an_answer_is_one_line_and_status_2(self):
        done = subprocess.run([xharness.options.binary, "--exercise", os.path.join(COURSE, "01_points")],
                              capture_output=True, timeout=20)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr.decode(), "pixelpipe: --exercise shows an answer: give --scene ANSWER.lua too\n")


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir", "--snapshot")
