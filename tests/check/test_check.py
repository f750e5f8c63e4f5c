"""pixelpipe-check from the command line: the shipped course, answers
right and wrong in every way the table lists, failing answers, bad
exercises, and the JSON, JUnit, difference pictures and packs it writes."""

import argparse
import json
import re
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import pictures

options = None
HERE = os.path.dirname(os.path.abspath(__file__))
COURSE = os.path.join(HERE, "..", "..", "exercises")


def run(*args, cwd=None):
    return subprocess.run([os.path.abspath(options.check), "--textures", options.build_dir, *args],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=300, cwd=cwd)


def course(name):
    return os.path.join(COURSE, name)


def read(path):
    with open(path) as f:
        return f.read()


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def make_exercise(folder, goal, start="", check=None, task="# A task\n\nDraw it.\n"):
    os.makedirs(folder, exist_ok=True)
    write(folder, "task.md", task)
    write(folder, "start.lua", start)
    if goal is not None:
        write(folder, "goal.lua", goal)
    if check is not None:
        write(folder, "check.lua", check)
    return folder


class Course(unittest.TestCase):
    def test_every_goal_solves_its_exercise_and_no_start_does(self):
        names = sorted(os.listdir(COURSE))
        self.assertGreaterEqual(len(names), 10)
        for name in names:
            with self.subTest(exercise=name):
                task = read(os.path.join(course(name), "task.md"))
                self.assertTrue(task.startswith("# "), task[:40])
                goal, start = (os.path.join(course(name), f) for f in ("goal.lua", "start.lua"))
                done = run(course(name), goal, start)
                self.assertEqual(done.returncode, 1, done.stderr)
                lines = done.stdout.splitlines()
                self.assertEqual(lines[0], goal + ": solved")
                # A stage exercise names the test scene where pixels differ.
                where = r"(frame \d+|[\w.]+\.lua|scene [a-h]( frame \d+)?)"
                self.assertRegex(lines[1], "^" + start + r": \d+ pixels? differ \(" + where + ": ")

    def test_the_readme_lists_every_exercise(self):
        readme = read(os.path.join(COURSE, "..", "README.md"))
        for name in os.listdir(COURSE):
            title = read(os.path.join(course(name), "task.md")).splitlines()[0][2:]
            self.assertIn(name, readme)
            self.assertIn(title, readme)


# Answers to course exercises: (exercise, the goal's text -> the answer's
# text, the line after "NAME: ", or a pattern of it).
def replaced(old, new):
    return lambda goal: goal.replace(old, new, 1) if old in goal else "error('%s not in the goal')" % old


POINTS_IN_A_LOOP = """
myLoadIdentity()
myColor(0, 0, 0)
myBegin(POINTS)
for _, corner in ipairs({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, 0}}) do
  myVertex(corner[1], corner[2], 0)
end
myEnd()
"""

SHARED_EDGE_WITH_A_HELPER = """
local function triangle(r, g, b, corners)
  myColor(r, g, b)
  myBegin(TRIANGLES)
  for i = 1, 3 do myVertex(corners[i][1], corners[i][2], 0) end
  myEnd()
end
myLoadIdentity()
triangle(0, 0, 1, {{-0.8, -0.8}, {0.8, 0.8}, {-0.8, 0.8}})
triangle(1, 0, 0, {{-0.8, -0.8}, {0.8, -0.8}, {0.8, 0.8}})
"""

# Stages written otherwise, or wrong as students get them wrong.
VIEWPORT_BY_HALVES = """
local function place(v, size) return v * size / 2 + size / 2 end
stage.viewport = function(x, y, w, h) return place(x, w), place(y, h) end
"""
VIEWPORT_OFF_BY_HALF = "stage.viewport = function(x, y, w, h) return (x + 1) * 0.5 * w + 0.5, (y + 1) * 0.5 * h + 0.5 end\n"
WEIGHTS_FROM_TWO = """
stage.weights = function(px, py, ax, ay, bx, by, cx, cy)
  local d = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy)
  local a = ((by - cy) * (px - cx) + (cx - bx) * (py - cy)) / d
  local b = ((cy - ay) * (px - cx) + (ax - cx) * (py - cy)) / d
  return a, b, 1 - a - b
end
"""
WEIGHTS_SWAPPED = "stage.weights = function(...) local a, b, c = builtin.weights(...) return b, a, c end\n"
FILL_RULE_IN_A_LOOP = """
stage.inside = function(a, b, c)
  local w = {a, b, c}
  for k = 1, 3 do
    if w[k] < 0 or (w[k] == 0 and w[k % 3 + 1] <= w[(k + 1) % 3 + 1]) then return false end
  end
  return true
end
"""
PERSPECTIVE_THROUGH_INVERSES = """
stage.texcoord = function(a, b, c, s0, t0, w0, s1, t1, w1, s2, t2, w2)
  local ia, ib, ic = a / w0, b / w1, c / w2
  local q = ia + ib + ic
  return (ia * s0 + ib * s1 + ic * s2) / q, (ia * t0 + ib * t1 + ic * t2) / q
end
"""


