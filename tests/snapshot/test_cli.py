"""The snapshot program from the command line: what it writes, what it
prints, and one line and the right status for every kind of bad input,
with no file left behind."""

import argparse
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
TOLERANCE = 2   # the golden pictures round colours a little differently


def run(*args, cwd=None, **streams):
    streams.setdefault("stdout", subprocess.PIPE)
    return subprocess.run([os.path.abspath(options.snapshot), *args], stderr=subprocess.PIPE, text=True,
                          timeout=60, cwd=cwd, **streams)


def limited(limit, size):
    """A preexec_fn that sets one resource limit in the child."""
    return lambda: resource.setrlimit(limit, (size, size))


class OneLineFailure:
    def assertOneLine(self, done, status, words):
        self.assertEqual(done.returncode, status, done.stderr)
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertTrue(lines[0].startswith("pixelpipe-snapshot: "), lines[0])
        self.assertIn(words, lines[0])


class BadInput(unittest.TestCase, OneLineFailure):
    # (arguments, exit status, words the one line must contain); OUT is a
    # path in a fresh folder, which must stay empty.
    CASES = [
        (["--bogus", "-o", "OUT.png"], 2, "unknown option '--bogus'"),
        (["-Zq", "-o", "OUT.png"], 2, "unknown option '-Z'"),
        (["--keys", "c", "--history", "9999999999,1"], 2, "--history 9999999999,1 is off the grid"),
        (["--keys", "c", "--history", "3,3", "--virtual"], 2, "--virtual says how to write the picture"),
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
        (["--keys", "c", "-o", "OUT"], 2, "name it .png, .ppm or .gif"),
        (["--keys", "f", "--frames", "some", "-o", "OUT.gif"], 2, "bad --frames 'some': give --frames all"),
        (["--keys", "f", "--frames", "all", "-o", "OUT.png"], 2, "--frames all writes every frame into one animated"),
        (["--keys", "f", "--frames", "all", "--frame", "3", "-o", "OUT.gif"], 2, "--frame N and --frames all"),
        (["--keys", "f", "--frames", "all", "--step", "1", "-o", "OUT.gif"], 2, "--frames all draws whole frames"),
        (["--keys", "f]", "--frames", "all", "-o", "OUT.gif"], 2, "--frames all draws whole frames"),
        (["--keys", "f", "--frames", "all", "-o", "MISSING/x.gif"], 1, "cannot write"),
        (["--pixel-size", "0", "--keys", "c", "-o", "OUT.png"], 2, "bad --pixel-size '0': give a virtual pixel size 1 ... 40"),
        (["--pixel-size", "41", "--keys", "c", "-o", "OUT.png"], 2, "bad --pixel-size '41'"),
        (["--pixel-size", "six", "--keys", "c", "-o", "OUT.png"], 2, "bad --pixel-size 'six'"),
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
                self.assertOneLine(done, status, words)
                self.assertEqual(sorted(os.listdir(folder)), before, "a file was left behind")
                self.assertEqual(os.listdir(os.path.join(folder, "DIR.png")), [])

    def test_help_prints_the_usage_and_succeeds(self):
        done = run("--help")
        self.assertEqual(done.returncode, 0)
        self.assertIn("Usage: pixelpipe-snapshot", done.stdout)
        self.assertIn("--window WxH", done.stdout)
        self.assertEqual(done.stderr, "")


class Surroundings(unittest.TestCase, OneLineFailure):
    """Limits, signals, full or closed streams and odd folders: one line
    and status 1 where something could not be done, the picture wherever it
    can still be written, and never a file left behind."""

    # (arguments, where standard output goes, words of the one line); OUT
    # is a path in a fresh folder, where the picture must be if wanted.
    STANDARD_OUTPUT = [
        (["--keys", "c", "--history", "10,10"], "/dev/full", "standard output: No space left on device"),
        (["--keys", "c", "--history", "10,10", "--json"], "/dev/full", "No space left on device"),
        (["--help"], "/dev/full", "standard output: No space left on device"),
        (["--keys", "Hc", "-o", "OUT.png"], "/dev/full", "No space left on device"),
        (["--keys", "c", "--history", "10,10"], "closed", "standard output: Bad file descriptor"),
        (["--keys", "c", "-o", "OUT.png"], "closed", "standard output: Bad file descriptor"),
    ]

    def test_standard_output_that_cannot_be_written_is_a_failure_and_the_picture_is_kept(self):
        for args, target, words in self.STANDARD_OUTPUT:
            with self.subTest(args=" ".join(args), stdout=target), tempfile.TemporaryDirectory() as folder:
                out = os.path.join(folder, "OUT.png")
                named = [out if a == "OUT.png" else a for a in args]
                if target == "closed":
                    done = run(*named, stdout=None, pass_fds=(), preexec_fn=lambda: os.close(1))
                else:
                    with open(target, "w") as stream:
                        done = run(*named, stdout=stream)
                self.assertOneLine(done, 1, words)
                self.assertEqual(os.listdir(folder), ["OUT.png"] if out in named else [])

    def test_a_reader_that_leaves_costs_neither_the_picture_nor_the_status(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "hp.png")
            # More text than a pipe holds, so the program writes after the reader has gone.
            program = subprocess.Popen([options.snapshot, "--keys", "H" * 400 + "c", "-o", out],
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            self.assertEqual(program.stdout.readline(), b"Keybindings:\n")
            program.stdout.close()
            self.assertEqual(program.wait(60), 0)
            self.assertEqual(program.stderr.read(), b"")
            self.assertEqual(os.listdir(folder), ["hp.png"])

    def test_a_file_size_limit_is_a_write_error_with_its_true_reason(self):
        for name in ("big.png", "big.ppm"):
            with self.subTest(name=name), tempfile.TemporaryDirectory() as folder:
                done = run("--keys", "c", "-o", os.path.join(folder, name),
                           preexec_fn=limited(resource.RLIMIT_FSIZE, 4096))
                self.assertOneLine(done, 1, "cannot write '%s': File too large" % os.path.join(folder, name))
                self.assertEqual(os.listdir(folder), [])

    def test_running_out_of_memory_is_one_line(self):
        if options.sanitized:
            self.skipTest("the sanitizers reserve more address space than the limit leaves")
        with tempfile.TemporaryDirectory() as folder:
            done = run("--window", "16384x16384", "--keys", "c", "-o", os.path.join(folder, "big.png"),
                       preexec_fn=limited(resource.RLIMIT_AS, 400 << 20))
            self.assertOneLine(done, 1, "no memory for the pictures of a 16384 x 16384 window")
            self.assertEqual(os.listdir(folder), [])

    def test_a_signal_during_the_write_removes_the_temporary_file(self):
        for ending in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=ending.name), tempfile.TemporaryDirectory() as folder:
                program = subprocess.Popen([options.snapshot, "--window", "8000x8000", "--keys", "/c", "-o",
                                            os.path.join(folder, "big.png")],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                deadline = time.monotonic() + 60
                while not os.listdir(folder) and program.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.001)
                self.assertTrue(os.listdir(folder)[0].startswith(".pixelpipe-"), "no temporary file seen")
                program.send_signal(ending)
                self.assertEqual(program.wait(60), -ending)
                self.assertEqual(os.listdir(folder), [])

    def test_any_name_the_file_system_takes_can_be_written(self):
        with tempfile.TemporaryDirectory() as folder:
            name = "n" * 251 + ".png"
            done = run("--keys", "c", "-o", os.path.join(folder, name))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(os.listdir(folder), [name])

    def test_output_means_the_name_typed_even_when_the_current_folder_is_gone(self):
        for name in ("out.png", "clocktower.ppm"):
            with self.subTest(output=name), tempfile.TemporaryDirectory() as folder:
                textures, gone = os.path.join(folder, "textures"), os.path.join(folder, "gone")
                os.mkdir(textures)
                os.mkdir(gone)
                for texture in ("clocktower.ppm", "brick.ppm"):
                    with open(os.path.join(options.build_dir, texture), "rb") as f, \
                            open(os.path.join(textures, texture), "wb") as copy:
                        copy.write(f.read())
                before = {t: os.stat(os.path.join(textures, t)).st_mtime_ns for t in os.listdir(textures)}

                def enter_and_remove():
                    os.chdir(gone)
                    os.rmdir(gone)
                done = run("--textures", textures, "--keys", "g", "-o", name, preexec_fn=enter_and_remove)
                self.assertOneLine(done, 1, "cannot write '%s': No such file or directory" % name)
                self.assertEqual({t: os.stat(os.path.join(textures, t)).st_mtime_ns
                                  for t in os.listdir(textures)}, before)
                self.assertNotIn("Unable to open", done.stdout, "the textures are read from their folder")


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

    def test_a_pixel_size_is_the_window_after_as_many_size_keys_without_their_lines(self):
        with tempfile.TemporaryDirectory() as folder:
            for size, keys in ((6, "<" * 14), (1, "<" * 19), (23, ">>>")):
                with self.subTest(size=size):
                    asked, printed = self.snapshot(folder, "a.ppm", "--pixel-size", str(size), "--keys", "d")
                    pressed, _ = self.snapshot(folder, "b.ppm", "--keys", keys + "d")
                    self.assertTrue(pictures.read_ppm(asked).pixels == pictures.read_ppm(pressed).pixels)
                    self.assertEqual(printed.splitlines(), ["scenario 'd'"])
            smaller, printed = self.snapshot(folder, "c.ppm", "--pixel-size", "6", "--keys", "<d")
            pressed, _ = self.snapshot(folder, "d.ppm", "--keys", "<" * 15 + "d")
            self.assertTrue(pictures.read_ppm(smaller).pixels == pictures.read_ppm(pressed).pixels)
            self.assertEqual(printed.splitlines(), ["pixel size now 5", "scenario 'd'"])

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
    parser.add_argument("--sanitized", action="store_true")
    options, rest = parser.parse_known_args()
    result = unittest.main(argv=sys.argv[:1] + rest, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
