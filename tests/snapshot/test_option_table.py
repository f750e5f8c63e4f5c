"""Every option a command-line program's --help names is one its parser
takes: given alone, or with a value it cannot take, it is answered with the
option's own line, never as unknown and never with an empty line."""

import argparse
import re
import subprocess
import sys
import unittest

programs = {}

# "  --window WxH", "  -o, --output FILE", "  --show difference".
OPTION_LINE = re.compile(r"^  (?:-\w, )?--([\w-]+)(?: (\S+))?")
# Draws nothing: a key the command line refuses once every option is read.
STOP_BEFORE_DRAWING = {"pixelpipe-snapshot": ["--keys", "q"], "pixelpipe-reference": ["--keys", "q"],
                       "pixelpipe-check": []}


def options_in_help(program):
    done = subprocess.run([programs[program], "--help"], capture_output=True, text=True, timeout=30)
    found = []
    for line in done.stdout.splitlines():
        match = OPTION_LINE.match(line)
        if match and match.group(1) != "help":
            found.append((match.group(1), match.group(2)))
    return found


class EveryOptionInHelpIsTaken(unittest.TestCase):
    def test_each_program(self):
        for program in programs:
            listed = options_in_help(program)
            self.assertGreater(len(listed), 3, program + " --help lists no options")
            for name, argument in listed:
                args = ["--" + name] + (["a,b.c"] if argument else []) + STOP_BEFORE_DRAWING[program]
                with self.subTest(program=program, args=args):
                    done = subprocess.run([programs[program], *args], capture_output=True, text=True, timeout=60)
                    self.assertEqual(done.returncode, 2, done.stderr)
                    lines = done.stderr.splitlines()
                    self.assertEqual(len(lines), 1, done.stderr)
                    self.assertNotIn("unknown option", lines[0])
                    self.assertGreater(len(lines[0]), len(program + ": "), "an empty line")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", default=[], help="NAME=PATH")
    parsed, rest = parser.parse_known_args()
    programs = dict(entry.split("=", 1) for entry in parsed.program)
    unittest.main(argv=[sys.argv[0], *rest])
