"""Pictures of the virtual grid: reading and writing binary PPM, writing PNG,
sampling a window capture at the virtual pixel centres, and comparing."""

import math
import struct
import zlib

GREY = (128, 128, 128)   # where a picture has no value: centre outside the window


class Picture:
    """RGB pixels, top row first; None marks a pixel without a value."""

    def __init__(self, width, height, pixels=None):
        self.width = width
        self.height = height
        self.pixels = pixels if pixels is not None else [None] * (width * height)

    def at(self, x, y_from_top):
        return self.pixels[y_from_top * self.width + x]

    def put(self, x, y_from_top, rgb):
        self.pixels[y_from_top * self.width + x] = rgb

    def rgb_bytes(self):
        return bytes(c for p in self.pixels for c in (p if p is not None else GREY))


def _ppm_token(data, pos):
    """The next header number of a PPM and the position after it."""
    while pos < len(data):
        if data[pos:pos + 1].isspace():
            pos += 1
        elif data[pos:pos + 1] == b"#":
            end = data.find(b"\n", pos)
            pos = len(data) if end < 0 else end + 1
        else:
            break
    end = pos
    while end < len(data) and data[end:end + 1].isdigit():
        end += 1
    if end == pos:
        raise ValueError("bad PPM header")
    return int(data[pos:end]), end


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"P6":
        raise ValueError("%s is not a binary PPM (P6) file" % path)
    width, pos = _ppm_token(data, 2)
    height, pos = _ppm_token(data, pos)
    maxval, pos = _ppm_token(data, pos)
    if maxval != 255 or width < 1 or height < 1:
        raise ValueError("%s: only 8-bit PPM of at least 1 x 1 pixels is read" % path)
    body = data[pos + 1:pos + 1 + 3 * width * height]
    if len(body) != 3 * width * height:
        raise ValueError("%s holds fewer than its %d x %d pixels" % (path, width, height))
    return Picture(width, height, [tuple(body[i:i + 3]) for i in range(0, len(body), 3)])


def write_ppm(path, picture):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (picture.width, picture.height))
        f.write(picture.rgb_bytes())


def _png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(path, width, height, rgb):
    """An 8-bit RGB PNG of top-first rows; the same pixels always give the
    same bytes (no time stamp, fixed compression)."""
    stride = 3 * width
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(_png_chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(_png_chunk(b"IEND", b""))


def _unfilter(kind, line, previous, step):
    """One PNG scanline without its filter (types 0 ... 4)."""
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - step] if i >= step else 0
        up = previous[i]
        corner = previous[i - step] if i >= step else 0
        if kind == 1:
            out[i] = (out[i] + left) & 255
        elif kind == 2:
            out[i] = (out[i] + up) & 255
        elif kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            guess = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
            out[i] = (out[i] + guess) & 255
    return out


def read_png(path):
    """An 8-bit RGB PNG without interlacing, as a Picture."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG file" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 2, 0):
        raise ValueError("%s: only 8-bit RGB PNG without interlacing is read" % path)
    raw, stride = zlib.decompress(idat), 3 * width
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        previous = _unfilter(raw[start], raw[start + 1:start + 1 + stride], previous, 3)
        rows.append(bytes(previous))
    rgb = b"".join(rows)
    return Picture(width, height, [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)])


def centre_on_screen(index, virtual_max, size):
    """Screen pixel (from the left, or from the bottom) holding the centre
    of virtual pixel `index` on an axis of `size` pixels that shows the
    orthographic range -0.5 ... virtual_max; None if it falls outside."""
    position = math.floor((index + 0.5) * size / (virtual_max + 0.5))
    return position if position < size else None


def virtual_picture(capture, virt_width, virt_height):
    """The (virt_width + 1) x (virt_height + 1) grid as the capture shows it
    at the pixel centres, top row first; None where a centre lies outside."""
    picture = Picture(virt_width + 1, virt_height + 1)
    for y in range(virt_height + 1):
        row = centre_on_screen(y, virt_height, capture.height)
        for x in range(virt_width + 1):
            column = centre_on_screen(x, virt_width, capture.width)
            if row is not None and column is not None:
                picture.put(x, virt_height - y, capture.pixel(column, capture.height - 1 - row))
    return picture


def _differs(want, got, tolerance):
    return max(abs(a - b) for a, b in zip(want, got)) > tolerance


def differences(expected, actual, tolerance):
    """(x, y, expected, actual) for every pixel with a value in `actual`
    that differs from `expected` by more than tolerance in some channel;
    y counts virtual rows from the bottom."""
    found = []
    for i, (want, got) in enumerate(zip(expected.pixels, actual.pixels)):
        if got is not None and _differs(want, got, tolerance):
            x, y_from_top = i % expected.width, i // expected.width
            found.append((x, expected.height - 1 - y_from_top, want, got))
    return found


def diff_picture(expected, actual, tolerance):
    """Red where the pictures differ, a pale copy of the expected picture
    where they agree, grey where nothing was compared."""
    out = Picture(expected.width, expected.height)
    for i, (want, got) in enumerate(zip(expected.pixels, actual.pixels)):
        if got is None:
            continue
        if _differs(want, got, tolerance):
            out.pixels[i] = (255, 0, 0)
        else:
            out.pixels[i] = tuple(191 + c // 4 for c in want)
    return out
