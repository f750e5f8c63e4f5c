"""The snapshot program from the command line: what it writes, what it
prints, and one line and the right status for every kind of bad input,
with no file left behind."""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import golden_cases  # noqa: E402
import pictures  # noqa: E402

options = None
TOLERANCE = 2   # the golden pictures round colours a little differently


def run(*args, cwd=None):
    return subprocess.run([os.path.abspath(options.snapshot), *args], capture_output=True, text=True, timeout=60, cwd=cwd)


class BadInput(unittest.TestCase):
    # (arguments, exit status, words the one line must contain); OUT is a
    # path in a fresh folder, which must stay empty.
    CASES = [
        (["--bogus", "-o", "OUT.png"], 2, "unknown option '--bogus'"),
        (["--keys", "c", "-o", "OUT\n.jpg"], 2, "OUT\\x0a.jpg': name it"),
        (["--window", "600", "-o", "OUT.png"], 2, "bad --window '600'"),
        (["--window", "0x400", "-o", "OUT.png"], 2, "bad --window"),
        (["--window", "-600x400", "-o", "OUT.png"], 2, "bad --window"),
        (["--window", "16385x400", "-o", "OUT.png"], 2, "16384"),
        (["--window", "99999999999999x1", "-o", "OUT.png"], 2, "bad --window"),
        (["--window", "600x400x3", "-o", "OUT.png"], 2, "bad --window"),
        (["--keys", "cx", "-o", "OUT.png"], 2, "unknown key 'x'"),
        (["--keys", "cq", "-o", "OUT.png"], 2, "key 'q'"),
        (["--keys", "f", "--frame", "0", "-o", "OUT.png"], 2, "frames 1 ... 40"),
        (["--keys", "f", "--frame", "41", "-o", "OUT.png"], 2, "frames 1 ... 40"),
        (["--keys", "f", "--frame", "ten", "-o", "OUT.png"], 2, "bad --frame 'ten'"),
        (["--keys", "fc", "--frame", "3", "-o", "OUT.png"], 2, "--frame needs keys that end on an animation"),
        (["--frame", "3", "-o", "OUT.png"], 2, "--frame needs keys that end on an animation"),
        (["--keys", "c"], 2, "no output file"),
        (["--keys", "c", "-o"], 2, "needs a value"),
        (["--keys", "c", "-o", "OUT.jpg"], 2, "cannot tell the format of"),
        (["--keys", "c", "-o", "OUT"], 2, "name it .png or .ppm"),
        (["--keys", "c", "-o", "OUT.png", "extra"], 2, "unexpected argument 'extra'"),
        (["--textures", "MISSING", "--keys", "g", "-o", "OUT.png"], 1, "texture folder"),
        (["--textures", "OUT.png", "--keys", "g", "-o", "OUT.ppm"], 1, "Not a directory"),
        (["--keys", "c", "-o", "MISSING/x.png"], 1, "cannot write"),
        (["--keys", "c", "-o", "/proc/pixelpipe.png"], 1, "cannot write '/proc/pixelpipe.png'"),
        (["--keys", "c", "-o", "DIR.png"], 1, "cannot write"),
    ]

    def test_each_problem_gets_one_line_the_status_and_no_file(self):
        for args, status, words in self.CASES:
            with self.subTest(args=" ".join(args)), tempfile.TemporaryDirectory() as folder:
                os.mkdir(os.path.join(folder, "DIR.png"))
                if "--textures" in args and args[args.index("--textures") + 1] == "OUT.png":
                    open(os.path.join(folder, "OUT.png"), "w").close()
                named = [a.replace("OUT", os.path.join(folder, "OUT")).replace("MISSING", os.path.join(folder, "missing"))
                         .replace("DIR.png", os.path.join(folder, "DIR.png")) for a in args]
                before = sorted(os.listdir(folder))
                done = run(*named)
                self.assertEqual(done.returncode, status, done.stderr)
                lines = done.stderr.splitlines()
                self.assertEqual(len(lines), 1, done.stderr)
                self.assertTrue(lines[0].startswith("pixelpipe-snapshot: "), lines[0])
                self.assertIn(words, lines[0])
                self.assertEqual(sorted(os.listdir(folder)), before, "a file was left behind")
                self.assertEqual(os.listdir(os.path.join(folder, "DIR.png")), [])

    def test_help_prints_the_usage_and_succeeds(self):
        done = run("--help")
        self.assertEqual(done.returncode, 0)
        self.assertIn("Usage: pixelpipe-snapshot", done.stdout)
        self.assertIn("--window WxH", done.stdout)
        self.assertEqual(done.stderr, "")


