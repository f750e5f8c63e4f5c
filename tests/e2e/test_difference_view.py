"""The window's key v with a scene script whose stage differs from
pixelpipe's: the "differs from pixelpipe" view, the snapshot program's
picture of it, and its count printed; v again shows the scene. Without a
script v is no key of the window; with a script that replaces no stage it
says so and marks nothing."""

import os
import tempfile
import unittest

import xharness
from xharness import snapshot, started

TRIANGLE = """myBegin(TRIANGLES)
myColor(1, 0, 0)
myVertex(-0.5, -0.5, 0) myVertex(0.5, -0.5, 0) myVertex(0, 0.5, 0)
myEnd()
"""
# Off by half a pixel: the triangle lands up and to the right.
OFF_BY_HALF = ("stage.viewport = function(x, y, w, h) return (x + 1) * 0.5 * w + 0.5, (y + 1) * 0.5 * h + 0.5 end\n"
               + TRIANGLE)


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path


class DifferenceView(unittest.TestCase):
    def test_v_shows_where_the_stage_differs_and_prints_the_count(self):
        with tempfile.TemporaryDirectory() as folder:
            script = write(folder, "half.lua", OFF_BY_HALF)
            expected, said = snapshot(["--scene", script, "--show", "difference"], folder)
            scene, _ = snapshot(["--scene", script], folder)
            count = [line for line in said if line.startswith("differs from pixelpipe: ")]
            self.assertEqual(len(count), 1, said)
            self.assertRegex(count[0], r"^differs from pixelpipe: [1-9]\d* pixels \(\d+ missing")
            with started(args=["--scene", script]) as program:
                self.assertTrue(program.settle().rgb == scene.rgb)
                before = len(program.console.lines())
                program.keys("v")
                self.assertTrue(program.console.wait_for(lambda got: count[0] in got[before:], timeout=20),
                                program.console.lines())
                self.assertTrue(program.settle().rgb == expected.rgb, "the window's view is not the snapshot's")
                program.keys("v")
                self.assertTrue(program.console.wait_for(lambda got: "difference view off" in got[before:], timeout=20))
                self.assertTrue(program.settle().rgb == scene.rgb)

    def test_v_without_a_stage_script(self):
        with tempfile.TemporaryDirectory() as folder:
            plain = write(folder, "plain.lua", TRIANGLE)
            with started() as program:
                shot, before = program.settle(), program.console.lines()
                program.keys("v")
                self.assertTrue(program.settle().rgb == shot.rgb)
                self.assertEqual(program.console.lines(), before)
            with started(args=["--scene", plain]) as program:
                before = len(program.console.lines())
                program.keys("v")
                self.assertTrue(program.console.wait_for(
                    lambda got: "differs from pixelpipe: no pixels, the scene replaces no stage" in got[before:],
                    timeout=20), program.console.lines())


if __name__ == "__main__":
    xharness.main("--binary", "--build-dir", "--snapshot")
