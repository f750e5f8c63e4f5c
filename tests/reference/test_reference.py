"""pixelpipe-reference from the command line: for every row of the golden
table, every example script and every script made to provoke a cause, the
comparison accounts for every virtual pixel, each differing pixel has a
cause, and each cause is proved pixel by pixel: GL drawn with that cause's
switch agrees, or the pixel's evidence is what the cause says."""

import argparse
import concurrent.futures
import json
import math
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import golden_cases
import pictures

options = None
CAUSES = ("sample_point", "perspective", "fill_rule", "rounding", "clipping", "depth_tie", "texel_boundary",
          "buffer_edge", "unexplained")
KINDS = ("same", "colour", "only_pixelpipe", "only_gl")
# What the difference picture marks each kind of differing pixel with, and
# what the picture by cause marks each cause with.
MARKS = {"colour": (255, 255, 0), "only_pixelpipe": (255, 0, 255), "only_gl": (0, 255, 255)}
CAUSE_MARKS = {"sample_point": (0, 114, 178), "perspective": (230, 159, 0), "fill_rule": (0, 158, 115),
               "rounding": (240, 228, 66), "clipping": (213, 94, 0), "depth_tie": (204, 121, 167),
               "texel_boundary": (86, 180, 233), "buffer_edge": (0, 0, 0), "unexplained": (255, 0, 255)}
SWITCHES = ("sample_point", "sample_point,perspective", "sample_point,perspective,clipping")
# The keys that leave pixel size 20 (the start), 4 and 1.
SIZES = {20: "", 4: "<" * 16, 1: "/"}
HERE = os.path.dirname(os.path.abspath(__file__))
PROVOKING = os.path.join(HERE, "scripts")   # scripts made to provoke each cause, and their textures


def run(program, *args, cwd=None):
    return subprocess.run([os.path.abspath(program), *args], capture_output=True, text=True, timeout=300, cwd=cwd)


def reference(*args, cwd=None):
    return run(options.reference, *args, cwd=cwd)


def alive(pid):
    """Whether process `pid` runs (a zombie has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(") ", 1)[1][0] != "Z"
    except OSError:
        return False


def at(picture, x, y):
    """Virtual pixel (x, y), counted from the bottom left."""
    return picture.at(x, picture.height - 1 - y)


def apart(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


class Row:
    """One scene drawn by pixelpipe and by GL, natural and switched, with
    one pixel a virtual pixel."""

    def __init__(self, name, scene, folder):
        self.name = name
        path = lambda suffix: os.path.join(folder, name.replace("/", "_") + suffix)
        done = run(options.snapshot, *scene, "--virtual", "-o", path("_pixelpipe.ppm"))
        assert done.returncode == 0, done.stderr
        self.pixelpipe = pictures.read_ppm(path("_pixelpipe.ppm"))
        done = reference(*scene, "--json", "--virtual", "-o", path("_gl.ppm"), "--diff", path("_diff.ppm"))
        assert done.returncode == 0, done.stderr
        self.report = json.loads(done.stdout)
        self.gl = pictures.read_ppm(path("_gl.ppm"))
        self.diff = pictures.read_ppm(path("_diff.ppm"))
        done = reference(*scene, "--virtual", "--diff", path("_causes.ppm"), "--diff-by", "cause")
        assert done.returncode == 0, done.stderr
        self.by_cause = pictures.read_ppm(path("_causes.ppm"))
        self.switched = {}
        for switches in SWITCHES:
            name = path("_%s.ppm" % switches.replace(",", "_"))
            done = reference(*scene, "--virtual", "--align", switches, "-o", name)
            assert done.returncode == 0, done.stderr
            self.switched[switches] = pictures.read_ppm(name)

    def listed(self, *causes):
        return {tuple(p["pixel"]) for p in self.report["pixels"] if p["cause"] in causes}

    def differing(self, picture, tolerance=0):
        """Pixels where `picture` and pixelpipe's differ by more than
        `tolerance` in a component."""
        return {(x, y) for y in range(picture.height) for x in range(picture.width)
                if apart(at(picture, x, y), at(self.pixelpipe, x, y)) > tolerance}


def rows_to_draw():
    """(name, scene options): the golden rows; the example scripts and the
    provoking scripts at pixel sizes 20, 4 and 1; a window wider and taller
    than pixelpipe's depth buffer."""
    todo = []
    for case in golden_cases.read_table(os.path.join(options.golden_dir, "cases.tsv")):
        textures = options.build_dir if case.textures else PROVOKING
        todo.append((case.name, ["--textures", textures, "--window", "%dx%d" % (case.width, case.height),
                                 "--keys", case.keys]))
    scenes = os.path.join(options.golden_dir, "..", "..", "scenes")
    for folder, textures in ((scenes, options.build_dir), (PROVOKING, PROVOKING)):
        for script in sorted(n for n in os.listdir(folder) if n.endswith(".lua")):
            for size, keys in SIZES.items():
                todo.append(("%s@%d" % (script, size), ["--textures", textures, "--scene",
                                                        os.path.join(folder, script), "--keys", keys]))
    todo.append(("e@1 in 1500x1100", ["--textures", options.build_dir, "--window", "1500x1100", "--keys", "/e"]))
    return todo


