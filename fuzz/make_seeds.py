#!/usr/bin/env python3
"""Builds the seed corpora of the fuzz targets under fuzz/corpus/<target>/.

The seeds come from the example model (examples/), the end-to-end cases
(tests/) and small real decks (tests/corpus, or the shared deck corpus when
that is missing), each cut to a few kilobytes so that a run stays fast. The
formats are those of the targets' headers (see each fuzz_*.cc).

    fuzz/make_seeds.py [deck folder]
"""
import hashlib
import os
import random
import re
import struct
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(TOP, "fuzz", "corpus")
SEP = b"\n#=#=\n"
ELEMENTS = {b"CROD", b"CBAR", b"CBEAM", b"CQUAD4", b"CQUADR", b"CTRIA3",
            b"CTRIAR", b"CHEXA", b"CPENTA", b"CTETRA", b"CHEX20", b"CTRIAX6"}
MAX_DECK = 6000


def deck_folder():
    if len(sys.argv) > 1:
        return sys.argv[1]
    for d in (os.path.join(TOP, "tests", "corpus"),
              os.path.join(os.path.dirname(TOP), "shared", "corpus")):
        if os.path.isdir(d):
            return d
    return None


def put(target, name, data):
    d = os.path.join(OUT, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def cut(data, limit=MAX_DECK):
    """The first lines of data, at most `limit` bytes, ending at a line end."""
    if len(data) <= limit:
        return data
    end = data.rfind(b"\n", 0, limit)
    return data[: end + 1] if end > 0 else data[:limit]


def normalise(line):
    """A rough card normalising: capitals, tabs, commas; gives the fields."""
    line = line.rstrip(b"\r").upper()
    if b"," in line:
        return [f.replace(b" ", b"").replace(b"\t", b"") for f in line.split(b",")]
    out = b""
    for c in line:
        if c == 9:
            out += b" " * (8 - len(out) % 8)
        else:
            out += bytes([c])
    fields = [out[i:i + 8] for i in range(0, min(len(out), 80), 8)]
    return [f.replace(b" ", b"") for f in fields]


def results_for(deck, seed):
    """A results file of two cycles for the element cards of a deck."""
    rnd = random.Random(seed)
    ids = []
    bulk = False
    for line in deck.split(b"\n"):
        fields = normalise(line)
        if not bulk:
            bulk = fields and fields[0][:5] == b"BEGIN"
            continue
        if fields and fields[0] in ELEMENTS and len(fields) > 1:
            if re.fullmatch(rb"[+-]?\d{1,8}", fields[1]):
                ids.append(int(fields[1]))
    ids = ids[:60] or [1, 2, 3]
    out = b"$ results\n"
    for step in (1, 2):
        out += b"STEP%6d\n$ELEMENT TYPE =         104  CQUAD4\n" % step
        for i in ids:
            out += b"%8d %.4f\n" % (i, rnd.random())
        out += b"$\n"
    return out


def name_of(data):
    return hashlib.sha1(data).hexdigest()[:12]


def main():
    decks = {}  # name -> (deck, results)
    ex = os.path.join(TOP, "examples")
    decks["wing"] = (read(os.path.join(ex, "wing.bdf")),
                     read(os.path.join(ex, "wing.DNS")))
    folder = deck_folder()
    if folder:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path) or name.endswith(".md"):
                continue
            deck = cut(read(path))
            decks[name] = (deck, results_for(deck, name))
    cases = os.path.join(TOP, "tests", "stratavis")
    for case in sorted(os.listdir(cases)):
        inp = os.path.join(cases, case, "input")
        if not os.path.isdir(inp):
            continue
        files = [f for f in sorted(os.listdir(inp))
                 if os.path.isfile(os.path.join(inp, f))]
        deck = [f for f in files if f.endswith((".bdf", ".dat"))
                and not re.search(r"\d\d\.dat$", f)]
        res = [f for f in files if f not in deck and not f.endswith(".dat")]
        if deck and res:
            decks["case_" + case] = (read(os.path.join(inp, deck[0])),
                                     read(os.path.join(inp, res[0])))

    # Whole conversions: deck, results, answers.
    answers = [b"m.bdf\n\n5\n\n", b"m.bdf\n\n\n\n", b"m.bdf\n\n3\n1\n",
               b"m.bdf\nm.DNS\n0\n11\nten\n1\nlast,\n", b"m\n\n1\n\n",
               b"m.bdf\r\n\r\n10\r\nLAST\r\n"]
    for i, (name, (deck, res)) in enumerate(sorted(decks.items())):
        a = answers[i % len(answers)]
        put("fuzz_stratavis", name, deck + SEP + res + SEP + a)
    put("fuzz_stratavis", "empty_deck", SEP + decks["wing"][1] + SEP +
        answers[0])

    # Results passes: header (cycle, levels, failing read, count), file.
    for i, (name, (_, res)) in enumerate(sorted(decks.items())):
        for cyc, lev, fail in ((0xFF, 5, 0), (1, 10, 0), (0, 3, 7 + i)):
            put("fuzz_results", "%s_%d" % (name, cyc),
                bytes([cyc, lev, fail, 3]) + cut(res, 3000))

    # Card lines: header (width, field, value), line.
    lines = set()
    for deck, _ in decks.values():
        for line in deck.split(b"\n"):
            line = line.rstrip(b"\r")
            if line.strip():
                lines.add(line[:140])
    picked = sorted(lines)
    rnd = random.Random(7)
    rnd.shuffle(picked)
    # Keep the interesting ones: tabs, commas, small letters, long lines.
    special = [l for l in picked if b"\t" in l or b"," in l or
               re.search(rb"[a-z]", l) or len(l) > 80][:120]
    plain = [l for l in picked if l not in special][:60]
    for i, line in enumerate(special + plain):
        width_mode = [0, 0, 0, 5, 6, 7][i % 6]
        head = bytes([width_mode, rnd.randrange(256), 1 + i % 12])
        head += struct.pack("<i", rnd.choice([0, 7, 1053, 99999999, -9999999,
                                              123456789, 10 * i + 3]))
        head += bytes([0 if i % 5 else 1]) + b" 1 0 1  "
        put("fuzz_card_line", name_of(head + line), head + line)

    # Fields: header (integer, double bits, digits, width), field text.
    texts = [b"", b"0", b"  12  ", b"-2147483648", b"2147483648", b"+",
             b"1 0 0 1", b"12,34", b"0.7", b"0.9", b"1.0", b"1", b"-0.5",
             b"5.0-1", b"1.2345E+006", b"1.0D-3", b"2.5q2", b"1e", b".5",
             b"5.", b".", b"1.0000000000000+100", b" 2.0000000000000E+00",
             b"-5.0000000000000E-01", b"1e-400", b"1e400", b"4.9406564584125-324",
             b"abc", b"1.5.2", b"--1", b"12-", b"0.1E1E1", b"9" * 30,
             b"0." + b"0" * 40 + b"1", b"1.00000000000005", b"\t1"]
    doubles = [0.0, -0.0, 2.0, -0.5, 1e100, 1e-300, 5e-324, 1.7976931348623157e308,
               float("nan"), float("inf"), -float("inf"), 1 / 3, 1e14 + 5,
               0.1 + 0.2, 123456.789]
    ints = [0, 7, -7, 99999999, 100000000, -9999999, -10000000, 2**31 - 1,
            -2**31, 2**63 - 1, -2**63]
    for i, t in enumerate(texts):
        head = struct.pack("<q", ints[i % len(ints)])
        head += struct.pack("<d", doubles[i % len(doubles)])
        head += bytes([[1, 2, 0, 7, 25, 0x80][i % 6], [8, 2, 20, 0, 31, 1][i % 6]])
        put("fuzz_fields", name_of(head + t), head + t)

    # respstat: arguments, dv file, ic file.
    dv = read(os.path.join(ex, "wing.dv"))
    ic = read(os.path.join(ex, "wing.icuser"))
    runs = [
        (b"dv\nrsp", dv, ic),
        (b"dv\nrsp\n2\nic", dv, ic),
        (b"dv\nrsp\n1\nic", b"1\n3\n", b"2\n"),
        (b"dv\nrsp\n-1\nic", b"1\n", b""),
        (b"dv\nrsp\n 2\nic", b"1\n2\n3\n4\n", b"7\n"),
        (b"dv\nrsp\n0\nnone", b"", b""),
        (b"dv\nrsp\nx\nic", dv, ic),
        (b"dv\nrsp\n3\nic", dv, b"1\n2\n1\n"),
        (b"dv\ndv", b"0.1\n0.1\n0.1\n", b""),
        (b"dv", dv, b""),
        (b"missing\nrsp\n2\nic", dv, ic),
        (b"dv\nrsp", b"1.0D0\n2.5e1\n\n-3\nabc\n", b""),
        (b"dv\nrsp\n2\nic", b"1\r\n2\r\n", b"1\r\n2\r\n"),
    ]
    for i, (args, d, c) in enumerate(runs):
        data = args + SEP + d + SEP + c
        put("fuzz_respstat", "run%02d" % i, data)

    # Disk line reading: header (buffer end, filler, reads), file.
    texts = [res for _, res in sorted(decks.values())][:6] + \
        [deck for deck, _ in sorted(decks.values())][:6] + \
        [b"STEP     1\r\n$\r\nSTEP\n", b"a\rb\r\n\r\n\n", b"x" * 300 + b"\n",
         b"no line end", b"\n\n\n", b"$ELEMENT TYPE\nSTE\nSTEP"]
    for i, t in enumerate(texts):
        into = [0, 1, 10, 63, 64, 100, 2000, 5000][i % 8]
        ops = bytes([(i * 37 + k * 11) % 256 for k in range(9)])
        head = struct.pack("<H", into) + bytes([i % 5 == 4]) + ops
        put("fuzz_line_reader", name_of(head + t), head + cut(t, 3000))

    # A few of the end-to-end cases' own files for respstat.
    rcases = os.path.join(TOP, "tests", "respstat")
    for case in sorted(os.listdir(rcases)):
        inp = os.path.join(rcases, case, "input")
        if os.path.isdir(inp):
            for f in sorted(os.listdir(inp)):
                put("fuzz_respstat", "case_" + case + "_" + f,
                    b"dv\nrsp" + SEP + cut(read(os.path.join(inp, f)), 3000) +
                    SEP)


if __name__ == "__main__":
    main()
