"""pixelpipe-reference from the command line: for every row of the golden
table the comparison accounts for every virtual pixel, each differing pixel
has a cause, and GL drawn with the conventions those causes name agrees
with pixelpipe except at the pixels put down to the remaining causes."""

import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile
import unittest

import golden_cases
import pictures

options = None
CAUSES = ("sample_point", "perspective", "fill_rule", "rounding", "clipping", "unexplained")
KINDS = ("same", "colour", "only_pixelpipe", "only_gl")
# What the difference picture marks each kind of differing pixel with.
MARKS = {"colour": (255, 255, 0), "only_pixelpipe": (255, 0, 255), "only_gl": (0, 255, 255)}
# Causes no switch of the replay removes: pixels put down to them may still
# differ with every switch applied.
EVIDENCE_CAUSES = ("fill_rule", "rounding", "clipping", "unexplained")


def run(program, *args, cwd=None):
    return subprocess.run([os.path.abspath(program), *args], capture_output=True, text=True, timeout=120, cwd=cwd)


def reference(*args, cwd=None):
    return run(options.reference, *args, cwd=cwd)


def at(picture, x, y):
    """Virtual pixel (x, y), counted from the bottom left."""
    return picture.at(x, picture.height - 1 - y)


class Row:
    """One golden row drawn by pixelpipe and by GL, natural and switched."""

    def __init__(self, case, folder, script=None):
        self.case = case
        self.textures = options.build_dir if case.textures else folder
        scene = ["--textures", self.textures, "--window", "%dx%d" % (case.width, case.height), "--keys", case.keys]
        scene += ["--scene", script] if script else []
        path = lambda name: os.path.join(folder, case.name + name)
        done = run(options.snapshot, *scene, "--virtual", "-o", path("_pixelpipe.ppm"))
        assert done.returncode == 0, done.stderr
        self.pixelpipe = pictures.read_ppm(path("_pixelpipe.ppm"))
        done = reference(*scene, "--json", "-o", path("_gl.ppm"), "--diff", path("_diff.ppm"))
        assert done.returncode == 0, done.stderr
        self.report = json.loads(done.stdout)
        self.gl = pictures.read_ppm(path("_gl.ppm"))
        self.diff = pictures.read_ppm(path("_diff.ppm"))
        self.switched = {}
        for switches in ("sample_point", "sample_point,perspective"):
            name = path("_%s.ppm" % switches.replace(",", "_"))
            done = reference(*scene, "--align", switches, "-o", name)
            assert done.returncode == 0, done.stderr
            self.switched[switches] = pictures.read_ppm(name)

    def listed(self, *causes):
        return {tuple(p["pixel"]) for p in self.report["pixels"] if p["cause"] in causes}

    def differing(self, picture, tolerance=0):
        """Pixels where `picture` and pixelpipe's differ by more than
        `tolerance` in a component."""
        return {(x, y) for y in range(picture.height) for x in range(picture.width)
                if max(abs(a - b) for a, b in zip(at(picture, x, y), at(self.pixelpipe, x, y))) > tolerance}


