"""The golden table itself: present, well formed, not empty, and every row
with the pictures its scene test compares against, of the right size."""

import os
import unittest

import golden_cases
import xharness


class GoldenTable(unittest.TestCase):
    def test_every_row_has_its_golden_pictures(self):
        cases = golden_cases.read_table(os.path.join(xharness.options.golden_dir, "cases.tsv"))
        self.assertTrue(cases, "the golden table has no rows")
        for case in cases:
            with self.subTest(case=case.name):
                case.goldens(xharness.options.golden_dir)


if __name__ == "__main__":
    xharness.main("--golden-dir", display=False)
