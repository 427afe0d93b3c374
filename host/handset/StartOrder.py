#!/usr/bin/env python3
"""Writes the list of the handset program's functions and objects that a
start touches, in the order of their first touch, for lld's
--symbol-ordering-file (cmake/StaticHostLibs.cmake, HANDSET_PROGRAM_LAYOUT).

The program runs `--help` (its start: the static constructors, the options,
the usage text) under valgrind's memory trace (lackey); every instruction
fetched and every load and store whose address falls in the program's own
image is looked up in the program's symbol table (nm). The program may be
laid out in any order: the names, not the addresses, go into the list.

  StartOrder.py --program build/release/host/handset/handset \\
                --out host/handset/StartOrder.txt [--valgrind valgrind] [--nm nm]
"""
import argparse
import bisect
import os
import subprocess
import sys
import tempfile

HEADER = """\
# The functions and objects of the handset program that its start touches,
# in the order of their first touch, laid out first by the link
# (cmake/StaticHostLibs.cmake, HANDSET_PROGRAM_LAYOUT). Written by
# host/handset/StartOrder.py from a run of `handset --help`
# (cmake --build <dir> --target handset_start_order).
"""


# The size above which a function or object is laid out after the others.
LARGE = 4096


def symbols(nm, program):
    """The program's sized symbols, sorted by address: (address, size, name)."""
    out = subprocess.run([nm, "--numeric-sort", "--print-size", "--defined-only", program],
                         check=True, capture_output=True, text=True).stdout
    table = []
    for line in out.splitlines():
        fields = line.split(None, 3)
        # Absolute and debugging names hold no section; a versioned name is
        # the C library's object copied in by the dynamic loader.
        if len(fields) != 4 or fields[2] in "aAN" or "@" in fields[3]:
            continue
        table.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    table.sort()
    return table


def touched(valgrind, program):
    """The addresses the program's `--help` run fetched, loaded or stored, in order."""
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "trace")
        run = subprocess.run([valgrind, "--tool=lackey", "--trace-mem=yes", "--log-file=" + log,
                              program, "--help"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit("StartOrder.py: %s --help under valgrind ended with %d:\n%s" %
                     (program, run.returncode, run.stderr))
        with open(log) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 2 and fields[0] in ("I", "L", "S", "M"):
                    yield int(fields[1].split(",")[0], 16)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--valgrind", default="valgrind")
    ap.add_argument("--nm", default="nm")
    args = ap.parse_args()

    table = symbols(args.nm, args.program)
    starts = [s[0] for s in table]
    lo, hi = table[0][0], table[-1][0] + table[-1][1]
    order, large, seen = [], [], set()
    for address in touched(args.valgrind, args.program):
        if not lo <= address < hi:
            continue
        i = bisect.bisect_right(starts, address) - 1
        # Several names may share an address: the first found that holds it.
        j = i
        while j > 0 and starts[j - 1] == starts[i] and address >= starts[j] + max(table[j][1], 1):
            j -= 1
        start, size, name = table[j]
        if address < start + max(size, 1) and name not in seen:
            seen.add(name)
            (large if size > LARGE else order).append(name)
    # The large ones after the others, so that a start touching a few bytes
    # of one does not spread the small ones over more pages.
    order += large
    if not order:
        sys.exit("StartOrder.py: the run touched nothing of %s" % args.program)
    with open(args.out, "w") as f:
        f.write(HEADER)
        f.write("\n".join(order) + "\n")
    print("StartOrder.py: %d functions and objects written to %s" % (len(order), args.out))


if __name__ == "__main__":
    main()
