#!/usr/bin/env python3
"""Makes the application icon: one 256 x 256 32-bit PNG image in an .ico file.

Usage: make_icon.py SOURCE.png OUTPUT.ico

The source is an 8-bit RGBA (or RGB) PNG whose sides are a whole multiple of
256; it is reduced by averaging each block of pixels, weighted by alpha so
that transparent pixels do not darken the edges. Only the standard library is
used, so the build needs no image tools.
"""
import struct
import sys
import zlib

SIZE = 256


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: needs an 8-bit RGB or RGBA PNG without interlacing")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        previous = line
    if channels == 3:
        rows = [bytearray(b for x in range(width) for b in (*r[3 * x:3 * x + 3], 255)) for r in rows]
    return width, height, rows


def reduce(width, height, rows):
    if width % SIZE or height % SIZE or width // SIZE != height // SIZE:
        sys.exit(f"the logo is {width} x {height}; its sides must be the same multiple of {SIZE}")
    factor = width // SIZE
    out = []
    for y in range(SIZE):
        line = bytearray()
        block = rows[y * factor:(y + 1) * factor]
        for x in range(SIZE):
            r = g = b = a = 0
            for row in block:
                for px in range(x * factor, (x + 1) * factor):
                    alpha = row[4 * px + 3]
                    r += row[4 * px] * alpha
                    g += row[4 * px + 1] * alpha
                    b += row[4 * px + 2] * alpha
                    a += alpha
            count = factor * factor
            if a:
                line += bytes((round(r / a), round(g / a), round(b / a), round(a / count)))
            else:
                line += bytes(4)
        out.append(line)
    return out


def write_png(rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    source, target = sys.argv[1], sys.argv[2]
    png = write_png(reduce(*read_png(source)))
    # One directory entry; width and height 0 mean 256, 32 bits per pixel.
    icon = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(png), 6 + 16) + png
    open(target, "wb").write(icon)


if __name__ == "__main__":
    main()
