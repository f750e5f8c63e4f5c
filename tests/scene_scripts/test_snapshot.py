"""Scene scripts in the snapshot program: each golden row with its letter
scene replaced by the scene's script draws the same picture, byte for byte,
and prints the same scene messages (where the built-in scene draws in a
colour an earlier scene left, the same as the built-in scene without the
earlier scenes: a script starts from the start-up state); the pixel history is the scene's own
with the script lines added; every bad script is one line naming its line
(after the program's name), status 1 and no file; the sandbox holds only
what a scene needs."""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import golden_cases
import script_cases
import stage_cases
from script_cases import SCENES, write

options = None


def run(*args, cwd=None, program=None):
    return subprocess.run([os.path.abspath(program or options.snapshot), *args], capture_output=True, timeout=60,
                          cwd=cwd)


def lone_program(folder):
    return script_cases.lone_program(options.snapshot, folder)


def picture_and_lines(case, keys, folder, name, *extra):
    """The PPM bytes and the printed lines of the row drawn with `keys`;
    without textures, by a program that has none beside it either."""
    out = os.path.join(folder, name + ".ppm")
    textures = options.build_dir if case.textures else folder
    program = None if case.textures else lone_program(folder)
    done = run("--window", "%dx%d" % (case.width, case.height), "--keys", keys, "--textures", textures,
               "-o", out, *extra, program=program)
    if done.returncode != 0:
        raise AssertionError("%s failed: %s" % (name, done.stderr.decode()))
    with open(out, "rb") as f:
        return f.read(), done.stdout.decode().splitlines()


class GoldenRowsAsScripts(unittest.TestCase):
    def test_every_row_draws_and_prints_as_its_scene(self):
        cases = golden_cases.read_table(os.path.join(options.golden_dir, "cases.tsv"))
        for case in cases:
            replaced = script_cases.scripted(case.keys)
            if not replaced:
                continue
            letter, keys = replaced
            script = ["--scene", os.path.join(SCENES, letter + ".lua")]
            frames = ([[]] + ([["--frame", "10"]] if letter in golden_cases.ANIMATIONS and keys.endswith("s")
                               else []))
            for frame in frames:
                with self.subTest(case=case.name, frame=frame), tempfile.TemporaryDirectory() as folder:
                    built_in = picture_and_lines(case, script_cases.built_in_keys(case.name, letter, case.keys),
                                                 folder, "built_in", *frame)
                    scripted = picture_and_lines(case, keys, folder, "scripted", *script, *frame)
                    self.assertTrue(built_in[0] == scripted[0], "the pictures differ")
                    self.assertEqual(script_cases.without_texture_warnings(script_cases.without_scene_lines(scripted[1])),
                                     script_cases.without_scene_lines(built_in[1]))
                    missing = len(scripted[1]) - len(script_cases.without_texture_warnings(scripted[1]))
                    displays = keys.count("s") + 1   # at start-up and at each 's'
                    self.assertEqual(missing, 0 if case.textures else displays, "one warning a display")
                    self.assertEqual(scripted[1].count("scene '%s'" % script[1]), keys.count("s"))


class ExampleScenes(unittest.TestCase):
    def test_each_says_first_what_to_look_at_and_draws_without_a_failure(self):
        for name in sorted(os.listdir(SCENES)):
            with self.subTest(scene=name), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(SCENES, name)) as f:
                    self.assertTrue(f.readline().startswith("-- "), "no first comment")
                done = run("--scene", os.path.join(SCENES, name), "--textures", options.build_dir,
                           "-o", os.path.join(folder, "out.png"))
                self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))


class HistoryOfAScript(unittest.TestCase):
    def history(self, *args):
        done = run("--textures", options.build_dir, "--json", *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)

    def test_the_scene_history_with_each_blocks_and_corners_lines(self):
        for letter, pixel, frame in (("b", "15,10", []), ("d", "15,10", []), ("g", "12,9", ["--frame", "7"])):
            with self.subTest(scene=letter):
                script = os.path.join(SCENES, letter + ".lua")
                built_in = self.history("--keys", letter, "--history", pixel, *frame)
                scripted = self.history("--scene", script, "--history", pixel, *frame)
                self.assertEqual(scripted.pop("scene"), script)
                self.assertEqual(built_in.pop("scene"), letter)
                for event in scripted["events"]:
                    self.assertEqual(event["source"]["file"], script)
                    lines = open(script).read().split("\n")
                    self.assertIn("myBegin", lines[event.pop("source")["line"] - 1])
                    for line in event.pop("lines"):
                        self.assertIn("myVertex", lines[line - 1])
                self.assertEqual(scripted, built_in)

    def test_the_text_names_the_block_line_and_the_corner_lines(self):
        script = os.path.join(SCENES, "d.lua")
        done = run("--scene", script, "--history", "15,10")
        self.assertEqual(done.returncode, 0, done.stderr)
        text = done.stdout.decode()
        self.assertIn("block 1 (%s:5), triangle: drawn\n" % script, text)
        self.assertIn("block 2 (%s:14), triangle: hidden\n" % script, text)
        self.assertIn("  corners from lines 15, 16, 17\n", text)


