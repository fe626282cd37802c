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
    # Spacing marks and signs as their nearest ASCII
    "\u00a8": '"', "\u00ac": "-", "\u00ad": "-", "\u00af": "-", "\u00b4": "'", "\u00b8": ",",
    # Cyrillic and Greek capitals drawn as Latin ones
    "\u0410": "A", "\u0412": "B", "\u0415": "E", "\u041a": "K", "\u041c": "M", "\u041d": "H",
    "\u041e": "O", "\u0420": "P", "\u0421": "C", "\u0422": "T", "\u0425": "X", "\u0413": "\u0393",
    "\u0391": "A", "\u0392": "B", "\u0395": "E", "\u0396": "Z", "\u0397": "H", "\u0399": "I",
    "\u039a": "K", "\u039c": "M", "\u039d": "N", "\u039f": "O", "\u03a1": "P", "\u03a4": "T",
    "\u03a5": "Y", "\u03a7": "X",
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


# The A02 ROM's codes that hold other characters than ASCII and Latin-1, as the HD44780U's
# character table for ROM code A02 shows them.
A02_SPECIAL = {
    "\u25b6": 0x10, "\u25c0": 0x11,  # ▶ ◀
    "\u201c": 0x12, "\u201d": 0x13,  # “ ”
    "\u25cf": 0x16,                  # ●
    "\u21b5": 0x17,                  # ↵
    "\u2191": 0x18, "\u2193": 0x19, "\u2192": 0x1A, "\u2190": 0x1B,  # ↑ ↓ → ←
    "\u2264": 0x1C, "\u2265": 0x1D,  # ≤ ≥
    "\u25b2": 0x1E, "\u25bc": 0x1F,  # ▲ ▼
    "\u2302": 0x7F,                  # ⌂
    # Cyrillic capitals that Latin has no look-alike of
    "\u0411": 0x80, "\u0414": 0x81, "\u0416": 0x82, "\u0417": 0x83, "\u0418": 0x84,
    "\u0419": 0x85, "\u041b": 0x86, "\u041f": 0x87, "\u0423": 0x88, "\u0426": 0x89,
    "\u0427": 0x8A, "\u0428": 0x8B, "\u0429": 0x8C, "\u042a": 0x8D, "\u042b": 0x8E,
    "\u042d": 0x8F, "\u042e": 0xAC, "\u042f": 0xAD,  # Б Д Ж З И Й Л П У Ц Ч Ш Щ Ъ Ы Э Ю Я
    # Greek letters and signs
    "\u03b1": 0x90, "\u266a": 0x91, "\u0393": 0x92, "\u03c0": 0x93, "\u03a3": 0x94,
    "\u03c3": 0x95, "\u266b": 0x96, "\u03c4": 0x97, "\u0398": 0x99, "\u03a9": 0x9A,
    "\u03b4": 0x9B, "\u221e": 0x9C, "\u2665": 0x9D, "\u03b5": 0x9E, "\u2229": 0x9F,
    "\u03bc": 0xB5, "\u03c9": 0xB8,  # α ♪ Γ π Σ σ ♫ τ Θ Ω δ ∞ ♥ ε ∩ μ ω
}
# The Latin-1 codes where A02 holds another sign: ‖ for NBSP, ƒ for ¨, Ю for ¬, Я for the soft
# hyphen, a mark for ¯, ₧ for ´, ω for ¸, Φ for Ø. Those characters fold as for A00.
A02_NOT_LATIN1 = (0xA0, 0xA8, 0xAC, 0xAD, 0xAF, 0xB4, 0xB8, 0xD8)


def a02_direct():
    # ASCII and Latin-1 at their own codes, but for the eight Latin-1 codes A02 holds otherwise;
    # its own signs at theirs.
    table = {chr(code): code for code in range(0x20, 0x7F)}
    table.update({chr(code): code for code in range(0xA0, 0x100) if code not in A02_NOT_LATIN1})
    table.update(A02_SPECIAL)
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
    # A look-alike first: a spacing mark's compatibility form is a blank and its mark, which
    # would fold to the blank.
    candidates = [LOOK_ALIKES[ch]] if ch in LOOK_ALIKES else []
    for form in ("NFD", "NFKD"):
        decomposed = unicodedata.normalize(form, ch)
        if decomposed != ch and all(unicodedata.combining(c) for c in decomposed[1:]):
            # The letter with its first mark, when the set has that (ǘ to ü), then the letter.
            if len(decomposed) > 2:
                candidates.append(unicodedata.normalize("NFC", decomposed[:2]))
            candidates.append(decomposed[0])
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


def shown_codes(direct):
    # The character each code of the set shows: the first one the set's table gives that code.
    shown = [0] * 256
    for ch, code in direct.items():
        if shown[code] == 0 and len(ch) == 1:
            shown[code] = ord(ch)
    return shown


def emit(out, name, low, entries, shown):
    out.write(f"constexpr uint8_t k{name}Ascii[128] = {{\n")
    for i in range(0, 128, 16):
        out.write("    " + ", ".join(f"0x{c:02X}" for c in low[i:i + 16]) + ",\n")
    out.write("};\n")
    out.write(f"constexpr uint16_t k{name}Shown[256] = {{\n")
    for i in range(0, 256, 12):
        out.write("    " + ", ".join(f"0x{c:04X}" for c in shown[i:i + 12]) + ",\n")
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
            emit(out, name, low, entries, shown_codes(direct))
        out.write("}  // namespace\n\n")
        for name, _, _ in sets:
            out.write(f"const FoldTable k{name}Table = {{k{name}Ascii, k{name}Folds, "
                      f"sizeof k{name}Folds / sizeof k{name}Folds[0], k{name}Shown}};\n")
        out.write("\n}  // namespace dotmq::fold\n")


main()
