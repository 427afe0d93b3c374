#!/usr/bin/env python3
"""Expected wide character classes and case maps, straight from Python.

Prints one line per UCS-2 code point: "<code> <class word> <lower> <upper>"
in hexadecimal, the class word built from Python's own answers for each
class (unicodedata categories and the str predicates) and the case maps
from str.lower / str.upper where they give one BMP unit. AcWStringTest runs
this and compares the layer's tables with it.
"""
import sys
import unicodedata

HEX_DIGITS = set("0123456789ABCDEFabcdef")
out = []
for cp in range(0x10000):
    ch = chr(cp)
    cat = unicodedata.category(ch)
    word = 0
    word |= 1 if ch.isupper() else 0
    word |= 2 if ch.islower() else 0
    word |= 4 if cat == "Nd" else 0
    word |= 8 if ch.isspace() else 0
    word |= 16 if cat.startswith(("P", "S")) else 0
    word |= 32 if cat == "Cc" else 0
    word |= 64 if (cat == "Zs" or ch == "\t") else 0
    fullwidth = 0xFF10 <= cp <= 0xFF5A and chr(cp - 0xFEE0) in HEX_DIGITS
    word |= 128 if (ch in HEX_DIGITS or fullwidth) else 0
    word |= 256 if ch.isalpha() else 0
    lower = upper = cp
    if cat != "Cs":
        lo, up = ch.lower(), ch.upper()
        if len(lo) == 1 and ord(lo) <= 0xFFFF:
            lower = ord(lo)
        if len(up) == 1 and ord(up) <= 0xFFFF:
            upper = ord(up)
    out.append("%x %x %x %x" % (cp, word, lower, upper))
sys.stdout.write("\n".join(out) + "\n")
