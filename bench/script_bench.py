"""Times the whole snapshot program, start to written PNG, for each scene
drawn by the core and by its script in scenes/, at pixel sizes 20 and 1,
and a still script of 2,000 triangles at pixel size 20; prints tables of
medians.

    script_bench.py SNAPSHOT TEXTURE_FOLDER SCENES_FOLDER [RUNS]

The script is shown at start-up, so both draw the same displays but for
the core's empty start-up frame: at pixel size 20 the scene once, at pixel
size 1 the scene at 20 and then again at 1 (the keys X/ and /).
"""

import os
import sys
import tempfile

from snapshot_bench import time_runs

SCENES = "abcdefgh"

# 2,000 small triangles in rows, each with its own colours.
MANY_TRIANGLES = """-- 2,000 triangles
myLoadIdentity()
for i = 0, 1999 do
  local x, y = (i % 50) / 25 - 1, (i // 50) / 20 - 1
  myBegin(TRIANGLES)
  myColor(1, 0, 0) myVertex(x, y, 0)
  myColor(0, 1, 0) myVertex(x + 0.04, y, 0)
  myColor(0, 0, 1) myVertex(x, y + 0.05, 0)
  myEnd()
end
"""


def median_ms(command, runs):
    return time_runs(command, runs)[0]


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__.strip())
    snapshot, textures, scenes = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 20
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "picture.png")
        base = [snapshot, "--textures", textures, "-o", out]
        print("| Scene | Pixel size | Core (ms) | Script (ms) | Script over core |")
        print("|---|---|---|---|---|")
        for scene in SCENES:
            script = ["--scene", os.path.join(scenes, scene + ".lua")]
            for size, core_keys, script_keys in ((20, scene, []), (1, scene + "/", ["--keys", "/"])):
                core = median_ms(base + ["--keys", core_keys], runs)
                scripted = median_ms(base + script + script_keys, runs)
                print("| %s | %d | %.1f | %.1f | %+.0f %% |" % (scene, size, core, scripted,
                                                             100 * (scripted / core - 1)), flush=True)
        many = os.path.join(folder, "triangles.lua")
        with open(many, "w") as f:
            f.write(MANY_TRIANGLES)
        print()
        print("| Still script | Pixel size | Median (ms) |")
        print("|---|---|---|")
        print("| 2,000 triangles | 20 | %.1f |" % median_ms(base + ["--scene", many], runs))
        print("| 2,000 triangles | 1 | %.1f |" % median_ms(base + ["--scene", many, "--keys", "/"], runs))


if __name__ == "__main__":
    main()