def text(answer):
    return lambda goal: answer


ANSWERS = [
    # Stage exercises: right answers written otherwise, wrong ones caught
    # in the test scene that shows them, answers that do more than the stage.
    ("13_viewport_stage", text(VIEWPORT_BY_HALVES), "solved"),
    ("13_viewport_stage", text(VIEWPORT_OFF_BY_HALF), r"\d+ pixels differ \(scene a: 3 missing, 3 extra; scene c: .*corners\.lua: .*\)"),
    ("14_weights_stage", text(WEIGHTS_FROM_TWO), "solved"),
    ("14_weights_stage", text(WEIGHTS_SWAPPED), r"\d+ pixels differ \(colours\.lua: \d+ colour; scene g frame 40: \d+ colour\)"),
    ("15_fill_rule", text(FILL_RULE_IN_A_LOOP), "solved"),
    ("15_fill_rule", text("stage.inside = function(a, b, c) return a >= 0 and b >= 0 and c >= 0 end\n"),
     r"\d+ pixels differ \(pairs\.lua: \d+ colour; scene b: \d+ extra\)"),
    ("15_fill_rule", text("stage.inside = function(a, b, c) return a > 0 and b > 0 and c > 0 end\n"),
     r"\d+ pixels differ \(pairs\.lua: \d+ missing; scene b: \d+ missing\)"),
    ("16_depth_stage", text("stage.depth = function(z, buffer) return not (z >= buffer) end\n"), "solved"),
    ("16_depth_stage", text("stage.depth = function(z, buffer) return z <= buffer end\n"), r"\d+ pixels differ \(tie\.lua: \d+ colour\)"),
    ("17_perspective_stage", text(PERSPECTIVE_THROUGH_INVERSES), "solved"),
    ("17_perspective_stage", lambda goal: read(os.path.join(course("17_perspective_stage"), "start.lua")),
     r"\d+ pixels differ \(floor\.lua: \d+ colour\)"),
    ("16_depth_stage", text("stage.depth = function(z, buffer) return true end\nmyBegin(POINTS)\n"),
     r".*\.lua:2: 'myBegin': an answer to this exercise defines its stage only; the exercise's scenes draw"),
    ("16_depth_stage", text("\nstage.inside = function(a, b, c) return true end\n"),
     r".*\.lua:2: this exercise asks for stage\.depth alone; stage\.inside stays pixelpipe's own"),
    ("16_depth_stage", text("stage.depth = function(z, buffer) return z < buffer end\nfunction draw(frame) end\n"),
     r".*\.lua: an answer to this exercise defines stage\.depth only, not draw\(frame\) or frames; the exercise's scenes draw"),
    ("16_depth_stage", text("stage.depth = function(z, buffer) return z < buffer end\nframes = 3\n"),
     r".*\.lua: an answer to this exercise defines stage\.depth only, not draw\(frame\) or frames; the exercise's scenes draw"),
    ("16_depth_stage", text("stage.depth = function(z, buffer)\n  return z\nend\n"),
     r".*\.lua:1: stage\.depth must return true or false, not a number"),
    ("16_depth_stage", text("stage.depth = function(z, buffer)\n  while true do end\nend\n"), r".*\.lua:2: .*budget.*"),

    # Solved, written otherwise.
    ("01_points", lambda goal: POINTS_IN_A_LOOP, "solved"),
    ("03_shared_edge", lambda goal: SHARED_EDGE_WITH_A_HELPER, "solved"),
    ("01_points", replaced("myVertex(-1, -1, 0)\nmyVertex(1, -1, 0)", "myVertex(1, -1, 0)\nmyVertex(-1, -1, 0)"),
     "solved"),
    ("08_depth_fight", replaced("myColor(0.6, 0.6, 0.6)\nquad(-2, 1, 2, -3, 0)\nmyColor(0, 0.7, 0)\nquad(-0.5, 0, 0.5, -1, 0.01)",
                                "myColor(0, 0.7, 0)\nquad(-0.5, 0, 0.5, -1, 0.01)\nmyColor(0.6, 0.6, 0.6)\nquad(-2, 1, 2, -3, 0)"),
     "solved"),
    # Wrong by one pixel, by one colour byte, in one frame, by drawing order at a tie.
    ("01_points", replaced("myVertex(1, 1, 0)\n", ""), "1 pixel differs (frame 1: 1 missing)"),
    ("01_points", replaced("myEnd()", "myVertex(0.5, 0.5, 0)\nmyEnd()"), "1 pixel differs (frame 1: 1 extra)"),
    ("02_three_colours", replaced("myColor(0, 0, 1) myVertex(0, 0.8, 0)", "myColor(0, 0, 1) myVertex(0, 0.8, 0) myColor(0, 0, 0.998)"),
     "solved"),
    ("03_shared_edge", replaced("myColor(0, 0, 1)", "myColor(0, 0, 0.998)"), r"\d+ pixels differ \(frame 1: \d+ colour\)"),
    ("12_animation", replaced("myRotate(9 * (frame - 1), 0, 0, 1)",
                              "myRotate(9 * (frame - 1) + (frame == 17 and 2 or 0), 0, 0, 1)"),
     r"\d+ pixels? differ \(frame 17: [^;]*\)"),
    ("03_shared_edge", lambda goal: read(os.path.join(course("03_shared_edge"), "start.lua")),
     r"\d+ pixels differ \(frame 1: \d+ colour\)"),
]