def texel_edge(coord, size, clamp, tolerance):
    """Whether a coordinate lies within `tolerance` (of its size) of an edge
    between two of `size` texels, as pixelpipe addresses them."""
    value = min(max(coord, 0.0), 1.0) if clamp else (coord - math.floor(coord) if not 0 <= coord <= 1 else coord)
    position = (size - 1) * value
    return abs(position - round(position)) <= (size - 1) * tolerance * max(1.0, abs(coord)) * 2


class Confirmation:
    """Each cause's own proof for one pixel: its switch makes GL agree, or
    its evidence is what the cause says."""

    def __init__(self, row, p):
        self.row, self.p = row, p
        self.x, self.y = p["pixel"]
        self.mine = at(row.pixelpipe, self.x, self.y)
        self.evidence = p.get("evidence", {})
        # With rounding as a lesser cause, the switch leaves one colour step.
        self.step = 1 if p.get("and") == "rounding" else 0

    def agrees(self, switches):
        return apart(at(self.row.switched[switches], self.x, self.y), self.mine) <= self.step

    def sample_point(self):
        return self.agrees("sample_point") and self.agrees("sample_point,perspective")

    def perspective(self):
        return self.agrees("sample_point,perspective")

    def rounding(self):
        e = self.evidence
        if "edge_distance" in e:
            return e["edge_distance"] < e["step"]
        if "point" in e:
            return any(abs(v - math.floor(v) - 0.5) < 1 / 256 for v in e["point"])
        return self.p["kind"] == "colour" and apart(self.mine, self.p["gl"]) <= 1

    def clipping(self):
        e = self.evidence
        outside = lambda d: d is None or not -1 <= d < 1
        return e.get("corner_w", 1) is None or e.get("corner_w", 1) <= 0 or \
            ("corner_depth" in e and outside(e["corner_depth"])) or ("depth" in e and outside(e["depth"]))

    def fill_rule(self):
        return 0 in self.evidence["weights"]

    def depth_tie(self):
        e = self.evidence
        return e["blocks"][0] != e["blocks"][1] and abs(e["depths"][0] - e["depths"][1]) <= e["tolerance"]

    def texel_boundary(self):
        e = self.evidence
        return any(texel_edge(c, n, e["clamp"], e["tolerance"]) for c, n in zip(e["tex_coord"], e["texture_size"]))

    def buffer_edge(self):
        return self.evidence["depth_buffer_ends_at"] == 999 and max(self.x, self.y) >= 1000

    def unexplained(self):
        return False

    def holds(self):
        return getattr(self, self.p["cause"])()


def draw_rows(folder):
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        return list(pool.map(lambda todo: Row(todo[0], todo[1], folder), rows_to_draw()))


