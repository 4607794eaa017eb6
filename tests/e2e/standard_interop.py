#!/usr/bin/python3
"""The standard copy made by trimbora-standard, read by Debian's segyio tools and python3-segyio
without any byte-order option, against the little-endian original read here with struct.

    standard_interop.py example TRIMBORA TRIMBORA_STANDARD CONVERT_EXAMPLE
    standard_interop.py text TRIMBORA_STANDARD
    standard_interop.py realdata TRIMBORA TRIMBORA_STANDARD DICTIONARY REALDATA_DIR

`example` copies the example survey with each option combination and compares every binary and
trace header field that segyio-catb and segyio-catr print, the text header from segyio-cath, and
every trace and field python3-segyio reads. `text` sends every printable ASCII character through
the text header and reads it back with segyio-cath. `realdata` converts each real recording and
opens its copies in segyio. A missing reader is a failure; only `realdata` without recordings is
a skip (status 77).
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import segyio  # a missing segyio is a failure, not a skip

SKIP = 77
OPTION_SETS = [[], ["--ascii"], ["--ieee"], ["--ieee", "--ascii"]]


class Failures:
    def __init__(self):
        self.lines = []

    def check(self, what, got, expected):
        if got != expected:
            self.lines.append(f"{what}: got {got!r}, expected {expected!r}")

    def finish(self, summary):
        if self.lines:
            print("\n".join(self.lines[:60]))
            print(f"{len(self.lines)} mismatches")
            return 1
        print(summary)
        return 0


def run(argv, **kw):
    """Runs a program that must succeed; its standard output."""
    done = subprocess.run(argv, capture_output=True, **kw)
    if done.returncode != 0:
        raise AssertionError(f"{argv} exited {done.returncode}: {done.stderr!r}")
    return done.stdout.decode("latin-1")


def ibm_value(word):
    fraction = (word & 0xFFFFFF) / 16777216.0
    magnitude = math.ldexp(fraction, 4 * (((word >> 24) & 0x7F) - 64))
    return -magnitude if word & 0x80000000 else magnitude


def ibm_values(words):
    """ibm_value of every word of an array, as doubles."""
    words = np.asarray(words, dtype=np.uint32)
    fraction = (words & 0xFFFFFF).astype(np.float64) / 16777216.0
    exponent = (((words >> 24) & 0x7F).astype(np.int64) - 64) * 4
    magnitude = np.ldexp(fraction, exponent)
    return np.where(words & 0x80000000, -magnitude, magnitude)


def singles(values):
    """single() of every value; one at a time where a value lies beyond the single range."""
    if np.any(np.abs(values) > np.finfo(np.float32).max):
        return np.array([single(v) for v in values])
    return values.astype(np.float32).astype(np.float64)


def single(value):
    """The nearest IEEE single, as Python's struct rounds it (to nearest, ties to even)."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def read_little(path):
    """trimbora's little-endian output: reel bytes, and per trace its header bytes and words."""
    data = path.read_bytes()
    traces = []
    at = 3600
    while at < len(data):
        (count,) = struct.unpack_from("<H", data, at + 114)
        words = np.frombuffer(data, "<u4", count, at + 240)
        traces.append({"header": data[at : at + 240], "words": words, "at": at})
        at += 240 + 4 * count
    if at != len(data):
        raise AssertionError(f"{path}: the last trace runs past the end")
    return {"reel": data[:3600], "traces": traces, "raw": data}


def field(record, byte, width, signed=True):
    fmt = {2: "<h", 4: "<i"}[width]
    if not signed:
        fmt = fmt.upper()
    return struct.unpack_from(fmt, record, byte - 1)[0]


def expected_binary(original, ieee, fixed):
    """The values the copy must hold, by reel byte: the original's, and rev 1 bookkeeping."""
    def value(byte, width):
        v = field(original["reel"], byte, width)
        if byte == 3225 and ieee:
            return 5
        if byte == 3501 and v == 0:
            return 0x0100
        if byte == 3503 and v == 0:
            return 1 if fixed else 0
        if byte == 3505:
            return 0
        return v
    return value