class GoldenRows(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        table = golden_cases.read_table(os.path.join(options.golden_dir, "cases.tsv"))
        cls.rows = [Row(case, cls.folder.name) for case in table]
        # The teaching scripts, each at the start-up window (a ... h are the
        # golden rows' own scenes).
        scenes = os.path.join(options.golden_dir, "..", "..", "scenes")
        for name in sorted(os.listdir(scenes)):
            if len(name) > len("x.lua"):
                case = golden_cases.Case(name, 600, 400, True, "")
                cls.rows.append(Row(case, cls.folder.name, os.path.join(scenes, name)))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_counts_add_up_to_the_grid_and_every_differing_pixel_has_a_cause(self):
        for row in self.rows:
            with self.subTest(row=row.case.name):
                report = row.report
                virt_width, virt_height = row.case.virtual_size()
                self.assertEqual(report["grid"], [virt_width + 1, virt_height + 1])
                self.assertEqual(sorted(report["counts"]), sorted(KINDS))
                self.assertEqual(sorted(report["causes"]), sorted(CAUSES))
                self.assertEqual(sum(report["counts"].values()), (virt_width + 1) * (virt_height + 1))
                differing = len(report["pixels"])
                self.assertEqual(differing, sum(report["counts"].values()) - report["counts"]["same"])
                self.assertEqual(sum(report["causes"].values()), differing)
                for cause in CAUSES:
                    self.assertEqual(report["causes"][cause], len(row.listed(cause)), cause)
                self.assertTrue(report["renderer"].startswith("llvmpipe"), report["renderer"])

    def test_listed_pixels_are_where_the_two_pictures_differ(self):
        for row in self.rows:
            with self.subTest(row=row.case.name):
                listed = {tuple(p["pixel"]): p for p in row.report["pixels"]}
                self.assertEqual(set(listed), row.differing(row.gl))
                for (x, y), p in listed.items():
                    self.assertEqual(tuple(p["pixelpipe"]), at(row.pixelpipe, x, y))
                    self.assertEqual(tuple(p["gl"]), at(row.gl, x, y))
                    self.assertEqual(at(row.diff, x, y), MARKS[p["kind"]], (x, y))
                    if p["kind"] == "only_gl":
                        self.assertEqual(p["block"], p["gl_block"], (x, y))
                        self.assertEqual(tuple(p["pixelpipe"]), (255, 255, 255), (x, y))
                    if p["kind"] == "only_pixelpipe":
                        self.assertEqual((p["gl_block"], tuple(p["gl"])), (0, (255, 255, 255)), (x, y))
                    self.assertNotEqual(p["block"], 0, (x, y))

    def assertWithin(self, pixels, allowed, what):
        extra = sorted(pixels - allowed)
        self.assertFalse(extra, "%d pixels differ %s, such as %s" % (len(extra), what, extra[:8]))

    def test_with_the_named_switches_the_pictures_agree_but_where_evidence_explains(self):
        # Rounding has no switch: with the switches the pictures agree to
        # within 1/255 but where a remaining cause is listed. A pixel GL's own
        # picture has alike is no difference, even where a switched replay
        # then flips it (a point halfway between pixels, a centre a hair
        # from an edge).
        for row in self.rows:
            with self.subTest(row=row.case.name):
                remaining = row.listed(*EVIDENCE_CAUSES)
                both = row.switched["sample_point,perspective"]
                self.assertWithin(row.differing(both, tolerance=1) & row.listed(*CAUSES), remaining,
                                  "with both switches, not put down to " + ", ".join(EVIDENCE_CAUSES))
                self.assertWithin(row.listed("sample_point", "perspective") & row.differing(both), set(),
                                  "with both switches that they explain")
                self.assertWithin(row.listed("sample_point") & row.differing(row.switched["sample_point"]), set(),
                                  "at pixelpipe's sample point that it explains")

    def test_scene_c_agrees_exactly_once_the_sampling_point_is_aligned(self):
        row = next(r for r in self.rows if r.case.name == "scene_c")
        self.assertEqual(row.differing(row.switched["sample_point"]), set())
        self.assertGreater(row.report["causes"]["sample_point"], 0)
        self.assertEqual(sum(row.report["causes"].values()), row.report["causes"]["sample_point"])

    def test_perspective_and_shared_edges_are_told_apart(self):
        causes = {row.case.name: row.report["causes"] for row in self.rows}
        self.assertGreater(causes["scene_e"]["perspective"], 0, "the shaded triangle in perspective")
        self.assertEqual(causes["scene_g_perspective"]["perspective"], 0, "both map perspective-correctly")
        self.assertGreater(causes["scene_g"]["perspective"], 0, "affine against perspective-correct")
        self.assertGreater(causes["scene_d"]["fill_rule"], 0, "two triangles share a corner")


class Command(unittest.TestCase):
    # (arguments, words the one line must contain); OUT is a path in a fresh
    # folder, which must stay empty.
    BAD_USAGE = [
        (["--bogus"], "unknown option '--bogus'"),
        (["--virtual"], "unknown option '--virtual'"),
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
    ]
    FAILURES = [
        (["--textures", "MISSING", "--keys", "g"], "texture folder"),
        (["--keys", "c", "-o", "MISSING/x.png"], "cannot write"),
        (["--keys", "c", "--diff", "/proc/pixelpipe.png"], "cannot write '/proc/pixelpipe.png'"),
        (["--scene", "MISSING.lua"], "cannot read the scene script"),
    ]

    def check_one_line(self, args, status, words):
        with tempfile.TemporaryDirectory() as folder:
            named = [a.replace("OUT", os.path.join(folder, "OUT")).replace("MISSING", os.path.join(folder, "missing"))
                     for a in args]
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