class Answers(unittest.TestCase):
    def test_each_answer_gets_its_verdict(self):
        with tempfile.TemporaryDirectory() as folder:
            for i, (exercise, make, verdict) in enumerate(ANSWERS):
                with self.subTest(case=i, exercise=exercise, verdict=verdict):
                    answer = write(folder, "answer%d.lua" % i, make(read(os.path.join(course(exercise), "goal.lua"))))
                    done = run(course(exercise), answer)
                    self.assertEqual(done.returncode, 0 if verdict == "solved" else 1, done.stderr)
                    pattern = verdict if "\\" in verdict else re.escape(verdict)
                    self.assertRegex(done.stdout, "^" + re.escape(answer) + ": " + pattern + "\n$")

    def test_one_colour_byte_is_told_as_its_bytes(self):
        with tempfile.TemporaryDirectory() as folder:
            goal = read(os.path.join(course("03_shared_edge"), "goal.lua"))
            answer = write(folder, "a.lua", goal.replace("myColor(0, 0, 1)", "myColor(0, 0, 0.998)"))
            report = json.loads(run("--json", course("03_shared_edge"), answer).stdout)
            pixels = report["submissions"][0]["pixels"]
            self.assertTrue(pixels)
            for p in pixels:
                self.assertEqual((p["kind"], p["goal"], p["yours"]), ("colour", [0, 0, 255], [0, 0, 254]))

    def test_why_tells_both_sides_of_a_depth_tie_and_never_a_line_of_the_goal(self):
        start = os.path.join(course("03_shared_edge"), "start.lua")
        report = json.loads(run("--json", course("03_shared_edge"), start).stdout)
        pixels = report["submissions"][0]["pixels"]
        for p in pixels:
            self.assertIn("the goal draws a triangle here, block 1", p["why"])
            self.assertIn("yours draws a triangle here, block 1 (%s:3)" % start, p["why"])
            self.assertIn("block 2 is hidden there", p["why"])
            self.assertIn("equal: the block drawn first stays", p["why"])
            self.assertNotIn("goal.lua", p["why"])

    def test_a_pixel_left_outside_names_the_corner_and_its_weight(self):
        with tempfile.TemporaryDirectory() as folder:
            goal = read(os.path.join(course("02_three_colours"), "goal.lua"))
            answer = write(folder, "a.lua", goal.replace("myVertex(0, 0.8, 0)", "myVertex(0, 0.6, 0)"))
            report = json.loads(run("--json", course("02_three_colours"), answer).stdout)
            missing = [p for p in report["submissions"][0]["pixels"] if p["kind"] == "missing"]
            outside = r"^the goal draws a triangle here, block 1, .*; in yours block 1 \(%s:2\) " \
                r"leaves it outside: its weight for corner \d is -" % answer
            beyond = r"^the goal draws a triangle here, block 1, .*; no point or triangle of yours reaches this pixel$"
            self.assertTrue([p for p in missing if re.match(outside, p["why"])])   # in the box
            self.assertTrue([p for p in missing if re.match(beyond, p["why"])])    # above it
            for p in missing:
                self.assertRegex(p["why"], outside + "|" + beyond)
                self.assertIsNone(p["yours"])

    def test_reveal_picture_tells_only_what_the_answer_did(self):
        with tempfile.TemporaryDirectory() as folder:
            exercise = os.path.join(folder, "ex")
            shutil.copytree(course("03_shared_edge"), exercise)
            write(exercise, "check.lua", 'reveal = "picture"\n')
            report = json.loads(run("--json", exercise, os.path.join(exercise, "start.lua")).stdout)
            for p in report["submissions"][0]["pixels"]:
                self.assertTrue(p["why"].startswith("yours draws"), p["why"])
                self.assertNotIn("goal", p["why"])