# However hostile a script, its display ends within about a second (the
# budgets, then the clock as the last resort); this leaves room for a busy
# machine.
ENDS_WITHIN_SECONDS = 5


class BadScripts(unittest.TestCase):
    def test_each_is_one_line_naming_its_line_status_1_and_no_file(self):
        for name, text, line in script_cases.BAD_SCRIPTS + stage_cases.TEXTURED_BAD_STAGES:
            with self.subTest(script=name), tempfile.TemporaryDirectory() as folder:
                write(folder, name + ".lua", text)
                started = time.monotonic()
                done = run("--scene", name + ".lua", "--textures", options.build_dir, "-o", "out.png", cwd=folder)
                self.assertLess(time.monotonic() - started, ENDS_WITHIN_SECONDS)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode(), "pixelpipe-snapshot: %s.lua:%s\n" % (name, line))
                self.assertEqual(sorted(os.listdir(folder)), [name + ".lua"])

    def test_a_file_name_with_control_bytes_is_shown_on_one_line(self):
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "a\n\x1b.lua", b"error('x')\n")
            done = run("--scene", "a\n\x1b.lua", "-o", "out.png", cwd=folder)
            self.assertEqual((done.returncode, done.stderr.decode()), (1, "pixelpipe-snapshot: a\\x0a\\x1b.lua:1: x\n"))

    def test_a_failure_after_other_keys_ends_the_run_there(self):
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "late.lua", b"frames = 2\nfunction draw(frame) if frame == 2 then error('late') end end\n")
            done = run("--scene", "late.lua", "--keys", "c", "-o", "out.png", cwd=folder)
            self.assertEqual((done.returncode, done.stderr.decode()), (1, "pixelpipe-snapshot: late.lua:2: late\n"))
            self.assertEqual(done.stdout.decode(), "")   # the start-up display failed before 'c'

    def test_a_script_that_cannot_be_read_is_one_line_and_status_1(self):
        with tempfile.TemporaryDirectory() as folder:
            os.mkfifo(os.path.join(folder, "fifo.lua"))
            os.mkdir(os.path.join(folder, "folder.lua"))
            for script, reason in (("missing.lua", "No such file or directory"),
                                   ("fifo.lua", "not a regular file"), ("folder.lua", "not a regular file")):
                with self.subTest(script=script):
                    done = run("--scene", script, "-o", "out.png", cwd=folder)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stderr.decode(), "pixelpipe-snapshot: %s: cannot read the scene script: %s\n"
                                     % (script, reason))
            self.assertFalse(os.path.exists(os.path.join(folder, "out.png")))

    def test_a_script_larger_than_4_mb_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "big.lua", b"-- " + b"x" * (4 << 20) + b"\n")
            done = run("--scene", "big.lua", "-o", "out.png", cwd=folder)
            self.assertEqual((done.returncode, done.stderr.decode()),
                             (1, "pixelpipe-snapshot: big.lua:1: the script is larger than 4 MB; a scene script is a short text\n"))

    def test_usage_errors_of_scripts_are_status_2(self):
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "still.lua", b"myLoadIdentity()\n")
            write(folder, "five.lua", b"frames = 5\nfunction draw() end\n")
            for args, words in ((["--keys", "s", "-o", "out.png"], "key 's' in --keys shows a scene script"),
                                (["--scene", "", "-o", "out.png"], "bad --scene ''"),
                                (["--scene", "five.lua", "--frame", "6", "-o", "out.png"],
                                 "bad --frame 6: five.lua draws 5 frames"),
                                (["--scene", "still.lua", "--frame", "2", "-o", "out.png"],
                                 "bad --frame 2: still.lua draws 1 frame")):
                with self.subTest(args=args):
                    done = run(*args, cwd=folder)
                    self.assertEqual(done.returncode, 2)
                    self.assertIn(words, done.stderr.decode())
                    self.assertEqual(done.stderr.decode().count("\n"), 1)
            self.assertFalse(os.path.exists(os.path.join(folder, "out.png")))


