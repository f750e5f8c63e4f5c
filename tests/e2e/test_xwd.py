"""The window-dump reader on dumps made here, in the layouts an X server may
choose: 32 or 24 bits a pixel, either byte order, any channel order and
channels narrower than a byte; and its refusal of what it cannot read."""

import struct
import unittest

import xwd

PIXELS = [[(255, 0, 0), (0, 255, 0), (0, 0, 255)],
          [(255, 255, 255), (0, 0, 0), (16, 128, 240)]]


def shift_and_top(mask):
    shift = max((mask & -mask).bit_length() - 1, 0)
    return shift, mask >> shift


def quantised(value, mask):
    """An 8-bit channel value as the channel `mask` holds it."""
    shift, top = shift_and_top(mask)
    return round(value * top / 255) << shift


def dump(bits, byte_order, masks, pad=4, ncolors=2, version=7, name=b"w\0"):
    """An xwd dump of PIXELS; rows padded by `pad` bytes."""
    width, height, step = len(PIXELS[0]), len(PIXELS), bits // 8
    stride = width * step + pad
    header_size = xwd.HEADER_BYTES + len(name)
    fields = [header_size, version, xwd.ZPIXMAP, 24, width, height, 0, byte_order, 32, 0, 32,
              bits, stride, xwd.TRUE_COLOR, *masks, 8, 256, ncolors, width, height, 0, 0, 0]
    order = "little" if byte_order == 0 else "big"
    rows = b""
    for row in PIXELS:
        for rgb in row:
            rows += sum(quantised(c, m) for c, m in zip(rgb, masks)).to_bytes(step, order)
        rows += b"\xee" * pad
    return struct.pack(">25I", *fields) + name + b"\0" * (xwd.COLOR_ENTRY_BYTES * ncolors) + rows


def expected(masks):
    """PIXELS as a channel of the mask's width gives them back."""
    def back(value, mask):
        top = shift_and_top(mask)[1]
        return round(round(value * top / 255) * 255 / top)
    return [[tuple(back(c, m) for c, m in zip(rgb, masks)) for rgb in row] for row in PIXELS]


class XwdLayouts(unittest.TestCase):
    def test_pixels_read_back_in_every_layout(self):
        rgb, bgr, narrow = (0xFF0000, 0xFF00, 0xFF), (0xFF, 0xFF00, 0xFF0000), (0xF800, 0x7E0, 0x1F)
        for bits, order, masks in ((32, 0, rgb), (32, 1, rgb), (24, 0, rgb), (24, 1, rgb),
                                   (32, 0, bgr), (24, 1, bgr), (32, 0, narrow), (32, 1, narrow)):
            with self.subTest(bits=bits, byte_order=order, masks=[hex(m) for m in masks]):
                shot = xwd.parse(dump(bits, order, masks))
                self.assertEqual((shot.width, shot.height), (3, 2))
                got = [[shot.pixel(x, y) for x in range(3)] for y in range(2)]
                self.assertEqual(got, expected(masks))


class XwdRefusals(unittest.TestCase):
    def test_unreadable_dumps_raise_a_clear_error(self):
        good = dump(32, 0, (0xFF0000, 0xFF00, 0xFF))
        for what, data in (("short header", good[:60]),
                           ("short pixels", good[:-8]),
                           ("old version", dump(32, 0, (0xFF0000, 0xFF00, 0xFF), version=6)),
                           ("16 bits a pixel", dump(16, 0, (0xF800, 0x7E0, 0x1F))),
                           ("empty mask", dump(32, 0, (0xFF0000, 0, 0xFF)))):
            with self.subTest(what):
                with self.assertRaises(xwd.XwdError):
                    xwd.parse(data)


if __name__ == "__main__":
    unittest.main()