ENDLESS = "while true do end\n"
HUGE = "local t = {}\nfor i = 1, 1e9 do t[i] = i end\n"
ENDLESS_FRAME = "frames = 3\nfunction draw(frame)\n  if frame == 2 then while true do end end\nend\n"

FAILING = [
    ("syntax.lua", "myBegin(TRIANGLES\n", r"syntax.lua:2: .*"),
    ("endless.lua", ENDLESS, r"endless.lua:1: the frame's budget of \d+ Lua instructions is spent"),
    ("frame.lua", ENDLESS_FRAME, r"frame.lua:3: the frame's budget of \d+ Lua instructions is spent"),
    ("memory.lua", HUGE, r"memory.lua:2: out of memory: a scene script may use 64 MB"),
    ("error.lua", "error('no')\n", r"error.lua:1: no"),
    ("lines.lua", "error('two\\nlines')\n", r"lines.lua:1: two\\x0alines"),
    ("vertices.lua", "for i = 1, 1e7 do myBegin(POINTS) myVertex(0, 0, 0) myEnd() end\n",
     r"vertices.lua:1: the frame's budget of \d+ vertices is spent"),
]


class FailingAnswers(unittest.TestCase):
    def test_each_failure_is_one_error_verdict_and_the_others_are_checked(self):
        with tempfile.TemporaryDirectory() as folder:
            files = [write(folder, name, text) for name, text, _ in FAILING]
            goal = os.path.join(course("01_points"), "goal.lua")
            done = run(course("01_points"), *files, goal, os.path.join(folder, "missing.lua"), folder)
            self.assertEqual(done.returncode, 1, done.stderr)
            lines = done.stdout.splitlines()
            self.assertEqual(len(lines), len(FAILING) + 3, done.stdout)
            for line, path, (_, _, pattern) in zip(lines, files, FAILING):
                self.assertRegex(line, "^" + path + ": " + os.path.join(folder, pattern) + "$")
            self.assertEqual(lines[len(FAILING)], goal + ": solved")
            self.assertRegex(lines[-2], "missing.lua: .*missing.lua: cannot read the scene script: ")
            self.assertRegex(lines[-1], ": cannot read the scene script: not a regular file$")
            report = json.loads(run("--json", course("01_points"), files[0]).stdout)
            self.assertEqual(report["submissions"][0]["verdict"], "error")
            self.assertRegex(report["submissions"][0]["error"], "syntax.lua:2: ")


