"""A scene script's own stages in the snapshot program: each of the
pipeline's stages written in Lua draws every golden row as the pipeline
does, so each is called with the right numbers at the right place; wrong
stages give the differences they must, in the difference view, the history
and the timeline. (A failing stage is one line on its own line: its cases
are in the table of bad scripts.)"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import unittest

import golden_cases
import script_cases
import stage_cases
from script_cases import SCENES, write

options = None

KIND_COLOURS = {(255, 0, 255): "missing", (0, 255, 255): "extra", (255, 255, 0): "colour"}


def run(*args, cwd=None, program=None):
    return subprocess.run([os.path.abspath(program or options.snapshot), *args], capture_output=True, timeout=120,
                          cwd=cwd)


def read_ppm(path):
    """(width, height, rows of (r, g, b) from the top)."""
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
    return width, height, [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                           for y in range(height)]


def picture(case, keys, folder, name, *extra):
    """The PPM bytes of the row drawn with `keys`, or the failure; without
    textures, by a program that has none beside it either."""
    out = os.path.join(folder, name + ".ppm")
    textures = options.build_dir if case.textures else folder
    program = None if case.textures else os.path.join(folder, "bin", os.path.basename(options.snapshot))
    done = run("--window", "%dx%d" % (case.width, case.height), "--keys", keys, "--textures", textures,
               "-o", out, *extra, program=program)
    if done.returncode != 0:
        return done.stderr
    with open(out, "rb") as f:
        return f.read()


class OwnStagesInLua(unittest.TestCase):
    def test_each_draws_every_golden_row_as_the_pipeline(self):
        runs = {}
        with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(4) as pool:
            script_cases.lone_program(options.snapshot, folder)
            for case in golden_cases.read_table(os.path.join(options.golden_dir, "cases.tsv")):
                letter, keys = script_cases.scripted(case.keys)
                perspective = case.keys.count("t") % 2 == 1
                with open(os.path.join(SCENES, letter + ".lua")) as f:
                    scene = f.read()
                built_in = script_cases.built_in_keys(case.name, letter, case.keys)
                runs[case.name, None] = pool.submit(picture, case, built_in, folder, case.name)
                for name in stage_cases.OWN_STAGES:
                    script = write(folder, "%s_%s.lua" % (case.name, name),
                                   stage_cases.own_stage(name, perspective) + scene +
                                   stage_cases.IN_THE_LAST_FRAME)
                    runs[case.name, name] = pool.submit(picture, case, keys, folder, case.name + name,
                                                        "--scene", script)
            for (row, name), staged in runs.items():
                if name:
                    with self.subTest(case=row, stage=name):
                        self.assertTrue(staged.result() == runs[row, None].result(), "the pictures differ")


class WrongStages(unittest.TestCase):
    def test_each_differs_by_its_kinds_and_the_history_and_timeline_name_it(self):
        for name, stage, scene, kinds, pixel, line in stage_cases.WRONG_STAGES:
            with self.subTest(stage=name), tempfile.TemporaryDirectory() as folder:
                script = write(folder, name + ".lua", stage + scene)
                out = os.path.join(folder, "difference.ppm")
                common = ["--scene", script, "--textures", options.build_dir]
                done = run(*common, "--show", "difference", "--virtual", "-o", out)
                self.assertEqual(done.returncode, 0, done.stderr)
                width, height, rows = read_ppm(out)
                found = {}
                for y, row in enumerate(rows):
                    for x, colour in enumerate(row):
                        if colour in KIND_COLOURS:
                            found.setdefault(KIND_COLOURS[colour], []).append((x, height - 1 - y))
                self.assertEqual(set(found), kinds)
                counts = {kind: len(found.get(kind, [])) for kind in ("missing", "extra", "colour")}
                total = sum(counts.values())
                self.assertIn("differs from pixelpipe: %d pixels (%d missing, magenta; %d extra, cyan; %d colour, yellow)"
                              % (total, counts["missing"], counts["extra"], counts["colour"]), done.stdout.decode())

                at = pixel or "%d,%d" % found[sorted(kinds)[0]][0]
                history = run(*common, "--history", at)
                self.assertEqual(history.returncode, 0, history.stderr)
                self.assertIn(line, history.stdout.decode())

                timeline = run(*common, "--timeline").stdout.decode()
                self.assertIn("your stages:", timeline)
                if not name.startswith("viewport"):
                    self.assertNotIn("decided otherwise at 0 pixel tests", timeline.split("your stages:")[-1])

    def test_the_view_of_a_scene_without_stages_says_so(self):
        with tempfile.TemporaryDirectory() as folder:
            script = write(folder, "plain.lua", stage_cases.TRIANGLE)
            done = run("--scene", script, "--show", "difference", "-o", os.path.join(folder, "out.png"))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("differs from pixelpipe: no pixels, the scene replaces no stage\n", done.stdout.decode())
            self.assertNotIn("your stages", run("--scene", script, "--timeline").stdout.decode())

    def test_a_wrapped_builtin_is_the_pipelines_own(self):
        with tempfile.TemporaryDirectory() as folder:
            script = write(folder, "wrapped.lua", "stage.inside = function(a, b, c) return builtin.inside(a, b, c) end\n"
                           "stage.texel = builtin.texel\n" + stage_cases.TRIANGLE + stage_cases.FLOOR)
            done = run("--scene", script, "--textures", options.build_dir, "--show", "difference",
                       "-o", os.path.join(folder, "out.png"))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("differs from pixelpipe: 0 pixels (0 missing", done.stdout.decode())
            history = run("--scene", script, "--textures", options.build_dir, "--history", "15,8").stdout.decode()
            self.assertIn("  inside: yours true, pixelpipe's true (weights ", history)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--snapshot", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--golden-dir", required=True)
    options, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
