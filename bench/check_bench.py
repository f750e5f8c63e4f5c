"""Times pixelpipe-check as a whole program against the snapshot program:
one still answer against a snapshot of the same script, then 300 answers
of a still exercise and of the 40-frame animation exercise with --jobs at
1, 4 and the machine's processors. Answers are the goal, the start and
variants of the goal that differ by a pixel or a colour, in turn; prints a
table of medians and the fastest of the runs.

    check_bench.py CHECK SNAPSHOT TEXTURE_FOLDER EXERCISES [RUNS]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time


def time_runs(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times), min(times)


def answers(exercise, folder, count, variants):
    goal = open(os.path.join(exercise, "goal.lua")).read()
    start = open(os.path.join(exercise, "start.lua")).read()
    texts = [goal, start] + [goal.replace(old, new, 1) for old, new in variants]
    files = []
    for i in range(count):
        path = os.path.join(folder, "answer%03d.lua" % i)
        with open(path, "w") as f:
            f.write(texts[i % len(texts)])
        files.append(path)
    return files


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__.strip())
    check, snapshot, textures, exercises = sys.argv[1:5]
    runs = int(sys.argv[5]) if len(sys.argv) == 6 else 10
    still = os.path.join(exercises, "02_three_colours")
    animation = os.path.join(exercises, "12_animation")
    cores = os.cpu_count()
    print("| What | Median (s) | Fastest (s) |")
    print("|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        goal = os.path.join(still, "goal.lua")
        one = [snapshot, "--textures", textures, "--scene", goal, "-o", os.path.join(folder, "p.png")]
        for name, command in (("snapshot of the goal of 02_three_colours", one),
                              ("check of its start (208 pixels differ)", [check, "--textures", textures, still,
                                                                          os.path.join(still, "start.lua")]),
                              ("check of its goal (solved)", [check, "--textures", textures, still, goal])):
            median, fastest = time_runs(command, runs)
            print("| %s | %.4f | %.4f |" % (name, median, fastest), flush=True)
        for exercise, variants in ((still, [("myColor(0, 0, 1)", "myColor(0, 0, 0.9)"),
                                            ("(0, 0.8, 0)", "(0, 0.7, 0)")]),
                                   (animation, [("9 * (frame - 1)", "9 * frame"),
                                                ("0.8, 0)", "0.7, 0)")])):
            answer_folder = os.path.join(folder, os.path.basename(exercise))
            os.makedirs(answer_folder)
            files = answers(exercise, answer_folder, 300, variants)
            for jobs in sorted({1, 4, cores}):
                command = [check, "--textures", textures, "--jobs", str(jobs), exercise] + files
                median, fastest = time_runs(command, max(3, runs // 3))
                print("| 300 answers of %s, --jobs %d | %.2f | %.2f |" % (os.path.basename(exercise), jobs,
                                                                        median, fastest), flush=True)


if __name__ == "__main__":
    main()