# Bad exercises: (what to change in a good one, the file and the words of
# the one line).
BAD_EXERCISES = [
    ({"goal.lua": None}, "goal.lua: cannot read it: "),
    ({"task.md": "A task without a title\n"}, "task.md:1: the task must begin with its title"),
    ({"check.lua": 'window = "600x400"\ncolour = "red"\n'}, "check.lua:2: unknown setting 'colour'; the settings are"),
    ({"check.lua": 'keys = "tc"\n'}, "check.lua:1: key 'c' in keys"),
    ({"check.lua": '\nkeys = "x"\n'}, "check.lua:2: key 'x' in keys"),
    ({"check.lua": 'keys = 4\n'}, "check.lua:1: keys must be a string"),
    ({"check.lua": 'frames = {1, 41}\n'}, "check.lua:1: frames must be"),
    ({"check.lua": '\n\nframes = {1, 3}\n'}, "check.lua:3: frames asks for frame 3, but the goal draws 1 frame"),
    ({"check.lua": 'frames = "some"\n'}, "check.lua:1: frames must be"),
    ({"check.lua": 'window = "600x0"\n'}, "check.lua:1: window must be"),
    ({"check.lua": 'window = "3000x400"\n'}, "check.lua:1: window must be"),
    ({"check.lua": 'reveal = "everything"\n'}, "check.lua:1: reveal must be"),
    ({"check.lua": 'reveal = "pixels"\nlocal r = reveal .. "!"\nreveal = r\n'}, "check.lua:3: reveal must be"),
    ({"check.lua": 'reveal = \n'}, "check.lua:2: unexpected symbol"),
    ({"check.lua": 'while true do end\n'}, "check.lua:1: the frame's budget"),
    ({"goal.lua": "myBegin(\n"}, "goal.lua:2: "),
    # A stage exercise's settings.
    ({"check.lua": 'stage = "shade"\n'}, "check.lua:1: stage must name one of the stages: \"viewport\""),
    ({"check.lua": '\nstage = "inside"\n'}, "check.lua:2: stage needs the test scenes"),
    ({"check.lua": 'scenes = {"c"}\n'}, "check.lua:1: scenes are for a stage exercise"),
    ({"check.lua": 'stage = "inside"\nscenes = {"fan.lua"}\n'}, "check.lua:2: the test scene "),
    ({"check.lua": 'stage = "inside"\nscenes = {"../goal.lua"}\n'}, "check.lua:2: scenes must list test scenes"),
    ({"check.lua": 'stage = "inside"\nscenes = {"c", "i"}\n'}, "check.lua:2: scenes must list test scenes"),
    ({"check.lua": 'stage = "inside"\nscenes = {}\n'}, "check.lua:2: scenes must list test scenes"),
    ({"check.lua": 'stage = "inside"\nscenes = {{"c", keys = "]"}}\n'}, "check.lua:2: scenes: key ']' in keys"),
    ({"check.lua": 'stage = "inside"\nscenes = {{"c", frame = 1}}\n'}, "check.lua:2: scenes: a test scene takes keys alone"),
    ({"check.lua": 'stage = "inside"\nscenes = {"c"}\n', "goal.lua": "stage.inside = 1\n"},
     "goal.lua:1: stage.inside must be a function, not a number (drawn over the test scene scene c)"),
]


class BadExercises(unittest.TestCase):
    def test_each_bad_exercise_is_one_line_naming_file_and_line_and_status_2(self):
        for change, words in BAD_EXERCISES:
            with self.subTest(change=change), tempfile.TemporaryDirectory() as folder:
                exercise = os.path.join(folder, "ex")
                shutil.copytree(course("01_points"), exercise)
                for name, text in change.items():
                    if text is None:
                        os.remove(os.path.join(exercise, name))
                    else:
                        write(exercise, name, text)
                done = run(exercise, os.path.join(exercise, "start.lua"))
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, "")
                lines = done.stderr.splitlines()
                self.assertEqual(len(lines), 1, done.stderr)
                self.assertIn("pixelpipe-check: " + os.path.join(exercise, words), lines[0])

    def test_usage_errors(self):
        cases = [
            ([], "no exercise"),
            ([course("01_points")], "no submission"),
            (["--jobs", "0", course("01_points"), "a.lua"], "bad --jobs '0'"),
            (["--bogus", course("01_points"), "a.lua"], "unknown option '--bogus'"),
            (["--diff", "/nonexistent/folder", course("01_points"), "a.lua"], "bad --diff"),
            (["--pack", course("01_points")], "-o FILE.json"),
            (["-o", "x.json", course("01_points"), "a.lua"], "-o is where --pack writes"),
            (["/nonexistent/exercise", "a.lua"], "cannot open the exercise '/nonexistent/exercise'"),
        ]
        for args, words in cases:
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertIn(words, done.stderr)

    def test_an_unwritable_report_is_status_2_and_leaves_no_file(self):
        with tempfile.TemporaryDirectory() as folder:
            goal = os.path.join(course("01_points"), "goal.lua")
            done = run("--junit", os.path.join(folder, "no", "r.xml"), course("01_points"), goal)
            self.assertEqual(done.returncode, 2, done.stderr)
            self.assertIn("cannot write", done.stderr)
            self.assertEqual(os.listdir(folder), [])


