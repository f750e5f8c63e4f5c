"""Times two whole commands in turns, A B A B ..., after one warm-up of each,
and prints for each the CPU time (user + system, its children included) and
the elapsed time of every run, then the ratio A / B pair by pair, each as
minimum, median and maximum. A ratio of neighbouring runs holds while the
machine's speed drifts, where two separate series would not.

    paired.py [-n RUNS] 'COMMAND A' 'COMMAND B'

Each command is one string split as a shell splits words, run without a
shell, its output thrown away.
"""

import argparse
import os
import shlex
import statistics
import subprocess
import time


def run_once(words):
    start = time.perf_counter()
    child = subprocess.Popen(words, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        raise SystemExit("paired.py: %s ended with status %d" % (words[0], status))
    return usage.ru_utime + usage.ru_stime, elapsed


def spread(values):
    return "%9.4f %9.4f %9.4f" % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-n", type=int, default=10, help="counted runs of each command")
    parser.add_argument("a")
    parser.add_argument("b")
    args = parser.parse_args()
    commands = [shlex.split(args.a), shlex.split(args.b)]
    for words in commands:
        run_once(words)
    runs = [[], []]
    for _ in range(args.n):
        for side, words in enumerate(commands):
            runs[side].append(run_once(words))
    print("%-12s %9s %9s %9s" % ("", "min", "median", "max"))
    for name, side in (("A", runs[0]), ("B", runs[1])):
        print("%-12s %s" % (name + " cpu s", spread([r[0] for r in side])))
        print("%-12s %s" % (name + " wall s", spread([r[1] for r in side])))
    for index, what in ((0, "cpu"), (1, "wall")):
        ratios = [a[index] / b[index] for a, b in zip(*runs) if b[index] > 0]
        if ratios:
            print("%-12s %s" % ("A/B " + what, spread(ratios)))


if __name__ == "__main__":
    main()
