#!/usr/bin/python3
"""Opens the SEG-Y that `make example` writes with Debian's segyio, an independent reader, and
checks it against what the SEG-2 inputs hold, read here by a reader of our own.

    segyio_interop.py TRIMBORA_BINARY CONVERT_EXAMPLE_SCRIPT

Run with Debian's /usr/bin/python3 (python3-segyio). If segyio cannot be imported, this fails:
it never skips. segyio 1.8 wants every trace of a file to have the same length and must be told
that the file is little-endian.
"""
import math
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import segyio  # a missing segyio is a failure, not a skip

TRACE_KINDS = {"SEISMIC_DATA": 1, "DEAD": 2, "TEST_DATA": 3, "UPHOLE": 5, "RADAR_DATA": 1}


def read_seg2(path):
    """The file strings and, per trace, its strings and samples as float32, per the SEG-2 layout."""
    data = path.read_bytes()
    if data[:2] == b"\x55\x3a":
        order = "<"
    elif data[:2] == b"\x3a\x55":
        order = ">"
    else:
        raise AssertionError(f"{path}: not SEG-2")
    pointer_bytes, trace_count = struct.unpack_from(order + "Hh", data, 4)
    pointers = struct.unpack_from(order + f"{trace_count}I", data, 32)

    def strings(at):
        found = []
        while True:
            (length,) = struct.unpack_from(order + "H", data, at)
            if length == 0:
                return found
            found.append(data[at + 2 : at + length].split(b"\0")[0].decode("latin-1"))
            at += length

    traces = []
    for pointer in pointers:
        block_size, _, count, fmt = struct.unpack_from(order + "HIIB", data, pointer + 2)
        start = pointer + block_size
        if fmt == 1:
            samples = np.frombuffer(data, order + "i2", count, start).astype(np.float32)
        elif fmt == 2:
            samples = np.frombuffer(data, order + "i4", count, start).astype(np.float32)
        elif fmt == 4:
            samples = np.frombuffer(data, order + "f4", count, start).astype(np.float32)
        elif fmt == 5:
            samples = np.frombuffer(data, order + "f8", count, start).astype(np.float32)
        elif fmt == 3:
            # Groups of a shift word (four nibbles, first sample lowest) and four one's complement
            # mantissas.
            words = np.frombuffer(data, order + "i2", (count // 4) * 5, start).reshape(-1, 5)
            shifts = words[:, 0].astype(np.uint16)
            values = []
            for group, shift in zip(words[:, 1:], shifts):
                for k in range(4):
                    mantissa = int(group[k]) + (1 if group[k] < 0 else 0)
                    values.append(float(mantissa * 2 ** ((int(shift) >> (4 * k)) & 0xF)))
            samples = np.array(values, dtype=np.float32)
        else:
            raise AssertionError(f"{path}: format {fmt} not in this survey")
        traces.append({"strings": strings(pointer + 32), "samples": samples, "count": count})
    return {"strings": strings(32 + pointer_bytes), "traces": traces, "trace_count": trace_count}


def value_of(strings, keyword):
    for s in strings:
        if s.split(" ")[0] == keyword:
            return s[len(keyword) :].split()
    return None


def ibm_bits(value):
    """IBM System/360 single of a float32 value, fraction truncated."""
    if value == 0.0:
        return 0
    sign = 0x80000000 if value < 0 else 0
    magnitude = abs(value)
    exponent = 0  # hex exponent: 16**(exponent-1) <= magnitude < 16**exponent
    while magnitude >= math.ldexp(1.0, 4 * exponent):
        exponent += 1
    while magnitude < math.ldexp(1.0, 4 * (exponent - 1)):
        exponent -= 1
    fraction = math.floor(math.ldexp(magnitude, 24 - 4 * exponent))
    return sign | (exponent + 64) << 24 | fraction


def main():
    trimbora, convert_example = sys.argv[1], sys.argv[2]
    failures = []

    def check(what, got, expected):
        if got != expected:
            failures.append(f"{what}: got {got!r}, expected {expected!r}")

    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        run = subprocess.run([convert_example, trimbora, str(work)], capture_output=True, text=True)
        check("convert-example status", run.returncode, 0)
        inputs = sorted(work.glob("*.dat"))
        if len(inputs) < 2:
            raise AssertionError(f"a multi-file survey was expected, got {inputs}\n{run.stdout}")

        expected = []  # one entry per trace written, in order
        shot = 1
        for path in inputs:
            seg2 = read_seg2(path)
            for t in seg2["traces"]:
                s = t["strings"]
                scale = np.float32(float(value_of(s, "DESCALING_FACTOR")[0]))
                stack = int(value_of(s, "STACK")[0])
                receiver_x = float(value_of(s, "RECEIVER_LOCATION")[0])
                source_x = float(value_of(s, "SOURCE_LOCATION")[0])
                samples = (t["samples"].astype(np.float64) * float(scale) / stack).astype(np.float32)
                expected.append(
                    {
                        "file": path.name,
                        "samples": samples,
                        "field_record": int(value_of(s, "SHOT_SEQUENCE_NUMBER")[0]),
                        "channel": int(value_of(s, "CHANNEL_NUMBER")[0]),
                        "energy_source_point": shot,
                        "distance": int((math.trunc(receiver_x * 100) - math.trunc(source_x * 100)) / 100),
                        "interval": math.floor(float(value_of(s, "SAMPLE_INTERVAL")[0]) * 1e6 + 0.5),
                        "kind": TRACE_KINDS.get(value_of(s, "TRACE_TYPE")[0], 1),
                        "traces_in_file": seg2["trace_count"],
                    }
                )
            shot += 1

        output = work / "1001.sgy"
        raw = output.read_bytes()
        with segyio.open(str(output), ignore_geometry=True, endian="little") as f:
            check("trace count", f.tracecount, len(expected))
            n = len(expected[0]["samples"])
            check("samples per trace", len(f.samples), n)
            first = expected[0]
            check("reel 3213 traces per record", f.bin[segyio.BinField.Traces], first["traces_in_file"])
            check("reel 3217 sample interval", f.bin[segyio.BinField.Interval], first["interval"])
            check("reel 3219 original interval", f.bin[segyio.BinField.IntervalOriginal], first["interval"])
            check("reel 3221 samples", f.bin[segyio.BinField.Samples], n)
            check("reel 3223 original samples", f.bin[segyio.BinField.SamplesOriginal], n)
            check("reel 3225 format", f.bin[segyio.BinField.Format], 1)
            for i, e in enumerate(expected):
                h = f.header[i]
                where = f"trace {i + 1} ({e['file']} channel {e['channel']})"
                check(f"{where} field record [9]", h[segyio.TraceField.FieldRecord], e["field_record"])
                check(f"{where} channel [13]", h[segyio.TraceField.TraceNumber], e["channel"])
                check(f"{where} energy source point [17]", h[segyio.TraceField.EnergySourcePoint],
                      e["energy_source_point"])
                check(f"{where} trace identification [29]",
                      h[segyio.TraceField.TraceIdentificationCode], e["kind"])
                check(f"{where} distance [37]", h[segyio.TraceField.offset], e["distance"])
                check(f"{where} coordinate scalar [71]", h[segyio.TraceField.SourceGroupScalar], -100)
                check(f"{where} samples [115]", h[segyio.TraceField.TRACE_SAMPLE_COUNT], len(e["samples"]))
                check(f"{where} interval [117]", h[segyio.TraceField.TRACE_SAMPLE_INTERVAL], e["interval"])

                # Every sample's 32-bit word exactly, then segyio's decoding of it: IBM singles
                # carry 21 to 24 significant bits, so the two agree to 2**-20 relative.
                at = 3600 + i * (240 + 4 * n) + 240
                words = np.frombuffer(raw, "<u4", n, at)
                want = [ibm_bits(float(v)) for v in e["samples"]]
                wrong = [k for k in range(n) if int(words[k]) != want[k]]
                if wrong:
                    k = wrong[0]
                    failures.append(f"{where}: {len(wrong)} sample words differ, first at sample "
                                    f"{k + 1}: {int(words[k]):08x}, expected {want[k]:08x}")
                got = f.trace[i]
                bound = np.abs(e["samples"]) * 2.0**-20
                off = np.nonzero(np.abs(got.astype(np.float64) - e["samples"]) > bound)[0]
                if off.size:
                    k = off[0]
                    failures.append(f"{where}: segyio reads {off.size} samples off, first sample "
                                    f"{k + 1}: {got[k]} for {e['samples'][k]}")
                if not np.any(e["samples"]):
                    failures.append(f"{where}: the inputs hold only zero samples; nothing is tested")

        # A row writing trace bytes 115-116 (the channel into word 58) leaves each trace its own
        # sample count there, which segyio reads back.
        with open(work / "segykeyw.ord", "a") as dictionary:
            dictionary.write("CHANNEL_NUMBER 5 1 1 58\n")
        count = int(inputs[-1].stem) - 1000  # the example's sequence from 1001
        again = subprocess.run([trimbora, "1001", str(count)], cwd=work, capture_output=True,
                               text=True)
        check("conversion with a row at 115-116: status", again.returncode, 0)
        with segyio.open(str(output), ignore_geometry=True, endian="little") as f:
            check("with a row at 115-116: trace count", f.tracecount, len(expected))
            for i in range(f.tracecount):
                check(f"with a row at 115-116: trace {i + 1} samples [115]",
                      f.header[i][segyio.TraceField.TRACE_SAMPLE_COUNT], n)

    if failures:
        print("\n".join(failures[:40]))
        print(f"{len(failures)} mismatches")
        return 1
    print(f"segyio read {len(expected)} traces of {n} samples from {len(inputs)} files, all as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