class Reports(unittest.TestCase):
    def answers(self, folder):
        start = os.path.join(course("03_shared_edge"), "start.lua")
        goal = os.path.join(course("03_shared_edge"), "goal.lua")
        return [goal, start, write(folder, "endless.lua", ENDLESS), write(folder, "bad&<name>.lua", "x = = 1\n")]

    def test_json_has_the_fields_the_checker_promises(self):
        with tempfile.TemporaryDirectory() as folder:
            files = self.answers(folder)
            report = json.loads(run("--json", course("03_shared_edge"), *files).stdout)
            self.assertEqual(set(report), {"exercise", "title", "submissions"})
            self.assertEqual((report["exercise"], report["title"]), ("03_shared_edge", "Two triangles on a shared edge"))
            self.assertEqual([s["file"] for s in report["submissions"]], files)
            self.assertEqual([s["verdict"] for s in report["submissions"]], ["solved", "differs", "error", "error"])
            for s in report["submissions"]:
                self.assertEqual(set(s), {"file", "verdict", "error", "frames", "pixels"})
                self.assertEqual(s["error"] is None, s["verdict"] != "error")
            differs = report["submissions"][1]
            self.assertEqual(differs["frames"], [{"frame": 1, "missing": 0, "extra": 0, "colour": len(differs["pixels"])}])
            for p in differs["pixels"]:
                self.assertEqual(set(p), {"frame", "x", "y", "kind", "goal", "yours", "why"})
                self.assertEqual((p["goal"], p["yours"]), ([0, 0, 255], [255, 0, 0]))

    def test_junit_parses_with_one_case_a_submission_and_the_line_as_message(self):
        with tempfile.TemporaryDirectory() as folder:
            files = self.answers(folder)
            junit = os.path.join(folder, "report.xml")
            done = run("--junit", junit, course("03_shared_edge"), *files)
            lines = done.stdout.splitlines()
            suite = ElementTree.parse(junit).getroot().find("testsuite")
            cases = suite.findall("testcase")
            self.assertEqual([c.get("name") for c in cases], files)
            self.assertEqual((suite.get("tests"), suite.get("failures"), suite.get("errors")), ("4", "1", "2"))
            self.assertEqual(list(cases[0]), [])
            for case, line, kind in zip(cases[1:], lines[1:], ["failure", "error", "error"]):
                self.assertEqual(case[0].tag, kind)
                self.assertEqual(case[0].get("message"), line)

    def test_jobs_give_the_same_output_as_one_job(self):
        with tempfile.TemporaryDirectory() as folder:
            files = self.answers(folder) * 4
            one = run("--jobs", "1", "--json", course("03_shared_edge"), *files)
            many = run("--jobs", "5", "--json", course("03_shared_edge"), *files)
            self.assertEqual(one.stdout, many.stdout)
            self.assertEqual(run("--jobs", "1", course("03_shared_edge"), *files).stdout,
                             run("--jobs", "3", course("03_shared_edge"), *files).stdout)

    def test_a_stage_exercise_names_the_scene_of_every_frame_and_pixel_and_why_has_both_decisions(self):
        with tempfile.TemporaryDirectory() as folder:
            # Strict: on every edge it says outside where pixelpipe's own says inside.
            strict = write(folder, "strict.lua", "stage.inside = function(a, b, c) return a > 0 and b > 0 and c > 0 end\n")
            files = [strict, os.path.join(course("15_fill_rule"), "goal.lua")] * 2
            done = run("--jobs", "3", "--json", course("15_fill_rule"), *files)
            self.assertEqual(done.stdout, run("--jobs", "1", "--json", course("15_fill_rule"), *files).stdout)
            report = json.loads(done.stdout)
            differs, solved = report["submissions"][:2]
            self.assertEqual(solved["verdict"], "solved")
            self.assertEqual([f["scene"] for f in differs["frames"]], ["pairs.lua", "scene b"])
            self.assertEqual({p["scene"] for p in differs["pixels"]}, {"pairs.lua", "scene b"})
            for p in differs["pixels"]:
                self.assertRegex(p["why"], r"in yours block \d+ leaves it outside: .*; inside: yours false, pixelpipe's true \(weights ")
                self.assertNotIn("owns", p["why"])

    def test_difference_pictures_mark_each_kind_at_the_window_scale(self):
        with tempfile.TemporaryDirectory() as folder:
            goal = read(os.path.join(course("01_points"), "goal.lua"))
            answer = write(folder, "one.lua", goal.replace("myVertex(-1, -1, 0)", "myVertex(0.5, 0.5, 0)"))
            pictures_folder = os.path.join(folder, "diff")
            os.mkdir(pictures_folder)
            done = run("--diff", pictures_folder, "--json", course("01_points"), answer,
                       os.path.join(course("01_points"), "goal.lua"))
            report = json.loads(done.stdout)
            self.assertEqual(sorted(os.listdir(pictures_folder)), ["goal.png", "one.png"])
            picture = pictures.read_png(os.path.join(pictures_folder, "one.png"))
            self.assertEqual((picture.width, picture.height), (600, 400))

            def centre(x, y):
                column = pictures.centre_on_screen(x, 30, 600)
                return picture.at(column, 399 - pictures.centre_on_screen(y, 20, 400))

            marks = {"missing": (255, 0, 255), "extra": (0, 255, 255)}
            kinds = [p["kind"] for p in report["submissions"][0]["pixels"]]
            self.assertEqual(sorted(kinds), ["extra", "missing"])
            for p in report["submissions"][0]["pixels"]:
                self.assertEqual(centre(p["x"], p["y"]), marks[p["kind"]])
            self.assertEqual(centre(15, 10), (96, 96, 96))   # black where both draw, as grey
            self.assertEqual(centre(5, 5), (255, 255, 255))