class GoldenRows(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.rows = draw_rows(cls.folder.name)
        cls.named = {row.name: row for row in cls.rows}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_counts_add_up_to_the_grid_and_every_differing_pixel_has_a_cause(self):
        for row in self.rows:
            with self.subTest(row=row.name):
                report = row.report
                columns, rows = report["grid"]
                self.assertEqual((columns, rows), (row.pixelpipe.width, row.pixelpipe.height))
                self.assertEqual(sorted(report["counts"]), sorted(KINDS))
                self.assertEqual(sorted(report["causes"]), sorted(CAUSES))
                self.assertEqual(sum(report["counts"].values()), columns * rows)
                differing = len(report["pixels"])
                self.assertEqual(differing, sum(report["counts"].values()) - report["counts"]["same"])
                self.assertEqual(sum(report["causes"].values()), differing)
                for cause in CAUSES:
                    self.assertEqual(report["causes"][cause], len(row.listed(cause)), cause)
                self.assertTrue(report["renderer"].startswith("llvmpipe"), report["renderer"])

    def test_no_pixel_is_unexplained(self):
        for row in self.rows:
            with self.subTest(row=row.name):
                self.assertEqual(sorted(row.listed("unexplained"))[:8], [])

    def test_listed_pixels_are_where_the_two_pictures_differ(self):
        for row in self.rows:
            with self.subTest(row=row.name):
                listed = {tuple(p["pixel"]): p for p in row.report["pixels"]}
                self.assertEqual(set(listed), row.differing(row.gl))
                for (x, y), p in listed.items():
                    self.assertEqual(tuple(p["pixelpipe"]), at(row.pixelpipe, x, y))
                    self.assertEqual(tuple(p["gl"]), at(row.gl, x, y))
                    self.assertEqual(at(row.diff, x, y), MARKS[p["kind"]], (x, y))
                    self.assertEqual(at(row.by_cause, x, y), CAUSE_MARKS[p["cause"]], (x, y))
                    if p["kind"] == "only_gl":
                        self.assertEqual(p["block"], p["gl_block"], (x, y))
                        self.assertEqual(tuple(p["pixelpipe"]), (255, 255, 255), (x, y))
                    if p["kind"] == "only_pixelpipe":
                        self.assertEqual((p["gl_block"], tuple(p["gl"])), (0, (255, 255, 255)), (x, y))
                    self.assertNotEqual(p["block"], 0, (x, y))

    def test_every_label_is_proved_by_its_switch_or_its_evidence(self):
        labelled = {cause: 0 for cause in CAUSES}
        confirmed = dict(labelled)
        for row in self.rows:
            wrong = []
            for p in row.report["pixels"]:
                labelled[p["cause"]] += 1
                if Confirmation(row, p).holds():
                    confirmed[p["cause"]] += 1
                else:
                    wrong.append(p)
            with self.subTest(row=row.name):
                self.assertEqual(wrong[:4], [], "%d labels not proved" % len(wrong))
        print("\nlabelled / confirmed: " + ", ".join("%s %d / %d" % (c, labelled[c], confirmed[c]) for c in CAUSES),
              file=sys.stderr)
        for cause in CAUSES[:-1]:
            self.assertGreater(labelled[cause], 0, "no row provokes " + cause)

    def test_rounding_is_never_more_than_a_colour_step_but_on_an_edge_or_a_sample_point(self):
        for row in self.rows:
            for p in row.report["pixels"]:
                if p["cause"] == "rounding" and "edge_distance" not in p.get("evidence", {}) and \
                        "point" not in p.get("evidence", {}):
                    self.assertLessEqual(apart(p["pixelpipe"], p["gl"]), 1, (row.name, p))

    def test_scene_c_agrees_exactly_once_the_sampling_point_is_aligned(self):
        row = self.named["scene_c"]
        self.assertEqual(row.differing(row.switched["sample_point"]), set())
        self.assertGreater(row.report["causes"]["sample_point"], 0)
        self.assertEqual(sum(row.report["causes"].values()), row.report["causes"]["sample_point"])

    def test_perspective_and_shared_edges_are_told_apart(self):
        causes = {row.name: row.report["causes"] for row in self.rows}
        self.assertGreater(causes["scene_e"]["perspective"], 0, "the shaded triangle in perspective")
        self.assertEqual(causes["scene_g_perspective"]["perspective"], 0, "both map perspective-correctly")
        self.assertGreater(causes["scene_g"]["perspective"], 0, "affine against perspective-correct")
        self.assertGreater(causes["scene_d"]["fill_rule"], 0, "two triangles share a corner")
        for name in ("scene_a", "scene_b", "scene_c", "scene_d", "scene_c_size1", "scene_d_resized"):
            self.assertEqual(causes[name]["perspective"], 0, name + " has no perspective to interpolate")

    def test_each_provoking_script_gets_its_cause(self):
        expected = {"quad_across_the_near_plane.lua@20": "clipping", "corner_behind_the_eye.lua@4": "clipping",
                    "steep_floor.lua@20": "perspective", "depth_ties.lua@4": "depth_tie",
                    "odd_textures.lua@4": "texel_boundary", "edges_through_pixel_centres.lua@20": "fill_rule",
                    "points_on_whole_and_half_positions.lua@20": "rounding", "e@1 in 1500x1100": "buffer_edge",
                    "depth_fight.lua@20": "depth_tie"}
        for name, cause in expected.items():
            with self.subTest(row=name):
                self.assertGreater(self.named[name].report["causes"][cause], 0)


class Placement(unittest.TestCase):
    # At 640 x 320 and pixel size 20 the grid is 32 x 16 virtual pixels, so
    # x = -1 + n/32 and y = -1 + n/16 put points at virtual n/2: whole (n
    # even) and half (n odd) positions, exactly, in floats too. GL placed exactly
    # draws every one of them by its point rule the same way: all on one
    # side of a tie, never some a float step either side.
    SCRIPT = """myBegin(POINTS)
for k = 0, 7 do
  for j = 0, 3 do
    myColor(0, 0, 0) myVertex(-1 + (4 * k + OFFSET) / 32, -1 + (4 * j + OFFSET) / 16, 0)
  end
end
myEnd()
"""

    def drawn(self, folder, offset, align):
        script = os.path.join(folder, "points%d.lua" % offset)
        with open(script, "w") as f:
            f.write(self.SCRIPT.replace("OFFSET", str(offset)))
        out = os.path.join(folder, "gl.ppm")
        done = reference("--window", "640x320", "--scene", script, "--virtual", "-o", out, *align)
        self.assertEqual(done.returncode, 0, done.stderr)
        picture = pictures.read_ppm(out)
        return {(x, y) for y in range(picture.height) for x in range(picture.width)
                if at(picture, x, y) != (255, 255, 255)}

    def test_corners_at_whole_and_half_positions_reach_gl_exactly(self):
        with tempfile.TemporaryDirectory() as folder:
            for offset, align in ((0, []), (1, ["--align", "sample_point"])):
                with self.subTest(offset=offset, align=align):
                    drawn = self.drawn(folder, offset, align)
                    # Virtual positions 2k + offset / 2 and 2j + offset / 2:
                    # each point at one pixel of its own, all shifted alike.
                    grid = {(x, y) for x in range(33) for y in range(17)}
                    alike = [{(2 * k + sx, 2 * j + sy) for k in range(8) for j in range(4)} & grid
                             for sx in (-1, 0, 1) for sy in (-1, 0, 1)]
                    self.assertIn(drawn, alike, "the points are not all on one side of their ties")
                    self.assertGreater(len(drawn), 20)


class Pictures(unittest.TestCase):
    def test_at_the_window_scale_gl_aligned_is_the_snapshot_picture_grid_and_all(self):
        # Scene c agrees exactly once GL samples where pixelpipe does.
        with tempfile.TemporaryDirectory() as folder:
            for keys in ("c", "<<<c", ".c"):
                with self.subTest(keys=keys):
                    gl, mine = os.path.join(folder, "gl.ppm"), os.path.join(folder, "mine.ppm")
                    done = reference("--textures", options.build_dir, "--window", "500x300", "--keys", keys,
                                     "--align", "sample_point", "-o", gl)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    done = run(options.snapshot, "--textures", options.build_dir, "--window", "500x300",
                               "--keys", keys, "-o", mine)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    with open(gl, "rb") as a, open(mine, "rb") as b:
                        self.assertEqual(a.read(), b.read())

    def test_a_pixel_size_draws_as_the_size_keys_do(self):
        with tempfile.TemporaryDirectory() as folder:
            asked, pressed = os.path.join(folder, "asked.ppm"), os.path.join(folder, "pressed.ppm")
            for args, out in ((["--pixel-size", "17", "--keys", "c"], asked), (["--keys", "<<<c"], pressed)):
                done = reference("--textures", options.build_dir, "--align", "sample_point", *args, "-o", out)
                self.assertEqual(done.returncode, 0, done.stderr)
            with open(asked, "rb") as a, open(pressed, "rb") as b:
                self.assertTrue(a.read() == b.read())

    def test_the_picture_by_cause_comes_with_its_legend(self):
        with tempfile.TemporaryDirectory() as folder:
            done = reference("--textures", options.build_dir, "--keys", "e", "--diff",
                             os.path.join(folder, "d.png"), "--diff-by", "cause")
            self.assertEqual(done.returncode, 0, done.stderr)
            legend = done.stdout.splitlines()[-1]
            for cause, colour in CAUSE_MARKS.items():
                self.assertIn("%s %s" % (cause, ""), legend)
                self.assertIn("(%d, %d, %d)" % colour, legend)


class Command(unittest.TestCase):
    # (arguments, words the one line must contain); OUT is a path in a fresh
    # folder, which must stay empty.
    BAD_USAGE = [
        (["--bogus"], "unknown option '--bogus'"),
        (["--virtual"], "--virtual says how to write the pictures"),
        (["--keys", "c", "--diff", "OUT.png", "--diff-by", "colour"], "bad --diff-by 'colour'"),
        (["--window", "600"], "bad --window '600'"),
        (["--keys", "cy"], "unknown key 'y'"),
        (["--keys", "c]"], "leave out the step keys"),
        (["--keys", "c", "--step", "1"], "unknown option '--step'"),
        (["--keys", "cq"], "key 'q'"),
        (["--keys", "c", "--frame", "3"], "--frame needs keys that end on an animation"),
        (["--keys", "f", "--frame", "41"], "frames 1 ... 40"),
        (["--keys", "c", "-o", "OUT.jpg"], "cannot tell the format of"),
        (["--keys", "c", "--diff", "OUT"], "(--diff): name it .png or .ppm"),
        (["--keys", "c", "--diff"], "needs a value"),
        (["--keys", "c", "--align", "centre"], "bad --align 'centre'"),
        (["--keys", "c", "--align", "sample_point,"], "bad --align"),
        (["--keys", "c", "--history", "3"], "bad --history '3'"),
        (["--keys", "c", "--history", "31,0"], "off the grid"),
        (["--keys", "c", "extra"], "unexpected argument 'extra'"),
        (["--keys", "c", "--pixel-size", "41"], "bad --pixel-size '41'"),
        (["--keys", "f", "--frames", "all"], "unknown option '--frames'"),
        (["--keys", "c", "-o", "OUT.png", "--diff", "OUT.png"], "are the same file"),
        (["--keys", "c", "-o", "OUT.png", "--diff", "./OUT.png"], "are the same file"),
    ]
    FAILURES = [
        (["--textures", "MISSING", "--keys", "g"], "texture folder"),
        (["--keys", "c", "-o", "MISSING/x.png"], "cannot write"),
        (["--keys", "c", "--diff", "/proc/pixelpipe.png"], "cannot write '/proc/pixelpipe.png'"),
        (["--scene", "MISSING.lua"], "cannot read the scene script"),
    ]

    def check_one_line(self, args, status, words):
        with tempfile.TemporaryDirectory() as folder:
            named = [os.path.join(folder, a.replace("MISSING", "missing")) if a.startswith(("OUT", "./OUT", "MISSING"))
                     else a for a in args]
            done = reference("--textures", options.build_dir, *named) if "--textures" not in args else reference(*named)
            self.assertEqual(done.returncode, status, done.stderr)
            lines = done.stderr.splitlines()
            self.assertEqual(len(lines), 1, done.stderr)
            self.assertTrue(lines[0].startswith("pixelpipe-reference: "), lines[0])
            self.assertIn(words, lines[0])
            self.assertEqual(os.listdir(folder), [], "a file was left behind")

    def test_bad_usage_is_one_line_and_status_2(self):
        for args, words in self.BAD_USAGE:
            with self.subTest(args=" ".join(args)):
                self.check_one_line(args, 2, words)

    def test_failures_are_one_line_and_status_1(self):
        for args, words in self.FAILURES:
            with self.subTest(args=" ".join(args)):
                self.check_one_line(args, 1, words)

    def test_a_report_that_cannot_be_written_fails(self):
        with tempfile.TemporaryDirectory() as folder, open("/dev/full", "w") as full:
            done = subprocess.run([os.path.abspath(options.reference), "--textures", options.build_dir, "--keys", "c",
                                   "-o", os.path.join(folder, "gl.png")], stdout=full, stderr=subprocess.PIPE,
                                  text=True, timeout=60)
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
            self.assertIn("cannot write standard output", done.stderr)

    def test_under_any_memory_limit_it_succeeds_or_says_why_in_one_line(self):
        # Mesa's compiler crashes under some limits; GL runs in a process of
        # its own, so that is one line and status 1 too.
        if options.sanitized:
            self.skipTest("the sanitizers reserve more address space than the limit leaves")
        for megabytes in range(100, 401, 15):
            with self.subTest(limit="%d MB" % megabytes), tempfile.TemporaryDirectory() as folder:
                size = megabytes << 20
                done = subprocess.run([os.path.abspath(options.reference), "--textures", options.build_dir,
                                       "--keys", "/g", "-o", os.path.join(folder, "gl.png")], capture_output=True,
                                      text=True, timeout=60, preexec_fn=lambda: resource.setrlimit(
                                          resource.RLIMIT_AS, (size, size)))
                self.assertIn(done.returncode, (0, 1), done.stderr)
                lines = done.stderr.splitlines()
                self.assertEqual(len(lines), 0 if done.returncode == 0 else 1, done.stderr)
                self.assertEqual(os.listdir(folder), ["gl.png"] if done.returncode == 0 else [])

    def test_gl_ends_with_the_program_ended_by_sigterm(self):
        # A large grid keeps GL drawing for seconds: ended with the program,
        # its process is gone (or awaits its reaper) at once.
        program = subprocess.Popen([os.path.abspath(options.reference), "--textures", options.build_dir,
                                    "--keys", "/g", "--window", "4000x4000"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        children = "/proc/%d/task/%d/children" % (program.pid, program.pid)
        deadline = time.monotonic() + 30
        child = ""
        while not child and program.poll() is None and time.monotonic() < deadline:
            with open(children) as f:
                child = f.read().strip()
            time.sleep(0.01)
        self.assertTrue(child, "GL's process was not seen")
        program.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait(timeout=30), -signal.SIGTERM)
        ended = time.monotonic() + 1
        while time.monotonic() < ended and alive(int(child)):
            time.sleep(0.01)
        self.assertFalse(alive(int(child)), "GL goes on drawing after the program has ended")

    def test_prints_the_renderer_counts_and_causes(self):
        done = reference("--textures", options.build_dir, "--keys", "d")
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertTrue(lines[0].startswith("GL renderer: llvmpipe"), lines[0])
        self.assertEqual(lines[1], "grid 31 x 21")
        self.assertTrue(lines[2].startswith("same "), lines[2])
        self.assertTrue(lines[3].startswith("causes: sample_point "), lines[3])

    def test_history_gains_the_reference_entry(self):
        scene = ["--textures", options.build_dir, "--keys", "d", "--history", "15,0"]
        done = reference(*scene, "--json")
        self.assertEqual(done.returncode, 0, done.stderr)
        history = json.loads(done.stdout)
        compared = json.loads(reference("--textures", options.build_dir, "--keys", "d", "--json").stdout)
        pixel = next(p for p in compared["pixels"] if p["pixel"] == [15, 0])
        self.assertEqual(history["pixel"], [15, 0])
        self.assertEqual(history["shown"], pixel["pixelpipe"])
        self.assertEqual(history["reference"]["gl"], pixel["gl"])
        self.assertEqual(history["reference"]["cause"], pixel["cause"])
        self.assertEqual(history["reference"]["kind"], pixel["kind"])
        text = reference(*scene).stdout
        self.assertIn("pixel (15, 0) in scene 'd':", text)
        self.assertIn("reference, llvmpipe", text)
        self.assertIn("differs (only_pixelpipe): " + pixel["cause"], text)

    def test_the_script_key_compares_the_script_again(self):
        script = os.path.join(options.golden_dir, "..", "..", "scenes", "c.lua")
        shown = [reference("--textures", options.build_dir, "--scene", script, *keys, "--json") for keys in
                 ([], ["--keys", "ds"])]
        for done in shown:
            self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(json.loads(shown[0].stdout), json.loads(shown[1].stdout))
        history = reference("--textures", options.build_dir, "--scene", script, "--keys", "ds", "--history", "15,10")
        self.assertEqual(history.returncode, 0, history.stderr)

    def test_an_animation_frame_can_be_compared(self):
        first = json.loads(reference("--textures", options.build_dir, "--keys", "f", "--frame", "1", "--json").stdout)
        last = json.loads(reference("--textures", options.build_dir, "--keys", "f", "--json").stdout)
        self.assertEqual((first["frame"], last["frame"], last["frames"]), (1, 40, 40))
        self.assertNotEqual(first["pixels"], last["pixels"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--reference", "--snapshot", "--build-dir", "--golden-dir"):
        parser.add_argument(name, required=True)
    parser.add_argument("--sanitized", action="store_true")
    options, rest = parser.parse_known_args()
    result = unittest.main(argv=sys.argv[:1] + rest, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
