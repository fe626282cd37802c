#!/usr/bin/env python3
"""Writes the hostile tag files of the tag tests into FOLDER: files whose structure the tag
library must never be handed as they are, and tags whose text is not well-formed.

  nested.m4a        an MP4 title, then moov atoms nested 20,000 deep (160 KB)
  chapters.mp3      an ID3v2.4 title, then chapter frames nested 5,000 deep
  frames.mp3        an ID3v2.4 tag of 6,000 small frames, the title first
  blocks.flac       a FLAC stream info block, then 2,000 empty seek tables, then a comment
  pages.ogg         a Vorbis stream whose comment packet spans 20,001 pages
  items.mp3         an APE tag of 2,000 items
  inflating.mp3     an ID3v2.3 tag whose compressed title inflates to 200 MB, an artist
  compressed.mp3    an ID3v2.3 tag with a small compressed title, an artist
  broken_text.mp3   ID3v2.4 texts: UTF-8 with a stray byte, UTF-16 with a lone surrogate,
                    UTF-16 without a byte-order mark, a comment in UTF-8 cut short
"""
import struct
import sys
import zlib

folder = sys.argv[1]


def write(name, data):
    with open(f"{folder}/{name}", "wb") as f:
        f.write(data)


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame4(ident, body, flags=b"\0\0"):
    return ident + syncsafe(len(body)) + flags + body


def tag4(frames):
    return b"ID3\x04\x00\x00" + syncsafe(len(frames)) + frames


def frame3(ident, body, flags=b"\0\0"):
    return ident + struct.pack(">I", len(body)) + flags + body


def tag3(frames):
    return b"ID3\x03\x00\x00" + syncsafe(len(frames)) + frames


# Enough of an MPEG audio frame (MPEG-1 layer III, 128 kbit/s, 44.1 kHz) for a reader to see
# audio behind the tag: four silent frames of 417 bytes.
audio = (b"\xff\xfb\x90\x64" + bytes(413)) * 4


def atom(name, body):
    return struct.pack(">I", 8 + len(body)) + name + body


# A title where the library looks for it (moov, udta, meta, ilst), and behind it in the same
# moov the 20,000 nested ones.
title_item = atom(b"\xa9nam", atom(b"data", struct.pack(">II", 1, 0) + b"Deep Title"))
handler = atom(b"hdlr", bytes(8) + b"mdirappl" + bytes(9))
udta = atom(b"udta", atom(b"meta", bytes(4) + handler + atom(b"ilst", title_item)))
inner = b""
for _ in range(20000):
    inner = atom(b"moov", inner)
write("nested.m4a", atom(b"ftyp", b"M4A \0\0\0\0M4A mp42isom") + atom(b"moov", udta + inner))

title = frame4(b"TIT2", b"\x03Deep Title")
chapter = b""
for level in range(5000):
    chapter = frame4(b"CHAP", b"c%d\0" % level + bytes(16) + chapter)
write("chapters.mp3", tag4(title + chapter) + audio)

frames = title + b"".join(frame4(b"TXXX", b"\x03k%d\0v" % i) for i in range(6000))
write("frames.mp3", tag4(frames) + audio)


def flac_block(kind, body, last=False):
    return bytes([kind | (0x80 if last else 0)]) + len(body).to_bytes(3, "big") + body


stream_info = bytes.fromhex("1000100000000000000000ac44f000000000") + bytes(16)
comment = b"\x05\0\0\0dotmq\x01\0\0\0" + struct.pack("<I", 11) + b"TITLE=Flood"
write("blocks.flac", b"fLaC" + flac_block(0, stream_info)
      + b"".join(flac_block(3, b"") for _ in range(2000))
      + flac_block(4, comment, last=True))


def ogg_page(sequence, segments, body, flags=0):
    header = b"OggS\0" + bytes([flags]) + bytes(8) + struct.pack("<II", 1, sequence)
    return header + b"\0\0\0\0" + bytes([len(segments)]) + bytes(segments) + body


identification = b"\x01vorbis" + bytes(23)
pages = [ogg_page(0, [len(identification)], identification, 0x02)]
# The comment packet, padded to span 20,000 pages of one full segment each, every page but the
# first continuing it, and a last short one that ends it.
packet = (b"\x03vorbis" + struct.pack("<I", 5) + b"dotmq" + struct.pack("<II", 1, 11)
          + b"TITLE=Paged\x01")
packet += bytes(20000 * 255 + 10 - len(packet))
for n, at in enumerate(range(0, len(packet), 255)):
    piece = packet[at:at + 255]
    pages.append(ogg_page(n + 1, [len(piece)], piece, 0x01 if n else 0))
write("pages.ogg", b"".join(pages))


def ape_tag(items):
    body = b"".join(struct.pack("<II", len(v), 0) + k + b"\0" + v for k, v in items)
    footer = (b"APETAGEX" + struct.pack("<IIII", 2000, len(body) + 32, len(items), 0)
              + bytes(8))
    return body + footer


write("items.mp3", audio + ape_tag([(b"Title", b"Many")]
                                   + [(b"K%d" % i, b"v") for i in range(2000)]))

# A compressed frame (ID3v2.3: flag 0x80 of the second flags byte, the inflated size first).
def compressed3(ident, text, repeat=1):
    deflate = zlib.compressobj(9)
    data = deflate.compress(b"\0")
    chunk = text * (1 << 20 // max(len(text), 1)) if repeat > 1 else text
    sent = 1
    for _ in range(repeat):
        data += deflate.compress(chunk)
        sent += len(chunk)
    data += deflate.flush()
    return frame3(ident, struct.pack(">I", sent) + data, b"\x00\x80")


artist = frame3(b"TPE1", b"\0Band")
write("inflating.mp3", tag3(compressed3(b"TIT2", b"A", 200) + artist) + audio)
write("compressed.mp3", tag3(compressed3(b"TIT2", b"Small Title") + artist) + audio)

write("broken_text.mp3", tag4(
    frame4(b"TIT2", b"\x03Caf\xe9 Noir\xe2\x82")
    + frame4(b"TPE1", b"\x01\xff\xfeB\0\x00\xd8a\0n\0d\0")
    + frame4(b"TALB", b"\x01L\0o\0n\0g\0 \0P\0l\0a\0y\0")
    + frame4(b"COMM", b"\x03eng\0Fine \xc3(") ) + audio)