class Pack(unittest.TestCase):
    def test_a_pack_holds_task_start_and_goal_pictures_but_not_the_goal_script(self):
        for name in ("11_near_clipping", "12_animation"):
            with self.subTest(exercise=name), tempfile.TemporaryDirectory() as folder:
                out = os.path.join(folder, "p.json")
                done = run("--pack", course(name), "-o", out)
                self.assertEqual(done.returncode, 0, done.stderr)
                text = read(out)
                pack = json.loads(text)
                self.assertEqual(pack["task"], read(os.path.join(course(name), "task.md")))
                self.assertEqual(pack["start"], read(os.path.join(course(name), "start.lua")))
                goal = read(os.path.join(course(name), "goal.lua"))
                for line in goal.splitlines():
                    if len(line.strip()) > 12 and line not in pack["start"]:
                        self.assertNotIn(json.dumps(line)[1:-1], text)
                columns, rows = pack["grid"]["columns"], pack["grid"]["rows"]
                for frame in pack["goal"]:
                    self.assertEqual(len(frame["pixels"]), columns * rows * 6)
                    for verdict in frame["verdicts"].values():
                        self.assertNotIn("goal.lua", verdict)
                self.assertEqual([f["frame"] for f in pack["goal"]], pack["settings"]["frames"])

    def test_a_stage_exercise_packs_its_stage_and_each_scene_with_the_goal_over_it(self):
        with tempfile.TemporaryDirectory() as folder:
            exercise = os.path.join(folder, "ex")
            shutil.copytree(course("16_depth_stage"), exercise)
            write(exercise, "check.lua", 'stage = "depth"\nscenes = {"tie.lua", {"c", keys = ">"}}\n')
            out = os.path.join(folder, "p.json")
            done = run("--pack", exercise, "-o", out)
            self.assertEqual(done.returncode, 0, done.stderr)
            text = read(out)
            pack = json.loads(text)
            self.assertEqual(pack["stage"], "depth")
            self.assertEqual([(s["name"], s["script"], s["letter"], s["keys"]) for s in pack["scenes"]],
                             [("tie.lua", read(os.path.join(exercise, "tie.lua")), None, ""), ("scene c", None, "c", ">")])
            self.assertNotIn("z < buffer", text)
            # Each scene in its own shell: the larger pixels of scene c's key.
            tie, c = pack["scenes"]
            self.assertEqual(tie["grid"], pack["grid"])
            self.assertEqual(c["grid"]["pixelSize"], tie["grid"]["pixelSize"] + 1)
            for scene in pack["scenes"]:
                frame, = scene["goal"]
                self.assertEqual(len(frame["pixels"]), scene["grid"]["columns"] * scene["grid"]["rows"] * 6)
            self.assertEqual(pack["goal"], tie["goal"])


def snapshot(*args):
    return subprocess.run([os.path.abspath(options.snapshot), "--textures", options.build_dir, *args],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)