class WarnedScripts(unittest.TestCase):
    def drawn(self, folder, name, text, *extra):
        write(folder, name, text)
        out = os.path.join(folder, name + ".ppm")
        done = run("--scene", name, "-o", out, *extra, cwd=folder)
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
        with open(out, "rb") as f:
            return f.read(), done.stdout.decode().splitlines()

    def test_each_mistake_is_a_warning_at_its_line_and_draws_as_without_it(self):
        for name, text, warnings, same_picture in script_cases.WARNED_SCRIPTS:
            with self.subTest(script=name), tempfile.TemporaryDirectory() as folder:
                picture, lines = self.drawn(folder, name + ".lua", text)
                self.assertEqual(lines, ["%s.lua:%s" % (name, w) for w in warnings])
                expected, clean = self.drawn(folder, "clean.lua", same_picture)
                self.assertEqual(clean, [])
                self.assertTrue(picture == expected, "draws another picture than its script without the mistake")

    def test_the_timeline_holds_the_blocks_drawn_numbered_in_drawing_order(self):
        name, text = next((n, t) for n, t, _, _ in script_cases.WARNED_SCRIPTS if n == "begin_inside_a_block")
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "nested.lua", text)
            done = run("--scene", "nested.lua", "--timeline", "--json", cwd=folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            found = json.loads(done.stdout)
            self.assertEqual(found["scene"], "nested.lua", "the scene is named as the history names it")
            self.assertEqual([(b["block"], b["source"]["line"]) for b in found["blocks"]], [(1, 5)])
            done = run("--scene", "nested.lua", "--timeline", cwd=folder)
            self.assertIn("scene 'nested.lua', grid ", done.stdout.decode())
            self.assertIn(": 1 blocks\nblock 1 (nested.lua:5), triangle of 3 vertices\n", done.stdout.decode())
            done = run("--scene", "nested.lua", "--history", "20,5", cwd=folder)
            self.assertIn("block 1 (nested.lua:5), triangle: drawn", done.stdout.decode())


class TextureSearch(unittest.TestCase):
    """A script's textures: the texture folder, then the script's folder,
    then beside the program; a texture in none of them is a warning naming
    it, the folders and the line. The built-in scenes look in the texture
    folder alone."""

    TRIANGLE = (b"myBegin(TRIANGLES)\nmyTexCoord(0, 0) myVertex(-1, -1, 0) myTexCoord(1, 0) myVertex(1, -1, 0)\n"
                b"myTexCoord(1, 1) myVertex(1, 1, 0)\nmyEnd()\n")

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        for sub in ("scripts", "other", "run"):
            os.mkdir(os.path.join(self.root, sub))
        shutil.copy(os.path.join(options.build_dir, "brick.ppm"), os.path.join(self.root, "scripts", "wall.ppm"))
        shutil.copy(os.path.join(options.build_dir, "clocktower.ppm"), os.path.join(self.root, "other", "wall.ppm"))

    def drawn(self, texture, *args):
        write(os.path.join(self.root, "scripts"), "s.lua", b"myBindTexture('%s')\n" % texture + self.TRIANGLE)
        done = run("--scene", "../scripts/s.lua", *args, "-o", "out.ppm", cwd=os.path.join(self.root, "run"))
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
        with open(os.path.join(self.root, "run", "out.ppm"), "rb") as f:
            return f.read(), [line for line in done.stdout.decode().splitlines() if not line.endswith(" image")]

    def test_the_texture_folder_then_the_scripts_then_the_programs(self):
        beside_script, lines = self.drawn(b"wall.ppm")
        self.assertEqual(lines, [])
        self.assertEqual(beside_script, self.drawn(b"wall.ppm", "--textures", "../scripts")[0])
        in_textures, lines = self.drawn(b"wall.ppm", "--textures", "../other")
        self.assertEqual(lines, [])
        self.assertNotEqual(in_textures, beside_script, "the texture folder is looked in first")
        beside_program, lines = self.drawn(b"brick.ppm")
        self.assertEqual(lines, [])
        self.assertEqual(beside_program, beside_script, "brick.ppm beside the program is the script's wall.ppm")

    def test_a_texture_found_nowhere_is_the_readers_line_and_a_warning(self):
        nowhere, lines = self.drawn(b"nowhere.ppm")
        self.assertEqual(lines, ["Unable to open input file",
                                 "../scripts/s.lua:1: warning: texture 'nowhere.ppm' found in none of '.', "
                                 "'../scripts' and '%s'; vertex colours show instead"
                                 % os.path.dirname(os.path.realpath(options.snapshot))])
        write(os.path.join(self.root, "scripts"), "plain.lua", self.TRIANGLE)
        done = run("--scene", "../scripts/plain.lua", "-o", "plain.ppm", cwd=os.path.join(self.root, "run"))
        with open(os.path.join(self.root, "run", "plain.ppm"), "rb") as f:
            self.assertEqual(nowhere, f.read(), "vertex colours show")

    def test_the_readme_commands_find_the_sample_textures_from_the_repository_root(self):
        root = os.path.dirname(SCENES)
        done = run("--scene", os.path.relpath(os.path.join(SCENES, "long_floor.lua"), root), "-o",
                   os.path.join(self.root, "floor.png"), cwd=root)
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
        self.assertNotIn("Unable to open input file", done.stdout.decode())

    def test_the_built_in_scenes_look_in_the_texture_folder_alone(self):
        done = run("--keys", "g", "-o", "g.ppm", cwd=os.path.join(self.root, "run"))
        self.assertEqual(done.stdout.decode().splitlines(), ["scenario 'g'"] + ["Unable to open input file"] * 40)


class Sandbox(unittest.TestCase):
    def printed(self, text):
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "probe.lua", text)
            done = run("--scene", "probe.lua", "-o", "out.png", cwd=folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            return done.stdout.decode()

    def test_only_the_scene_libraries_are_there(self):
        names = ["io", "os", "debug", "package", "coroutine", "utf8", "require", "dofile", "loadfile",
                 "collectgarbage", "warn", "string.find", "string.match", "string.gmatch", "string.gsub",
                 "string.dump", "table.move", "math.randomseed",
                 "print", "pcall", "load", "setmetatable", "string.rep", "string.format", "table.sort",
                 "math.sin", "myVertex", "myPerspectiveCorrect", "POINTS", "TRIANGLES"]
        probe = "".join("print(%r, %s ~= nil)\n" % (n, ".".join(["_G"] + n.split("."))
                                                    if "." not in n else "(_G[%r] or {})[%r]" % tuple(n.split(".")))
                        for n in names).encode()
        lines = self.printed(probe).splitlines()
        present = [line.split("\t")[0] for line in lines if line.endswith("true")]
        self.assertEqual(present, names[names.index("print"):])

    def test_binary_chunks_cannot_be_loaded_and_random_numbers_repeat(self):
        out = self.printed(b"print(load('\\27Lua'))\nprint(math.random(1000), math.random(1000))\n")
        lines = out.splitlines()
        self.assertEqual(lines[0], "nil\tattempt to load a binary chunk (mode is 't')")
        self.assertEqual(out, self.printed(b"print(load('\\27Lua'))\nprint(math.random(1000), math.random(1000))\n"))

    def test_print_is_a_message_and_each_display_runs_the_script_afresh(self):
        out = self.printed(b"count = (count or 0) + 1\nprint('display', count, nil, 1.5)\n")
        self.assertEqual(out, "display\t1\tnil\t1.5\n")
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "p.lua", b"count = (count or 0) + 1\nprint('display', count)\n")
            done = run("--scene", "p.lua", "--keys", ".s", "-o", "out.png", cwd=folder)
            self.assertEqual(done.stdout.decode(), "display\t1\ndisplay\t1\nscene 'p.lua'\ndisplay\t1\n")


