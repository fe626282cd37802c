#!/usr/bin/env python3
"""Makes the folding tables of display/character_set.h from Unicode's data.

Usage: make_fold_tables.py OUT.cpp

For every character of the Basic Multilingual Plane, and each character set, the panel code it
shows as: the set's own code when the set has the character; otherwise, through the character's
decomposition (unicodedata, NFD and then NFKD), the code of the first character it decomposes to
when everything after that is combining marks (so é gives e, Å gives A, ﬀ nothing); otherwise a
few typographic look-alikes (dashes, quotes); otherwise nothing, which FoldChar turns into its
replacement. Only the characters at 0x80 and above that fold to something are written.
"""
import sys
import unicodedata

# The A00 ROM's codes above ASCII, and the ASCII codes it draws differently, as the HD44780U's
# character table shows them (our own glyphs of it are plugin/resources/hd44780_a00.txt).
A00_SPECIAL = {
    "\u00a5": 0x5C,  # ¥ stands where ASCII has the backslash
    "\u2192": 0x7E,  # → where ASCII has the tilde
    "\u2190": 0x7F,  # ←
    "\u30fb": 0xA5,  # ・ the middle dot of the katakana block
    "\u00b0": 0xDF,  # ° shown by the semi-voiced mark, a small ring
    "\u03b1": 0xE0,  # α
    "\u00e4": 0xE1,  # ä
    "\u03b2": 0xE2,  # β
    "\u00df": 0xE2,  # ß, drawn alike
    "\u03b5": 0xE3,  # ε
    "\u03bc": 0xE4,  # μ
    "\u00b5": 0xE4,  # µ, the micro sign
    "\u03c3": 0xE5,  # σ
    "\u03c1": 0xE6,  # ρ
    "\u221a": 0xE8,  # √
    "\u00a2": 0xEC,  # ¢
    "\u00a3": 0xED,  # £
    "\u00f1": 0xEE,  # ñ
    "\u00f6": 0xEF,  # ö
    "\u03b8": 0xF2,  # θ
    "\u221e": 0xF3,  # ∞
    "\u03a9": 0xF4,  # Ω
    "\u00fc": 0xF5,  # ü
    "\u03a3": 0xF6,  # Σ
    "\u03c0": 0xF7,  # π
    "\u5343": 0xFA,  # 千
    "\u4e07": 0xFB,  # 万
    "\u5186": 0xFC,  # 円
    "\u00f7": 0xFD,  # ÷
    "\u2588": 0xFF,  # █
}
# ASCII characters the A00 ROM lacks, and what stands in for them.
A00_MISSING = {"\\": "/", "~": "-", "\x7f": None}
# The half-width katakana U+FF61 to U+FF9F sit at A1 to DF in order; their full-width forms
# (what they decompose to) go to the same codes.
KATAKANA_FIRST, KATAKANA_LAST, KATAKANA_CODE = 0xFF61, 0xFF9F, 0xA1

# Typographic characters that neither set has nor decomposes to something it has.
LOOK_ALIKES = {
    "\u2010": "-", "\u2011": "-", "\u2012": "-", "\u2013": "-", "\u2014": "-", "\u2015": "-",
    "\u2212": "-", "\u2018": "'", "\u2019": "'", "\u201a": "'", "\u201b": "'", "\u2032": "'",
    "\u201c": '"', "\u201d": '"', "\u201e": '"', "\u201f": '"', "\u2033": '"', "\u00ab": '"',
    "\u00bb": '"', "\u2039": "<", "\u203a": ">", "\u2022": "*", "\u00b7": ".", "\u00d7": "x",
    "\u2044": "/", "\u00a0": " ", "\u00f8": "o", "\u00d8": "O", "\u0142": "l", "\u0141": "L",
    "\u0111": "d", "\u0110": "D", "\u00e6": "a", "\u00c6": "A", "\u0153": "o", "\u0152": "O",
    "\u00fe": "p", "\u00de": "P", "\u00f0": "d", "\u0131": "i",
}


