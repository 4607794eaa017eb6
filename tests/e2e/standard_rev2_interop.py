#!/usr/bin/python3
"""trimbora-standard --rev2 read by a rev 1 reader, Debian's segyio (segyio-bin and python3-segyio),
against the rev 1 copy of the same file, and its rev 2.1 fields read here from the standard's table.

    standard_rev2_interop.py example TRIMBORA TRIMBORA_STANDARD CONVERT_EXAMPLE
    standard_rev2_interop.py text TRIMBORA_STANDARD
    standard_rev2_interop.py realdata TRIMBORA TRIMBORA_STANDARD DICTIONARY REALDATA_DIR

`example` converts the example survey and compares, for each option set, everything segyio reads
of the rev 2.1 copy with what it reads of the rev 1 copy: the same but for the revision (segyio
reads 3501-3502 as one 16-bit number, 513), the time basis and trace bytes 233-240. `text` sends
UTF-8, Latin-1, an 80-byte card and slot 20 through the rev 2.1 card layout. A missing reader is a
failure. `realdata` does as `example` on the shared field lines (those at 62.5 us hold 63 in
3217-3218 and 117-118, and 0 as the exact interval: the converter's output keeps whole
microseconds); it skips (status 77) only where the recordings are absent.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import segyio  # a missing segyio is a failure, not a skip

# The rev 1 copy's check, and its option sets, serve the rev 2.1 copy alike.
from standard_interop import OPTION_SETS, Failures  # noqa: E402

# SEG-Y rev 2.1 binary file header fields beyond rev 1, byte numbers from 1 as the standard lists
# them: (first byte, struct format, name).
REV2_FIELDS = [(3261, ">I", "extended data traces per ensemble"),
               (3269, ">I", "extended samples per data trace"),
               (3273, ">d", "extended sample interval"),
               (3297, ">I", "integer constant 16909060"),
               (3501, ">B", "major revision"), (3502, ">B", "minor revision"),
               (3505, ">h", "extended textual file headers"),
               (3507, ">I", "additional trace headers"), (3511, ">H", "time basis code"),
               (3513, ">Q", "traces in this file"), (3521, ">Q", "byte offset of first trace"),
               (3529, ">I", "data trailer stanzas")]


def run(argv, **kw):
    done = subprocess.run(argv, capture_output=True, **kw)
    if done.returncode != 0:
        raise AssertionError(f"{argv} exited {done.returncode}: {done.stderr!r}")
    return done.stdout


def rows(listing):
    """segyio-catb/-catr -d lines as {byte: (name, value)}."""
    out = {}
    for line in listing.decode("latin-1").splitlines():
        name, value, byte = line.split("\t")[:3]
        out[int(byte)] = (name, int(value))
    return out


def rev2_field(raw, byte, fmt):
    return struct.unpack_from(fmt, raw, byte - 1)[0]


def compare_copies(f, rev1, rev2, traces, label, exact=0.0, time_basis=None):
    """`exact` and `time_basis`: what the writer knew beyond the rev 1 copy (by default nothing:
    no exact interval, the first trace's time basis)."""
    raw1, raw2 = rev1.read_bytes(), rev2.read_bytes()
    f.check(f"{label}: size", len(raw2), len(raw1))
    first_time_basis = struct.unpack_from(">H", raw1, 3600 + 166)[0]
    if time_basis is not None:
        first_time_basis = time_basis
    want = {3261: rev2_field(raw1, 3213, ">H"), 3269: rev2_field(raw1, 3221, ">H"), 3273: exact,
            3297: 16909060, 3501: 2, 3502: 1, 3505: 0, 3507: 0, 3511: first_time_basis,
            3513: traces, 3521: 3600, 3529: 0}
    for byte, fmt, name in REV2_FIELDS:
        f.check(f"{label}: {name} [{byte}]", rev2_field(raw2, byte, fmt), want[byte])

    # segyio-bin: every binary field as in the rev 1 copy but the revision.
    b1, b2 = rows(run(["segyio-catb", "-d", str(rev1)])), rows(run(["segyio-catb", "-d", str(rev2)]))
    f.check(f"{label}: segyio-catb fields", sorted(b2), sorted(b1))
    for byte in b1:
        expected = (b1[byte][0], 2 * 256 + 1) if byte == 301 else b1[byte]
        f.check(f"{label}: segyio-catb [{3200 + byte}]", b2.get(byte), expected)
    # Every trace field as in the rev 1 copy but the time basis (the first trace's in all) and
    # 233-240 (zero: the samples already carry the scale factor kept there).
    r1 = run(["segyio-catr", "-d", "-r", "1", str(traces), str(rev1)]).decode("latin-1")
    r2 = run(["segyio-catr", "-d", "-r", "1", str(traces), str(rev2)]).decode("latin-1")
    per = len(r1.splitlines()) // traces
    l1, l2 = r1.splitlines(), r2.splitlines()
    f.check(f"{label}: segyio-catr lines", len(l2), len(l1))
    for i in range(traces):
        t1 = rows("\n".join(l1[i * per:(i + 1) * per]).encode())
        t2 = rows("\n".join(l2[i * per:(i + 1) * per]).encode())
        for byte in t1:
            expected = t1[byte]
            if byte == 167:
                expected = (expected[0], first_time_basis)
            elif byte in (233, 237):
                expected = (expected[0], 0)
            f.check(f"{label}: segyio-catr trace {i + 1} [{byte}]", t2.get(byte), expected)

    with segyio.open(str(rev1), ignore_geometry=True) as s1, \
            segyio.open(str(rev2), ignore_geometry=True) as s2:
        f.check(f"{label}: segyio trace count", s2.tracecount, s1.tracecount)
        bin1, bin2 = dict(s1.bin), dict(s2.bin)
        bin1[segyio.BinField.SEGYRevision] = 513
        f.check(f"{label}: segyio bin", bin2, bin1)
        for i in range(s1.tracecount):
            h1, h2 = dict(s1.header[i]), dict(s2.header[i])
            # Its header holds no 233-240 (segyio-catr's do, above).
            h1[segyio.TraceField.TimeBaseCode] = first_time_basis
            for key in set(h1) | set(h2):
                f.check(f"{label}: segyio trace {i + 1} [{int(key)}]", h2.get(key), h1.get(key))
            if not np.array_equal(s2.trace[i], s1.trace[i]):
                f.lines.append(f"{label}: segyio reads trace {i + 1}'s samples otherwise")
    # What segyio's text header sees: the standard's card layout.
    if "--ascii" not in label:
        cards1 = run(["segyio-cath", str(rev1)]).decode("latin-1").splitlines()
        cards2 = run(["segyio-cath", str(rev2)]).decode("latin-1").splitlines()
        for n in range(1, 38):
            f.check(f"{label}: card {n}", cards2[n - 1], (f"C{n:2d} " + cards1[n - 1])[:80])
        f.check(f"{label}: card 39", cards2[38], "C39 SEG-Y_REV2.1".ljust(80))
        f.check(f"{label}: card 40", cards2[39], "C40 END TEXTUAL HEADER".ljust(80))


def example(trimbora, standard, convert_example):
    f = Failures()
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        run([convert_example, trimbora, str(work)])
        traces = 0
        for options in OPTION_SETS:
            rev1, rev2 = work / "rev1.sgy", work / "rev2.sgy"
            run([standard] + options + [str(work / "1001.sgy"), str(rev1)])
            run([standard, "--rev2"] + options + [str(work / "1001.sgy"), str(rev2)])
            with segyio.open(str(rev1), ignore_geometry=True) as s:
                traces = s.tracecount
            if traces < 24:
                raise AssertionError("the example survey holds too little to test")
            compare_copies(f, rev1, rev2, traces, "example " + " ".join(["--rev2"] + options))
    return f.finish(f"segyio reads every rev 1 field of the rev 2.1 copies ({traces} traces, "
                    f"{len(OPTION_SETS)} option sets) as of the rev 1 copies")


def expected_card(n, card):
    """Card n as a reader of the standard's layout sees it: the prefix and 76 bytes, read as UTF-8
    where valid and Latin-1 elsewhere, a character beyond Latin-1 as "?"."""
    raw = f"C{n:2d} ".encode() + bytes(b if b else 0x20 for b in card[:76])
    text = raw.decode("utf-8", errors="surrogateescape")
    text = "".join(chr(ord(c) - 0xDC00) if 0xDC80 <= ord(c) <= 0xDCFF else
                   c if ord(c) <= 0xFF else "?" for c in text)
    return text.ljust(80)


def text(standard):
    f = Failures()
    slots = {1: "Grüße aus Köln – 5 €".encode(),  # two characters beyond Latin-1
             2: b"caf\xe9 cr\xe8me",  # Latin-1, not UTF-8
             3: b"A" * 70 + b"0123456789",  # loses "6789" to the prefix
             4: b"B" * 75 + "é".encode(),  # a character cut by the 76th byte
             20: b"SLOT TWENTY"}  # gives way to C39
    reel = bytearray(3600)
    for k, b in slots.items():
        reel[(k - 1) * 160:(k - 1) * 160 + len(b)] = b
    struct.pack_into("<H", reel, 3224, 1)
    struct.pack_into("<H", reel, 3220, 2)
    trace = bytearray(240 + 8)
    struct.pack_into("<H", trace, 114, 2)
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        (work / "in.sgy").write_bytes(bytes(reel + trace))
        run([standard, "--rev2", str(work / "in.sgy"), str(work / "out.sgy")])
        raw = (work / "out.sgy").read_bytes()
        cath = run(["segyio-cath", str(work / "out.sgy")]).split(b"\n")
        for n in list(range(1, 38)) + [39, 40]:
            want = expected_card(n, reel[(n - 1) * 80:n * 80])
            if n == 39:
                want = "C39 SEG-Y_REV2.1".ljust(80)
            if n == 40:
                want = "C40 END TEXTUAL HEADER".ljust(80)
            # The bytes as code page 500 holds them ("|" where segyio reads it, see
            # src/segy/ebcdic.cpp); segyio's own reading wherever the character is ASCII.
            f.check(f"card {n} bytes", raw[(n - 1) * 80:n * 80],
                    want.encode("cp500").replace(b"\xbb", b"\x6a"))
            seen = cath[n - 1]
            f.check(f"card {n} as segyio-cath reads it",
                    bytes(seen[i] for i, c in enumerate(want) if ord(c) < 0x80),
                    "".join(c for c in want if ord(c) < 0x80).encode())
        f.check("card 1", expected_card(1, reel[0:80]).rstrip(), "C 1 Grüße aus Köln ? 5 ?")
        f.check("card 38", cath[37].startswith(b"C38 trimbora-standard "), True)
        f.check("card 38 names the input", b"from in.sgy, 1 file" in cath[37], True)
    return f.finish("segyio-cath and code page 500 read the rev 2.1 cards as laid out")


# The field lines: folder, first file, number of files, the interval 3217-3218 holds.
LINES = [("geode-2019", "101.dat", "9", 63), ("strataview-1996", "1000.DAT", "9", 63),
         ("geode-2013", "2001.dat", "5", None), ("summit-2021", "Shot_01001.sg2", "3", None)]


def realdata(trimbora, standard, dictionary, realdata_dir):
    present = [line for line in LINES if (Path(realdata_dir) / line[0]).is_dir()]
    if not present:
        if os.environ.get("CI") == "true" or os.environ.get("TRIMBORA_REQUIRE_REALDATA"):
            raise AssertionError(f"missing real recordings in {realdata_dir}")
        print(f"no field lines in {realdata_dir}: skipped")
        return 77
    f = Failures()
    for folder, first, count, interval in present:
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            for name in (Path(realdata_dir) / folder).iterdir():
                os.symlink(name, work / name.name)
            shutil.copy(dictionary, work / "segykeyw.ord")
            run([trimbora, first, count], cwd=work)
            output = work / (first.split(".")[0] + ".sgy")
            rev1, rev2 = work / "rev1.sgy", work / "rev2.sgy"
            run([standard, str(output), str(rev1)])
            run([standard, "--rev2", str(output), str(rev2)])
            with segyio.open(str(rev1), ignore_geometry=True) as s:
                traces = s.tracecount
            compare_copies(f, rev1, rev2, traces, folder + " --rev2")
            raw = rev2.read_bytes()
            if interval is not None:
                f.check(f"{folder}: 3217-3218", rev2_field(raw, 3217, ">H"), interval)
                f.check(f"{folder}: trace 117-118", rev2_field(raw, 3600 + 117, ">H"), interval)
    return f.finish(f"segyio reads the rev 2.1 copies of {len(present)} field lines as their rev 1 "
                    f"copies")


def main():
    what = sys.argv[1]
    if what == "example":
        return example(*[str(Path(a).resolve()) for a in sys.argv[2:5]])
    if what == "text":
        return text(str(Path(sys.argv[2]).resolve()))
    if what == "realdata":
        return realdata(*[str(Path(a).resolve()) for a in sys.argv[2:6]])
    raise SystemExit(f"unknown test {what}")


if __name__ == "__main__":
    sys.exit(main())