class SnapshotOfAnExercise(unittest.TestCase):
    def test_goal_yours_and_difference_are_the_pictures_of_the_snapshot_and_the_checker(self):
        for name, keys in (("03_shared_edge", ""), ("10_perspective_texture", "<<")):
            with self.subTest(exercise=name), tempfile.TemporaryDirectory() as folder:
                goal, start = (os.path.join(course(name), f) for f in ("goal.lua", "start.lua"))
                out = {show: os.path.join(folder, show + ".png") for show in ("goal", "yours", "difference")}
                for show, path in out.items():
                    done = snapshot("--exercise", course(name), "--scene", start, "--show", show, "-o", path)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertRegex(done.stdout, "^" + re.escape(start) + r": \d+ pixels differ")
                for script, show in ((goal, "goal"), (start, "yours")):
                    plain = os.path.join(folder, "plain.png")
                    args = ["--keys", keys] if keys else []
                    self.assertEqual(snapshot("--scene", script, *args, "-o", plain).returncode, 0)
                    self.assertEqual(read_bytes(plain), read_bytes(out[show]), show)
                diff = os.path.join(folder, "diff")
                os.mkdir(diff)
                run("--diff", diff, course(name), start)
                self.assertEqual(read_bytes(os.path.join(diff, "start.png")), read_bytes(out["difference"]))

    def test_a_stage_exercise_shows_the_pictures_of_its_first_differing_scene(self):
        # The goal's stage over the scene is the scene script with the stage
        # put before it: the snapshot of that is the goal's picture.
        name = "15_fill_rule"
        with tempfile.TemporaryDirectory() as folder:
            own = write(folder, "own.lua", "stage.inside = function(a, b, c) return a >= 0 and b >= 0 and c >= 0 end\n")
            out = {show: os.path.join(folder, show + ".png") for show in ("goal", "yours", "difference")}
            for show, path in out.items():
                done = snapshot("--exercise", course(name), "--scene", own, "--show", show, "-o", path)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertRegex(done.stdout, "^" + re.escape(own) + r": \d+ pixels differ \(pairs\.lua: ")
            scene = read(os.path.join(course(name), "pairs.lua"))
            for stage, show in ((read(os.path.join(course(name), "goal.lua")), "goal"), (read(own), "yours")):
                whole = write(folder, "whole.lua", stage + scene)
                plain = os.path.join(folder, "plain.png")
                self.assertEqual(snapshot("--scene", whole, "--window", "640x320", "-o", plain).returncode, 0)
                self.assertEqual(read_bytes(plain), read_bytes(out[show]), show)
            self.assertNotEqual(read_bytes(out["goal"]), read_bytes(out["yours"]))
            diff = os.path.join(folder, "diff")
            os.mkdir(diff)
            run("--diff", diff, course(name), own)
            self.assertEqual(read_bytes(os.path.join(diff, "own.png")), read_bytes(out["difference"]))

    def test_a_frame_of_an_animation_and_the_refusals(self):
        with tempfile.TemporaryDirectory() as folder:
            start = os.path.join(course("12_animation"), "start.lua")
            out = os.path.join(folder, "f.png")
            done = snapshot("--exercise", course("12_animation"), "--scene", start, "--show", "difference",
                            "--frame", "7", "-o", out)
            self.assertEqual(done.returncode, 0, done.stderr)
            cases = [
                (["--show", "goal", "-o", out], 2, "--show goal draws a picture of an exercise's check"),
                (["--exercise", course("12_animation"), "-o", out], 2, "give --scene ANSWER.lua"),
                (["--exercise", course("12_animation"), "--scene", start, "--keys", "c", "-o", out], 2,
                 "--exercise sets the window and its keys itself"),
                (["--exercise", course("12_animation"), "--scene", start, "--show", "all", "-o", out], 2,
                 "bad --show 'all'"),
                (["--exercise", course("01_points"), "--scene", start, "--frame", "3", "-o", out], 2,
                 "bad --frame 3: the exercise compares frames 1"),
                (["--exercise", course("01_points"), "--scene", os.path.join(folder, "none.lua"), "-o", out], 1,
                 "none.lua: cannot read the scene script"),
            ]
            os.remove(out)
            for args, status, words in cases:
                with self.subTest(args=args):
                    done = snapshot(*args)
                    self.assertEqual(done.returncode, status, done.stderr)
                    self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                    self.assertIn(words, done.stderr)
                    self.assertFalse(os.path.exists(out))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--check", "--snapshot", "--build-dir"):
        parser.add_argument(name, required=True)
    options, rest = parser.parse_known_args()
    result = unittest.main(argv=sys.argv[:1] + rest, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
