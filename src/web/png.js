// PNG files written by the page: a still picture, or an animated PNG of
// several frames of one size, from RGBA pixels. Every frame is stored whole
// and lossless (truecolour, no palette, no filter), so a frame decodes to
// exactly the pixels it was made from; the browser's CompressionStream
// gives the zlib stream PNG wants.
"use strict";

window.pixelpipePng = (() => {
  const Signature = [137, 80, 78, 71, 13, 10, 26, 10];

  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });

  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  function uint32(value) {
    return [(value >>> 24) & 0xff, (value >>> 16) & 0xff, (value >>> 8) & 0xff, value & 0xff];
  }

  const uint16 = (value) => [(value >>> 8) & 0xff, value & 0xff];

  // A chunk: length, type, data, CRC of type and data.
  function chunk(type, data) {
    const body = new Uint8Array(4 + data.length);
    body.set([...type].map((c) => c.charCodeAt(0)));
    body.set(data, 4);
    const out = new Uint8Array(12 + data.length);
    out.set(uint32(data.length));
    out.set(body, 4);
    out.set(uint32(crc32(body)), 8 + data.length);
    return out;
  }

  // The zlib stream of RGB rows, each after its filter byte 0.
  async function imageData(rgba, width, height) {
    const rows = new Uint8Array(height * (1 + 3 * width));
    for (let y = 0, o = 0; y < height; y++) {
      rows[o++] = 0;
      for (let x = 0, i = 4 * y * width; x < width; x++, i += 4) {
        rows[o++] = rgba[i];
        rows[o++] = rgba[i + 1];
        rows[o++] = rgba[i + 2];
      }
    }
    const stream = new Blob([rows]).stream().pipeThrough(new CompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  const header = (width, height) => chunk("IHDR", [...uint32(width), ...uint32(height), 8, 2, 0, 0, 0]);

  // A still picture.
  async function picture(rgba, width, height) {
    return new Blob([new Uint8Array(Signature), header(width, height),
      chunk("IDAT", await imageData(rgba, width, height)), chunk("IEND", [])], { type: "image/png" });
  }

  // An animation of `frames` (RGBA of width x height each), each shown for
  // `delayMs`, played in a loop. The first frame is also the still picture
  // a program without animation shows.
  async function animation(frames, width, height, delayMs) {
    const parts = [new Uint8Array(Signature), header(width, height), chunk("acTL", [...uint32(frames.length), ...uint32(0)])];
    let sequence = 0;
    for (const [i, rgba] of frames.entries()) {
      parts.push(chunk("fcTL", [...uint32(sequence++), ...uint32(width), ...uint32(height), ...uint32(0), ...uint32(0),
        ...uint16(delayMs), ...uint16(1000), 0, 0]));
      const data = await imageData(rgba, width, height);
      if (i === 0) {
        parts.push(chunk("IDAT", data));
      } else {
        const numbered = new Uint8Array(4 + data.length);
        numbered.set(uint32(sequence++));
        numbered.set(data, 4);
        parts.push(chunk("fdAT", numbered));
      }
    }
    parts.push(chunk("IEND", []));
    return new Blob(parts, { type: "image/png" });
  }

  return { picture, animation };
})();