def a00_direct():
    table = {}
    for code in range(0x20, 0x7F):
        ch = chr(code)
        if ch not in A00_MISSING:
            table[ch] = code
    for cp in range(KATAKANA_FIRST, KATAKANA_LAST + 1):
        code = KATAKANA_CODE + cp - KATAKANA_FIRST
        table[chr(cp)] = code
        full = unicodedata.normalize("NFKD", chr(cp))
        if len(full) == 1:
            table.setdefault(full, code)
    table.update(A00_SPECIAL)
    return table


def a02_direct():
    # ASCII and Latin-1 at their own codes; 0x7F and the C1 range are other glyphs there.
    table = {chr(code): code for code in range(0x20, 0x7F)}
    table.update({chr(code): code for code in range(0xA0, 0x100)})
    return table


def latin1_direct():
    # A board that translates Latin-1 itself: ASCII goes to its A00 ROM as it is (so the
    # backslash and the tilde are folded as for A00), the Latin-1 characters as their bytes; the
    # C1 range holds no characters.
    table = {chr(code): code for code in range(0x20, 0x7F) if chr(code) not in A00_MISSING}
    table.update({chr(code): code for code in range(0xA0, 0x100)})
    return table


def ascii_direct():
    return {chr(code): code for code in range(0x20, 0x7F)}


def fold(ch, direct, missing):
    if ch in direct:
        return direct[ch]
    candidates = []
    for form in ("NFD", "NFKD"):
        decomposed = unicodedata.normalize(form, ch)
        if decomposed != ch and all(unicodedata.combining(c) for c in decomposed[1:]):
            # The letter with its first mark, when the set has that (ǘ to ü), then the letter.
            if len(decomposed) > 2:
                candidates.append(unicodedata.normalize("NFC", decomposed[:2]))
            candidates.append(decomposed[0])
    if ch in LOOK_ALIKES:
        candidates.append(LOOK_ALIKES[ch])
    for candidate in candidates:
        if candidate in direct:
            return direct[candidate]
        if candidate in missing and missing[candidate] is not None:
            return direct[missing[candidate]]
        if candidate in LOOK_ALIKES and LOOK_ALIKES[candidate] in direct:
            return direct[LOOK_ALIKES[candidate]]
    return None


def table_for(direct, missing):
    entries = []
    low = []
    for cp in range(0x80):
        ch = chr(cp)
        if cp < 0x20:
            low.append(cp)
            continue
        code = fold(ch, direct, missing)
        if code is None and ch in missing and missing[ch] is not None:
            code = direct[missing[ch]]
        low.append(code if code is not None else ord("?"))
    for cp in range(0x80, 0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        code = fold(chr(cp), direct, missing)
        if code is not None:
            entries.append((cp, code))
    return low, entries


def emit(out, name, low, entries):
    out.write(f"constexpr uint8_t k{name}Ascii[128] = {{\n")
    for i in range(0, 128, 16):
        out.write("    " + ", ".join(f"0x{c:02X}" for c in low[i:i + 16]) + ",\n")
    out.write("};\n")
    out.write(f"constexpr Fold k{name}Folds[] = {{\n")
    for i in range(0, len(entries), 6):
        row = entries[i:i + 6]
        out.write("    " + " ".join(f"{{0x{cp:04X}, 0x{code:02X}}}," for cp, code in row) + "\n")
    out.write("};\n")


def main():
    sets = [
        ("A00", a00_direct(), A00_MISSING),
        ("A02", a02_direct(), {}),
        ("Latin1", latin1_direct(), A00_MISSING),
        ("Ascii", ascii_direct(), {}),
    ]
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("// Made by plugin/display/make_fold_tables.py from Unicode "
                  f"{unicodedata.unidata_version}; do not edit.\n")
        out.write('#include "plugin/display/fold_tables.h"\n\n'
                  'namespace dotmq::fold {\n\nnamespace {\n')
        for name, direct, missing in sets:
            low, entries = table_for(direct, missing)
            emit(out, name, low, entries)
        out.write("}  // namespace\n\n")
        for name, _, _ in sets:
            out.write(f"const FoldTable k{name}Table = {{k{name}Ascii, k{name}Folds, "
                      f"sizeof k{name}Folds / sizeof k{name}Folds[0]}};\n")
        out.write("\n}  // namespace dotmq::fold\n")


main()
