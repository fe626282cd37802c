#!/usr/bin/env python3
"""Makes the tables of text/tidy.h from Unicode's data (Python's unicodedata).

Usage: make_text_tables.py OUT.cpp

Two tables:
- the characters that take no cell of their own: nonspacing and enclosing marks (Mn, Me), which
  belong to the character before them, and format characters (Cf: zero-width spaces and joiners,
  bidirectional marks, the byte-order mark), which are not drawn at all. The soft hyphen is a
  format character too, but the panels' character sets show it as a hyphen, so it keeps its cell;
- the canonical compositions of a character and one mark (e + U+0301 is é), those that NFC makes,
  so that a decomposed accent folds as the precomposed letter does.
"""
import sys
import unicodedata

SOFT_HYPHEN = 0x00AD
LAST_CODE_POINT = 0x10FFFF


def takes_no_cell(cp):
    if cp == SOFT_HYPHEN:
        return False
    return unicodedata.category(chr(cp)) in ("Mn", "Me", "Cf")


def no_cell_ranges():
    ranges = []
    for cp in range(LAST_CODE_POINT + 1):
        if 0xD800 <= cp <= 0xDFFF or not takes_no_cell(cp):
            continue
        if ranges and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    return ranges


def compositions():
    pairs = []
    for cp in range(LAST_CODE_POINT + 1):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        decomposition = unicodedata.decomposition(chr(cp))
        if not decomposition or decomposition.startswith("<"):
            continue
        parts = [int(part, 16) for part in decomposition.split()]
        # Only the primary composites: NFC gives them back from their two parts (exclusions and
        # singletons it does not).
        if len(parts) == 2 and unicodedata.normalize("NFC", chr(parts[0]) + chr(parts[1])) == chr(cp):
            pairs.append((parts[0], parts[1], cp))
    pairs.sort()
    return pairs


def main():
    ranges = no_cell_ranges()
    pairs = compositions()
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("// Made by plugin/text/make_text_tables.py from Unicode "
                  f"{unicodedata.unidata_version}; do not edit.\n")
        out.write('#include "plugin/text/text_tables.h"\n\nnamespace dotmq::text::tables {\n\n')
        out.write("const Range kNoCell[] = {\n")
        for i in range(0, len(ranges), 4):
            row = ranges[i:i + 4]
            out.write("    " + " ".join(f"{{0x{a:05X}, 0x{b:05X}}}," for a, b in row) + "\n")
        out.write("};\nconst size_t kNoCellCount = sizeof kNoCell / sizeof kNoCell[0];\n\n")
        out.write("const Composition kCompositions[] = {\n")
        for i in range(0, len(pairs), 3):
            row = pairs[i:i + 3]
            out.write("    " + " ".join(f"{{0x{a:05X}, 0x{m:05X}, 0x{c:05X}}}," for a, m, c in row)
                      + "\n")
        out.write("};\nconst size_t kCompositionCount = "
                  "sizeof kCompositions / sizeof kCompositions[0];\n\n")
        out.write("}  // namespace dotmq::text::tables\n")


main()
