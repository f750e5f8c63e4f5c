"""Times a whole program that takes the snapshot program's options, start to
written PNG, for every scene in the start-up window (600 x 400) at pixel
sizes 20 and 1, and prints a table of the median and the fastest of the
runs. The program is the snapshot program or the reference program (which
also draws the frame with GL and compares the two).

    snapshot_bench.py PROGRAM TEXTURE_FOLDER [RUNS]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

SCENES = "abcdefgh"


def time_runs(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000, min(times) * 1000


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip())
    program, textures = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 20
    print("| Scene | Pixel size | Median (ms) | Fastest (ms) |")
    print("|---|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "picture.png")
        for scene in SCENES:
            for size, keys in ((20, scene), (1, "/" + scene)):
                command = [program, "--textures", textures, "--keys", keys, "-o", out]
                median, fastest = time_runs(command, runs)
                print("| %s | %d | %.1f | %.1f |" % (scene, size, median, fastest), flush=True)


if __name__ == "__main__":
    main()