# Eight colours in a table keyed by their names, drawn in the order pairs
# visits them: Lua's own order changes with its hash seed, from run to run.
COLOURS_BY_NAME = b"""local colours = {red = {1, 0, 0}, green = {0, 1, 0}, blue = {0, 0, 1}, cyan = {0, 1, 1},
  magenta = {1, 0, 1}, yellow = {1, 1, 0}, white = {1, 1, 1}, grey = {0.5, 0.5, 0.5}}
local x = -0.9
for name, c in pairs(colours) do
  myColor(c[1], c[2], c[3])
  myBegin(POINTS) myVertex(x, 0, 0) myEnd()
  x = x + 0.2
  print(name)
end
local mixed = {[true] = 1, [false] = 1, b = 1, a = 1, ab = 1, [2] = 1, [-1.5] = 1, [10] = 1, [0.25] = 1}
local keys = {}
for k in pairs(mixed) do keys[#keys + 1] = tostring(k) end
print(table.concat(keys, " "))
local k, walked = next(mixed), {}
while k ~= nil do walked[#walked + 1] = tostring(k) k = next(mixed, k) end
print(table.concat(walked, " "))
"""


class FixedOrder(unittest.TestCase):
    def test_pairs_and_next_draw_and_print_the_same_in_separate_processes(self):
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "colours.lua", COLOURS_BY_NAME)
            runs = []
            for i in range(6):
                out = "run%d.ppm" % i
                done = run("--scene", "colours.lua", "-o", out, cwd=folder)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(os.path.join(folder, out), "rb") as f:
                    runs.append((f.read(), done.stdout.decode()))
        self.assertEqual(len(set(runs)), 1)
        order = "-1.5 0.25 2 10 a ab b false true"
        names = sorted(["red", "green", "blue", "cyan", "magenta", "yellow", "white", "grey"])
        self.assertEqual(runs[0][1].splitlines(), names + [order, order])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--snapshot", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--golden-dir", required=True)
    options, rest = parser.parse_known_args()
    unittest.main(argv=sys.argv[:1] + rest)
