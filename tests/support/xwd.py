"""Reads the window dumps of xwd: the X Window Dump format, version 7, as
ZPixmap of 24 or 32 bits per pixel in a TrueColor visual, into RGB rows."""

import struct

HEADER_FIELDS = (
    "header_size file_version pixmap_format pixmap_depth pixmap_width "
    "pixmap_height xoffset byte_order bitmap_unit bitmap_bit_order bitmap_pad "
    "bits_per_pixel bytes_per_line visual_class red_mask green_mask blue_mask "
    "bits_per_rgb colormap_entries ncolors window_width window_height window_x "
    "window_y window_bdrwidth"
).split()
HEADER_BYTES = 4 * len(HEADER_FIELDS)   # 100, big-endian words
COLOR_ENTRY_BYTES = 12                  # one XColor of the colormap
ZPIXMAP = 2
TRUE_COLOR = 4


class XwdError(ValueError):
    pass


class Capture:
    """A window's pixels, top row first, as width * height RGB triples."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb   # bytes, 3 per pixel

    def pixel(self, x, y_from_top):
        i = 3 * (y_from_top * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def __eq__(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)


def _channel(mask):
    """Shift and largest value of the channel that `mask` selects."""
    if mask == 0:
        raise XwdError("colour mask is empty")
    shift = (mask & -mask).bit_length() - 1
    return shift, mask >> shift


def _header(data):
    if len(data) < HEADER_BYTES:
        raise XwdError("dump shorter than its header")
    header = dict(zip(HEADER_FIELDS, struct.unpack(">25I", data[:HEADER_BYTES])))
    if header["file_version"] != 7:
        raise XwdError("not an X11 window dump (version %d)" % header["file_version"])
    if header["pixmap_format"] != ZPIXMAP or header["visual_class"] != TRUE_COLOR:
        raise XwdError("only TrueColor ZPixmap dumps are read")
    if header["bits_per_pixel"] not in (24, 32):
        raise XwdError("%d bits per pixel are not read" % header["bits_per_pixel"])
    return header


def _byte_channels(channels, step, order):
    """Byte offsets of the channels within a pixel, or None unless every
    channel is one whole byte."""
    if any(top != 255 or shift % 8 for shift, top in channels):
        return None
    return [shift // 8 if order == "little" else step - 1 - shift // 8 for shift, _ in channels]


def _rows_by_bytes(data, start, stride, width, height, step, offsets):
    rgb = bytearray(3 * width * height)
    for y in range(height):
        row = data[start + y * stride:start + y * stride + width * step]
        for c, offset in enumerate(offsets):
            rgb[3 * width * y + c:3 * width * (y + 1):3] = row[offset::step]
    return rgb


def _rows_by_masks(data, start, stride, width, height, step, order, channels):
    rgb = bytearray(3 * width * height)
    out = 0
    for y in range(height):
        row = start + y * stride
        for x in range(width):
            value = int.from_bytes(data[row + x * step:row + (x + 1) * step], order)
            for shift, top in channels:
                rgb[out] = round(((value >> shift) & top) * 255 / top)
                out += 1
    return rgb


def parse(data):
    """The Capture held in the bytes of an xwd dump."""
    h = _header(data)
    width, height, stride = h["pixmap_width"], h["pixmap_height"], h["bytes_per_line"]
    step = h["bits_per_pixel"] // 8
    start = h["header_size"] + COLOR_ENTRY_BYTES * h["ncolors"]
    if stride < width * step or len(data) < start + stride * height:
        raise XwdError("dump shorter than its %d x %d pixels" % (width, height))
    order = "little" if h["byte_order"] == 0 else "big"
    channels = [_channel(h[m]) for m in ("red_mask", "green_mask", "blue_mask")]
    offsets = _byte_channels(channels, step, order)
    if offsets is not None:
        rgb = _rows_by_bytes(data, start, stride, width, height, step, offsets)
    else:
        rgb = _rows_by_masks(data, start, stride, width, height, step, order, channels)
    return Capture(width, height, bytes(rgb))
