"""Saves the gallery: the real window after each scene key at the start-up
settings, and one scene at a pixel size of one, as PNG pictures. An
animation is saved once its window is still, showing its last frame."""

import argparse
import os

import pictures
import xharness

SCENES = "abcdefgh"
SMALL = ("c", "/")   # scene c with real pixels: the colours blend smoothly


def shoot(binary, build_dir, keys, path):
    with xharness.workdir(build_dir, textures=True) as folder, xharness.running(binary, folder) as program:
        program.settle()
        program.keys(keys)
        shot = program.settle()
        program.quit()
    pictures.write_png(path, shot.width, shot.height, shot.rgb)
    print("wrote %s" % path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("--binary", "--build-dir", "--out-dir"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    for key in SCENES:
        shoot(args.binary, args.build_dir, key, os.path.join(args.out_dir, "scene_%s.png" % key))
    scene, size_keys = SMALL
    shoot(args.binary, args.build_dir, size_keys + scene,
          os.path.join(args.out_dir, "scene_%s_small.png" % scene))


if __name__ == "__main__":
    main()
