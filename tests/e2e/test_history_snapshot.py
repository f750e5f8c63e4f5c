"""pixelpipe-snapshot --history: the history of one virtual pixel, as text and
as JSON, checked against the picture the same run writes, and its usage
errors."""

import json
import os
import subprocess
import tempfile
import unittest

import pictures
import xharness


def snapshot(*args):
    return subprocess.run([xharness.options.snapshot, "--textures", xharness.options.build_dir] + list(args),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)


# keys, frame (0: the last), pixel, the events' (type, verdict) in order.
CASES = [
    ("point over the red triangle", "b", 0, (15, 10), [("triangles", "drawn"), ("points", "drawn")]),
    ("blue triangle past the left edge", "b", 0, (0, 10), [("triangles", "drawn")]),
    ("corner shared at equal depth", "d", 0, (15, 10), [("triangles", "drawn"), ("triangles", "hidden")]),
    ("square and triangle fight over depth", "f", 0, (15, 10),
     [("triangles", "drawn"), ("triangles", "hidden"), ("triangles", "outside")]),
    ("the square wins", "f", 0, (14, 10),
     [("triangles", "drawn"), ("triangles", "outside"), ("triangles", "drawn")]),
    ("an earlier frame", "f", 20, (12, 8), None),
    ("textured, affine", "g", 0, (20, 12), [("triangles", "drawn"), ("triangles", "outside")]),
    ("textured, perspective-correct", "tg", 0, (20, 12), [("triangles", "drawn"), ("triangles", "outside")]),
    ("inside the box, outside the triangle", "d", 0, (5, 5), [("triangles", "outside")]),
    ("no primitive reaches it", "b", 0, (3, 3), []),
    ("after a smaller pixel size", "<<<<<b", 0, (20, 13), [("triangles", "drawn"), ("points", "drawn")]),
]


class HistoryJson(unittest.TestCase):
    def run_case(self, keys, frame, pixel, folder):
        out = os.path.join(folder, "shown.ppm")
        args = ["--keys", keys, "--history", "%d,%d" % pixel, "--json", "--virtual", "-o", out]
        if frame:
            args += ["--frame", str(frame)]
        result = snapshot(*args)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stderr, b"")
        return json.loads(result.stdout), pictures.read_ppm(out)

    def test_events_agree_with_the_picture(self):
        with tempfile.TemporaryDirectory() as folder:
            for what, keys, frame, pixel, expected in CASES:
                with self.subTest(what):
                    history, picture = self.run_case(keys, frame, pixel, folder)
                    x, y = pixel
                    self.assertEqual(history["pixel"], [x, y])
                    self.assertEqual(history["shown"], list(picture.at(x, picture.height - 1 - y)))
                    events = history["events"]
                    if expected is not None:
                        self.assertEqual([(e["type"], e["verdict"]) for e in events], expected)
                    else:
                        self.assertTrue(events)
                    for e in events:
                        self.assertEqual(e["frame"], frame or (40 if keys[-1] in "fgh" else 1))
                        self.assertGreaterEqual(e["block"], 1)
                    drawn = [e for e in events if e["verdict"] == "drawn"]
                    self.assertEqual(history["shown_colour"], drawn[-1]["colour"] if drawn else [1, 1, 1])
                    triangles = [e for e in drawn if e["type"] == "triangles"]
                    self.assertEqual(history["depth"], triangles[-1]["depth"] if triangles else None)

    def test_hidden_means_not_nearer_and_outside_names_a_negative_weight(self):
        with tempfile.TemporaryDirectory() as folder:
            for what, keys, frame, pixel, _ in CASES:
                history, _ = self.run_case(keys, frame, pixel, folder)
                for e in history["events"]:
                    if e["type"] != "triangles":
                        continue
                    with self.subTest(what, block=e["block"]):
                        if e["verdict"] == "outside":
                            self.assertTrue(e["excluded_by"])
                            self.assertTrue(all(e["weights"][k] < 0 for k in e["excluded_by"]))
                        else:
                            self.assertTrue(all(w >= 0 for w in e["weights"]))
                            nearer = e["buffer_depth"] is None or e["depth"] < e["buffer_depth"]
                            self.assertEqual(e["verdict"], "drawn" if nearer else "hidden")

    def test_perspective_correct_reads_another_texel(self):
        with tempfile.TemporaryDirectory() as folder:
            affine, _ = self.run_case("g", 0, (20, 12), folder)
            correct, _ = self.run_case("tg", 0, (20, 12), folder)
        a, c = affine["events"][0], correct["events"][0]
        self.assertEqual((a["texture_mode"], c["texture_mode"]), ("affine", "perspective"))
        self.assertEqual(a["addressing"], "wrap")
        self.assertNotEqual(a["texel"], c["texel"])
        self.assertNotEqual(a["colour"], c["colour"])


