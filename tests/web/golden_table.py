"""The golden table as the browser tests use it, printed as JSON: for each
row its window size, textures and keys, the lines its keys print, and the
colours of every virtual pixel centre on the canvas, from the golden
pictures. It reuses the window tests' reading of the table, so both front
ends are held to the same rows the same way."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

import golden_cases
import pictures
import xharness

GOLDEN_DIR = os.path.join(HERE, "..", "golden")


def centres(case):
    """[canvas x, canvas y from the top, grid index] of each virtual pixel
    centre inside the canvas; the grid index counts from the top row."""
    virt_width, virt_height = case.virtual_size()
    found = []
    for y in range(virt_height + 1):
        row = pictures.centre_on_screen(y, virt_height, case.height)
        for x in range(virt_width + 1):
            column = pictures.centre_on_screen(x, virt_width, case.width)
            if row is not None and column is not None:
                found.append([column, case.height - 1 - row, (virt_height - y) * (virt_width + 1) + x])
    return found


def describe(case):
    return {
        "name": case.name,
        "width": case.width,
        "height": case.height,
        "textures": case.textures,
        "keys": case.keys,
        "printed": golden_cases.printed_lines(case.keys),
        "grid": [n + 1 for n in case.virtual_size()],
        "centres": centres(case),
        "goldens": [{"path": os.path.relpath(path, GOLDEN_DIR), "pixels": picture.rgb_bytes().hex()}
                    for path, picture in case.goldens(GOLDEN_DIR)],
    }


def main():
    cases = golden_cases.read_table(os.path.join(GOLDEN_DIR, "cases.tsv"))
    json.dump({"help": xharness.HELP_LINES, "frames": xharness.ANIMATION_FRAMES,
               "cases": [describe(c) for c in cases]}, sys.stdout)


if __name__ == "__main__":
    main()
