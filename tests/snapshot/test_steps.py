"""The snapshot program's step cursor, depth view and timeline: the last
step is the whole picture, the step keys and --step agree, the timeline's
counts add up, and every bad step is one line and status 2."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest

import golden_cases
import pictures

options = None


def run(*args, textures=None):
    return subprocess.run([os.path.abspath(options.snapshot), "--textures", textures or options.build_dir, *args],
                          capture_output=True, text=True, timeout=60)


def timeline(*args, textures=None):
    done = run(*args, "--timeline", "--json", textures=textures)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


class Steps(unittest.TestCase):
    def picture(self, folder, name, *args, textures=None):
        path = os.path.join(folder, name)
        done = run(*args, "-o", path, textures=textures)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(path, "rb") as f:
            return f.read()

    def test_the_last_step_is_the_whole_picture_for_every_row(self):
        for case in golden_cases.read_table(os.path.join(options.golden_dir, "cases.tsv")):
            with self.subTest(case=case.name), tempfile.TemporaryDirectory() as folder:
                textures = options.build_dir if case.textures else folder
                args = ["--window", "%dx%d" % (case.width, case.height), "--keys", case.keys]
                blocks = timeline(*args, textures=textures)["blocks"]
                if not blocks:
                    continue
                whole = self.picture(folder, "whole.ppm", *args, textures=textures)
                step = self.picture(folder, "step.ppm", *args, "--step", str(len(blocks)), textures=textures)
                self.assertTrue(whole == step, "the last step differs from the picture")

    def test_a_frame_of_an_animation_ends_on_that_frame(self):
        with tempfile.TemporaryDirectory() as folder:
            frame = self.picture(folder, "f.ppm", "--keys", "/f", "--frame", "12")
            step = self.picture(folder, "s.ppm", "--keys", "/f", "--frame", "12", "--step", "3")
            self.assertTrue(frame == step)
            self.assertEqual(timeline("--keys", "/f", "--frame", "12")["frame"], 12)

    def test_the_step_keys_give_the_pictures_of_step(self):
        cases = [("d]]", "2"), ("d]", "1"), ("d]=", "2.1"), ("d]]=-", "2.175"), ("f]==", "2.2"), ("b]]", "2")]
        with tempfile.TemporaryDirectory() as folder:
            for keys, step in cases:
                with self.subTest(keys=keys):
                    by_keys = self.picture(folder, "k.ppm", "--keys", keys)
                    by_step = self.picture(folder, "s.ppm", "--keys", keys[0], "--step", step)
                    self.assertTrue(by_keys == by_step)
                    if "=" in keys:
                        whole = self.picture(folder, "w.ppm", "--keys", keys[0])
                        self.assertFalse(by_keys == whole, "a step inside a block shows less, and its ring")

    def test_the_timeline_counts_add_up_and_name_the_step(self):
        found = timeline("--keys", "tg", "--step", "1.40")
        self.assertEqual((found["scene"], found["frame"], found["grid"]), ("g", 40, [31, 21]))
        for block in found["blocks"]:
            x0, y0, x1, y1 = block["box"]
            self.assertEqual(block["tested"], (x1 - x0 + 1) * (y1 - y0 + 1))
            self.assertEqual(block["inside"], block["drawn"] + block["hidden"])
            self.assertEqual((block["type"], len(block["corners"])), ("triangles", 3))
            self.assertEqual(block["texture"], {"file": "clocktower.ppm", "mode": "perspective", "addressing": "wrap"})
            for corner in block["corners"]:
                clip = corner["clip"]
                self.assertAlmostEqual(corner["depth"], clip[2] / clip[3], places=5)
        self.assertEqual(found["step"]["block"], 1)
        self.assertEqual(found["step"]["test"], 40)
        self.assertIn(found["step"]["verdict"], ("drawn", "hidden", "outside"))
        self.assertIsNone(timeline("--keys", "tg")["step"])
        points = timeline("--keys", "a")["blocks"][0]
        self.assertEqual((points["type"], points["tested"], points["drawn"], points["box"]), ("points", 3, 3, [15, 10, 23, 15]))

    def test_the_timeline_names_the_script_lines_of_blocks_and_corners(self):
        lines = ["myLoadIdentity()", "myBegin(TRIANGLES)", "myVertex(0, 0, 0)", "myVertex(0.5, 0, 0)",
                 "myVertex(0.5, 0.5, 0)", "myEnd()", "myBegin(POINTS) myVertex(0, 0, 0) myEnd()"]
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "lines.lua")
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
            triangle, points = timeline("--scene", script)["blocks"]
            text = run("--scene", script, "--timeline").stdout
        self.assertEqual(triangle["source"], {"file": script, "line": 2})
        self.assertEqual([c["line"] for c in triangle["corners"]], [3, 4, 5])
        self.assertEqual((points["source"]["line"], points["corners"][0]["line"]), (7, 7))
        self.assertIn("block 1 (%s:2), triangle of 3 vertices" % script, text)
        built_in = timeline("--keys", "c")["blocks"][0]
        self.assertIsNone(built_in["source"])
        self.assertNotIn("line", built_in["corners"][0])

    def test_the_depth_view_is_grey_where_triangles_drew_and_pale_elsewhere(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "depth.ppm")
            done = run("--keys", "c", "--depth", "--virtual", "-o", path)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("depth view: every depth written is 0 (grey)", done.stdout)
            depth = pictures.read_ppm(path)
            colours = pictures.read_ppm(self.write(folder, "c.ppm", "--keys", "c", "--virtual"))
            for y in range(depth.height):
                for x in range(depth.width):
                    drawn = colours.at(x, y) != (255, 255, 255)
                    r, g, b = depth.at(x, y)
                    self.assertEqual(r == g == b, drawn, (x, y, depth.at(x, y)))

    def write(self, folder, name, *args):
        self.picture(folder, name, *args)
        return os.path.join(folder, name)


class BadSteps(unittest.TestCase):
    CASES = [
        (["--keys", "d", "--step", "3"], "--step 3: the frame has blocks 1 ... 2"),
        (["--keys", "d", "--step", "1.55"], "--step 1.55: block 1 has 54 pixel tests"),
        (["--keys", "d", "--step", "1.99999999999999999999"], "--step 1.99999999999999999999: block 1 has 54"),
        (["--step", "1"], "--step 1: the frame has no blocks"),
        (["--keys", "d", "--step", "0"], "bad --step '0'"),
        (["--keys", "d", "--step", "1."], "bad --step '1.'"),
        (["--keys", "d", "--step", "x.2"], "bad --step 'x.2'"),
        (["--keys", "d", "--step", "1.-1"], "bad --step '1.-1'"),
        (["--keys", "d", "--step", "1", "--history", "1,1"], "--history tells of the whole frame"),
        (["--keys", "d]", "--history", "1,1"], "--history tells of the whole frame"),
        (["--keys", "d", "--json"], "--json prints a pixel's history or the timeline"),
        (["--keys", "d", "--timeline", "--history", "1,1"], "give one of them"),
    ]

    def test_each_is_one_line_status_two_and_no_file(self):
        for args, words in self.CASES:
            with self.subTest(args=" ".join(args)), tempfile.TemporaryDirectory() as folder:
                done = run(*args, "-o", os.path.join(folder, "out.png"))
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertIn(words, done.stderr)
                self.assertEqual(os.listdir(folder), [])

    def test_the_script_key_is_no_step_key(self):
        # 's' shows the whole script again: a history of it is a whole frame's.
        script = os.path.join(options.golden_dir, "..", "..", "scenes", "c.lua")
        again = run("--scene", script, "--keys", "ds", "--history", "15,10", "--json")
        self.assertEqual(again.returncode, 0, again.stderr)
        first = run("--scene", script, "--history", "15,10", "--json")
        self.assertEqual(json.loads(again.stdout), json.loads(first.stdout))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--snapshot", "--build-dir", "--golden-dir"):
        parser.add_argument(name, required=True)
    options, rest = parser.parse_known_args()
    result = unittest.main(argv=sys.argv[:1] + rest, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