class HistoryText(unittest.TestCase):
    def test_text_replaces_the_messages(self):
        result = snapshot("--keys", "d", "--history", "15,10")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        lines = result.stdout.decode().splitlines()
        self.assertEqual(lines[0], "pixel (15, 10) in scene 'd':")
        self.assertNotIn("scenario 'd'", lines)
        self.assertIn("block 2, triangle: hidden", lines)
        self.assertIn("  depth 0 is not nearer than 0 in the buffer (equal, and the test is a strict <): hidden", lines)
        self.assertEqual(lines[-2:], ["shown: 0, 0, 1 = (0, 0, 255)", "depth left: 0"])

    def test_the_bytes_shown_are_the_pictures(self):
        # keys, virtual pixels: shaded pixels where rounding c * 255 is not
        # what the screen holds, at pixel sizes 20 and 1.
        rows = [("d", [(15, 7)]),
                ("/c", [(445, 289), (435, 286), (426, 280)]),
                ("/d", [(446, 275), (394, 232)])]
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "shown.ppm")
            for keys, pixels in rows:
                for x, y in pixels:
                    with self.subTest(keys=keys, pixel=(x, y)):
                        result = snapshot("--keys", keys, "--history", "%d,%d" % (x, y), "--virtual", "-o", out)
                        self.assertEqual(result.returncode, 0, result.stderr.decode())
                        shown = result.stdout.decode().splitlines()[-2]
                        picture = pictures.read_ppm(out)
                        self.assertTrue(shown.startswith("shown: "), shown)
                        self.assertTrue(shown.endswith(" = (%d, %d, %d)" % picture.at(x, picture.height - 1 - y)),
                                        shown)

    def test_without_history_the_messages_stay(self):
        with tempfile.TemporaryDirectory() as folder:
            result = snapshot("--keys", "d", "-o", os.path.join(folder, "d.png"))
        self.assertEqual(result.stdout.decode().splitlines(), ["scenario 'd'"])


class HistoryErrors(unittest.TestCase):
    ROWS = [
        (["--history", "31,3"], "--history 31,3 is off the grid"),
        (["--history", "3,21"], "--history 3,21 is off the grid"),
        (["--keys", ">", "--history", "29,3"], "--history 29,3 is off the grid"),
        (["--history", "3"], "bad --history '3'"),
        (["--history", "a,b"], "bad --history 'a,b'"),
        (["--history", "-1,2"], "bad --history '-1,2'"),
        (["--history", "3,4,5"], "bad --history '3,4,5'"),
        (["--history", "3,"], "bad --history '3,'"),
        (["--json"], "--json prints a pixel's history"),
        (["--keys", "f", "--history", "3,3", "--frame", "41"], "bad --frame '41'"),
        (["--keys", "f", "--history", "3,3", "--frame", "0"], "bad --frame '0'"),
        (["--keys", "b", "--history", "3,3", "--frame", "2"], "--frame needs keys that end on an animation"),
    ]

    def test_bad_input_gives_one_line_and_status_2(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "never.png")
            for args, start in self.ROWS:
                with self.subTest(args=args):
                    result = snapshot(*args, "--json", "-o", out)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, b"")
                    lines = result.stderr.decode().splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertTrue(lines[0].startswith("pixelpipe-snapshot: " + start), lines[0])
                    self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    xharness.main("--snapshot", "--build-dir", display=False)