def expected_trace(trace, number):
    def value(byte, width):
        v = field(trace["header"], byte, width)
        if byte in (1, 5) and v == 0:
            return number
        return v
    return value


def same_number(got, expected, width):
    """segyio-bin prints some fields unsigned: both readings of the bits are the same field."""
    return got == expected or got == expected % (1 << (8 * width))


def listing(text):
    """Lines `name<TAB>value<TAB>byte<TAB>description` as (name, value, byte), widths from the
    next field's byte (2 where the next field is far)."""
    rows = []
    for line in text.splitlines():
        parts = line.split("\t")
        rows.append((parts[0], int(parts[1]), int(parts[2])))
    with_widths = []
    for i, (name, value, byte) in enumerate(rows):
        gap = rows[i + 1][2] - byte if i + 1 < len(rows) else 4
        with_widths.append((name, value, byte, gap if gap in (2, 4) else 2))
    return with_widths


def text_of(original, ascii_kept):
    return bytes(b if b else 0x20 for b in original["reel"][:3200]).decode("latin-1")


def check_copy(f, original, copy, options, label, tools=True):
    ieee = "--ieee" in options
    counts = {len(t["words"]) for t in original["traces"]}
    reel_samples = field(original["reel"], 3221, 2)
    fixed = counts <= {reel_samples}
    raw = copy.read_bytes()
    f.check(f"{label}: size", len(raw), len(original["raw"]))

    # Byte for byte, flipped back: every sample word reversed (or converted), the text mapped.
    text = text_of(original, "--ascii" in options)
    # EBCDIC as segyio reads it: code page 500 but for "|" (see src/segy/ebcdic.cpp).
    ebcdic = text.encode("cp500").replace(b"\xbb", b"\x6a")
    want_text = text.encode("latin-1") if "--ascii" in options else ebcdic
    f.check(f"{label}: text header bytes", raw[:3200], want_text)
    for t in original["traces"][:: max(1, len(original["traces"]) // 7)] + original["traces"][-1:]:
        words = np.frombuffer(raw, ">u4", len(t["words"]), t["at"] + 240)
        if ieee:
            want = [struct.unpack("<I", struct.pack("<f", single(ibm_value(int(w)))))[0]
                    for w in t["words"]]
        else:
            want = [int(w) for w in t["words"]]
        f.check(f"{label}: sample words at {t['at']}", [int(w) for w in words], want)

    if tools:
        binary = expected_binary(original, ieee, fixed)
        for name, value, byte, width in listing(run(["segyio-catb", "-d", str(copy)])):
            want = binary(3200 + byte, width)
            if not same_number(value, want, width):
                f.check(f"{label}: segyio-catb {name} [{3200 + byte}]", value, want)
        if "--ascii" not in options:
            cath = run(["segyio-cath", str(copy)])
            # 40 lines of 80 characters; a recorder's own line ends inside a card come through.
            lines = [text[i : i + 80] for i in range(0, 3200, 80)]
            f.check(f"{label}: segyio-cath", cath, "".join(line + "\n" for line in lines))
        n = len(original["traces"])
        catr = run(["segyio-catr", "-d", "-r", "1", str(n), str(copy)]).splitlines()
        per_trace = len(catr) // n if n else 0
        f.check(f"{label}: segyio-catr lines", len(catr), per_trace * n)
        for i, t in enumerate(original["traces"]):
            trace = expected_trace(t, i + 1)
            for name, value, byte, width in listing("\n".join(catr[i * per_trace : (i + 1) * per_trace])):
                want = trace(byte, width)
                if not same_number(value, want, width):
                    f.check(f"{label}: segyio-catr trace {i + 1} {name} [{byte}]", value, want)

    if not fixed:
        return
    with segyio.open(str(copy), ignore_geometry=True) as s:
        f.check(f"{label}: segyio trace count", s.tracecount, len(original["traces"]))
        binary = expected_binary(original, ieee, fixed)
        for key, byte in [(segyio.BinField.Traces, 3213), (segyio.BinField.Interval, 3217),
                          (segyio.BinField.IntervalOriginal, 3219), (segyio.BinField.Samples, 3221),
                          (segyio.BinField.SamplesOriginal, 3223), (segyio.BinField.Format, 3225),
                          (segyio.BinField.SortingCode, 3229),
                          (segyio.BinField.MeasurementSystem, 3255),
                          (segyio.BinField.SEGYRevision, 3501),
                          (segyio.BinField.TraceFlag, 3503),
                          (segyio.BinField.ExtendedHeaders, 3505)]:
            f.check(f"{label}: segyio bin [{byte}]", s.bin[key], binary(byte, 2))
        fields = [(segyio.TraceField.TRACE_SEQUENCE_LINE, 1, 4),
                  (segyio.TraceField.TRACE_SEQUENCE_FILE, 5, 4),
                  (segyio.TraceField.FieldRecord, 9, 4), (segyio.TraceField.TraceNumber, 13, 4),
                  (segyio.TraceField.EnergySourcePoint, 17, 4), (segyio.TraceField.CDP, 21, 4),
                  (segyio.TraceField.TraceIdentificationCode, 29, 2),
                  (segyio.TraceField.NSummedTraces, 31, 2), (segyio.TraceField.offset, 37, 4),
                  (segyio.TraceField.SourceGroupScalar, 71, 2),
                  (segyio.TraceField.SourceX, 73, 4), (segyio.TraceField.GroupX, 81, 4),
                  (segyio.TraceField.DelayRecordingTime, 109, 2),
                  (segyio.TraceField.TRACE_SAMPLE_COUNT, 115, 2),
                  (segyio.TraceField.TRACE_SAMPLE_INTERVAL, 117, 2),
                  (segyio.TraceField.YearDataRecorded, 157, 2),
                  (segyio.TraceField.DayOfYear, 159, 2), (segyio.TraceField.HourOfDay, 161, 2),
                  (segyio.TraceField.MinuteOfHour, 163, 2),
                  (segyio.TraceField.SecondOfMinute, 165, 2)]
        for i, t in enumerate(original["traces"]):
            h = s.header[i]
            trace = expected_trace(t, i + 1)
            for key, byte, width in fields:
                if h[key] != trace(byte, width):
                    f.check(f"{label}: segyio trace {i + 1} [{byte}]", h[key], trace(byte, width))
            got = s.trace[i].astype(np.float64)
            exact = ibm_values(t["words"])
            if ieee:
                want = singles(exact)
                off = np.nonzero(got != want)[0]
            else:
                # segyio's own IBM decoding: IBM singles carry 21 to 24 significant bits.
                off = np.nonzero(np.abs(got - exact) > np.abs(exact) * 2.0**-20)[0]
            if off.size:
                k = off[0]
                f.lines.append(f"{label}: trace {i + 1}: segyio reads {off.size} samples off, "
                               f"first sample {k + 1}: {got[k]}")


def example(trimbora, standard, convert_example):
    f = Failures()
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        run([convert_example, trimbora, str(work)])
        original = read_little(work / "1001.sgy")
        if len(original["traces"]) < 24 or not any(t["words"].any() for t in original["traces"]):
            raise AssertionError("the example survey holds too little to test")
        for options in OPTION_SETS:
            copy = work / "copy.sgy"
            run([standard] + options + [str(work / "1001.sgy"), str(copy)])
            check_copy(f, original, copy, options, "example " + (" ".join(options) or "default"))
            copy.unlink()
    return f.finish(f"segyio-bin and python3-segyio read the example's copies "
                    f"({len(original['traces'])} traces, {len(OPTION_SETS)} option sets) as expected")


def text(standard):
    """Every printable ASCII character through the text header, in cards as trimbora writes them
    (ASCII, zero filled), back through segyio-cath."""
    f = Failures()
    printable = bytes(range(0x20, 0x7F))
    reel = bytearray(3600)
    reel[0 : len(printable)] = printable
    reel[160 : 160 + len(printable)] = printable[::-1]
    reel[3200 - 40 : 3200 - 40 + 40] = printable[-40:]
    struct.pack_into("<H", reel, 3224, 1)
    struct.pack_into("<H", reel, 3220, 2)
    trace = bytearray(240 + 8)
    struct.pack_into("<H", trace, 114, 2)
    struct.pack_into("<II", trace, 240, 0x41100000, 0xC276A000)
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        (work / "in.sgy").write_bytes(bytes(reel + trace))
        run([standard, str(work / "in.sgy"), str(work / "out.sgy")])
        cath = run(["segyio-cath", str(work / "out.sgy")])
        want = bytes(b if b else 0x20 for b in reel[:3200]).decode("ascii")
        f.check("segyio-cath lines", cath.splitlines(), [want[i : i + 80] for i in range(0, 3200, 80)])
        f.check("every printable character", printable.decode("ascii") in "".join(cath.splitlines()), True)
    return f.finish(f"segyio-cath read back all {len(printable)} printable ASCII characters")


# The field lines: folder, first file, number of files.
LINES = [("geode-2013", "2001.dat", "5"), ("strataview-1996", "1000.DAT", "9"),
         ("strataviewx-2017", "15001.dat", "1"), ("geode-2019-ph5", "1007.dat", "2"),
         ("geode-2019", "101.dat", "9"), ("summit-2021", "Shot_01001.sg2", "3")]


def realdata_required():
    """In CI a missing recording fails the test."""
    return os.environ.get("CI") == "true" or bool(os.environ.get("TRIMBORA_REQUIRE_REALDATA"))


def realdata(trimbora, standard, dictionary, realdata_dir):
    recordings = sorted(Path(realdata_dir).glob("*.seg2")) if Path(realdata_dir).is_dir() else []
    missing = [Path(realdata_dir) / folder for folder, _, _ in LINES
               if not (Path(realdata_dir) / folder).is_dir()]
    if not recordings:
        missing.insert(0, Path(realdata_dir) / "*.seg2")
    if missing and realdata_required():
        raise AssertionError("missing real recordings: " + ", ".join(map(str, missing)))
    for path in missing:
        print(f"no {path}: skipped")
    if not recordings and len(missing) == len(LINES) + 1:
        return SKIP
    f = Failures()
    for folder, first, count in LINES:
        if (Path(realdata_dir) / folder).is_dir():
            with tempfile.TemporaryDirectory() as work:
                work = Path(work)
                for name in (Path(realdata_dir) / folder).iterdir():
                    os.symlink(name, work / name.name)
                shutil.copy(dictionary, work / "segykeyw.ord")
                run([trimbora, first, count], cwd=work)
                output = work / (first.split(".")[0] + ".sgy")
                original = read_little(output)
                if not original["traces"]:
                    raise AssertionError(f"{folder}: no trace converted")
                for options in OPTION_SETS:
                    copy = work / "copy.sgy"
                    run([standard] + options + [str(output), str(copy)])
                    check_copy(f, original, copy, options,
                               folder + " " + (" ".join(options) or "default"))
                    copy.unlink()
    for recording in recordings:
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            os.symlink(recording, work / "1001.dat")
            shutil.copy(dictionary, work / "segykeyw.ord")
            run([trimbora, "1001", "1"], cwd=work)
            original = read_little(work / "1001.sgy")
            if not original["traces"]:
                raise AssertionError(f"{recording.name}: no trace converted")
            for options in OPTION_SETS:
                copy = work / "copy.sgy"
                run([standard] + options + [str(work / "1001.sgy"), str(copy)])
                check_copy(f, original, copy, options,
                           recording.name + " " + (" ".join(options) or "default"))
                copy.unlink()
    lines = len(LINES) - len([m for m in missing if m.name != "*.seg2"])
    return f.finish(f"segyio-bin and python3-segyio read the copies of {len(recordings)} recordings "
                    f"and {lines} field lines as expected")


def main():
    what = sys.argv[1]
    sys.argv[2:] = [os.path.abspath(a) for a in sys.argv[2:]]
    if what == "example":
        return example(*sys.argv[2:5])
    if what == "text":
        return text(sys.argv[2])
    if what == "realdata":
        return realdata(*sys.argv[2:6])
    raise SystemExit(f"unknown test {what}")


if __name__ == "__main__":
    sys.exit(main())
