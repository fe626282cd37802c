#!/usr/bin/env python3
"""png_pixels.py FILE: checks that FILE is a whole PNG picture (signature, chunk CRCs, IHDR,
IDAT, IEND) and prints its size and a digest of its decoded pixels, one line, so that two
pictures written by different builds compare pixel for pixel whatever their compression.
Exits 1, saying why, for anything that is not a valid 8-bit RGB or RGBA picture."""
import hashlib
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour type: samples a pixel (RGB, RGBA)


def fail(why):
    print(f"{sys.argv[1]}: not a valid picture: {why}")
    sys.exit(1)


def chunks(data):
    at = len(SIGNATURE)
    while at < len(data):
        if at + 12 > len(data):
            fail("a chunk is cut short")
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if len(body) != length or zlib.crc32(kind + body) != crc:
            fail(f"chunk {kind!r} has a wrong CRC or length")
        yield kind, body
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def main():
    try:
        data = open(sys.argv[1], "rb").read()
    except OSError as error:
        fail(error.strerror)
    if not data.startswith(SIGNATURE):
        fail("no PNG signature")
    header, compressed, ended = None, b"", False
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            ended = True
    if header is None or not compressed or not ended:
        fail("IHDR, IDAT or IEND missing")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        fail(f"depth {depth}, colour type {colour}, interlace {interlace}")
    size = CHANNELS[colour]
    stride = width * size
    raw = zlib.decompress(compressed)
    if len(raw) != height * (stride + 1):
        fail("the pixel data is not width x height")
    pixels, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up = previous[x]
            corner = previous[x - size] if x >= size else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, corner)]
            if kind > 4:
                fail(f"filter {kind} on row {y}")
            line[x] = (line[x] + predictor[kind]) & 0xFF
        pixels += line
        previous = line
    print(f"{width}x{height} {hashlib.sha256(bytes(pixels)).hexdigest()}")


main()