class Pictures(unittest.TestCase):
    def snapshot(self, folder, name, *args, textures=None):
        path = os.path.join(folder, name)
        done = run("--textures", textures or options.build_dir, *args, "-o", path)
        self.assertEqual(done.returncode, 0, done.stderr)
        return path, done.stdout

    def test_virtual_pictures_are_the_golden_pictures(self):
        for case in golden_cases.read_table(os.path.join(options.golden_dir, "cases.tsv")):
            with self.subTest(case=case.name), tempfile.TemporaryDirectory() as folder:
                textures = options.build_dir if case.textures else folder
                path, _ = self.snapshot(folder, "v.ppm", "--window", "%dx%d" % (case.width, case.height),
                                        "--keys", case.keys, "--virtual", textures=textures)
                drawn = pictures.read_ppm(path)
                found = [pictures.differences(g, drawn, TOLERANCE) for _, g in case.goldens(options.golden_dir)]
                self.assertTrue(any(not f for f in found), "differs from the golden picture: %s" % found[0][:5])

    def test_png_and_ppm_hold_the_same_pixels_and_repeat_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as folder:
            png, _ = self.snapshot(folder, "a.png", "--keys", "tg")
            again, _ = self.snapshot(folder, "b.png", "--keys", "tg")
            ppm, _ = self.snapshot(folder, "c.PPM", "--keys", "tg")
            with open(png, "rb") as a, open(again, "rb") as b:
                self.assertEqual(a.read(), b.read())
            decoded = pictures.read_png(png)
            self.assertEqual(decoded.pixels, pictures.read_ppm(ppm).pixels)
            self.assertEqual((decoded.width, decoded.height), (600, 400))

    def test_frames_of_an_animation_can_be_asked_for(self):
        with tempfile.TemporaryDirectory() as folder:
            frames = [pictures.read_ppm(self.snapshot(folder, "f%d.ppm" % n, "--keys", "f", "--virtual",
                                                      "--frame", str(n))[0]) for n in (1, 20, 40)]
            last = pictures.read_ppm(self.snapshot(folder, "last.ppm", "--keys", "f", "--virtual")[0])
            self.assertNotEqual(frames[0].pixels, frames[1].pixels)
            self.assertNotEqual(frames[1].pixels, frames[2].pixels)
            self.assertEqual(frames[2].pixels, last.pixels, "the window ends on the last frame")

    def test_prints_what_the_window_prints(self):
        keys = "H<tgc/"
        with tempfile.TemporaryDirectory() as folder:
            _, printed = self.snapshot(folder, "p.png", "--keys", keys, textures=folder)
            missing = ["Unable to open input file"] * 40
            wanted = golden_cases.printed_lines("H<tg") + missing + golden_cases.printed_lines("c/")
            self.assertEqual(printed.splitlines(), wanted)

    def test_relative_output_is_written_where_the_program_was_started(self):
        with tempfile.TemporaryDirectory() as folder:
            done = run("--textures", options.build_dir, "--keys", "g", "-o", "here.png", cwd=folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(os.listdir(folder), ["here.png"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--snapshot", "--build-dir", "--golden-dir"):
        parser.add_argument(name, required=True)
    options, rest = parser.parse_known_args()
    result = unittest.main(argv=sys.argv[:1] + rest, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
