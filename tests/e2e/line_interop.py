#!/usr/bin/python3
"""trimbora-line against the converter and real readers.

    line_interop.py realdata TRIMBORA TRIMBORA_STANDARD TRIMBORA_LINE DICTIONARY REALDATA_DIR
    line_interop.py mixed TRIMBORA_LINE MAKE_SURVEY DICTIONARY
    line_interop.py suggest TRIMBORA_STRINGS TRIMBORA_LINE REALDATA_DIR

`realdata` runs trimbora-line --rev1 (and --ieee) on each real line as its folder stands and ties
every output byte for byte to `trimbora FIRST COUNT` then `trimbora-standard` in a folder of links
under the converter's numbered names, then opens it in segyio without a byte-order option and
reads the recorder's field record numbers back. In CI (CI=true or TRIMBORA_REQUIRE_REALDATA set)
missing recordings fail the test; elsewhere they are a skip (status 77).
`rev2` runs trimbora-line as it is (SEG-Y rev 2.1) and with --rev1 on the same real lines and
reads both with segyio (python3-segyio and segyio-bin): every rev 1 field the same but the revision
(513 read as one 16-bit number), the time basis and trace bytes 233-240; the rev 2.1 fields read
from the standard's table (the exact interval, 62.5 where 117-118 hold 63); segyio-cath's cards,
card 38 naming trimbora-line and the first file. The dated DMT file, with a dictionary that maps
its UTC clock strings, has time basis 4.
`mixed` writes a line of two recording settings and opens both outputs in segyio.
`suggest` runs trimbora-line --suggest on a real line whose names fit the converter and on the
dated DMT file: the NAME.segykeyw.ord written beside each output is what trimbora-strings
--suggest prints for the same files, and the output is the one a run with that file as
--dictionary writes; --suggest beside --dictionary is a usage error.
`json` reads the --json report of such a line, files that are not SEG-2 among them (one named in
bytes that are not UTF-8), with Python's json module from strict UTF-8: one object a line, each
with its type, the summary last.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import segyio  # a missing segyio is a failure, not a skip

sys.path.insert(0, str(Path(__file__).resolve().parent))
from standard_rev2_interop import Failures, compare_copies, rev2_field  # noqa: E402

SKIP = 77

# The lines whose names fit the converter: folder, first file, count, the field record numbers
# the recorder gave.
LINES = [("strataview-1996", "1000.DAT", 9, [1000, 1002, 1003, 1004, 1005, 1006, 1008]),
         ("summit-2021", "Shot_01001.sg2", 3, [1001, 1002, 1003]),
         ("geode-2013", "2001.dat", 5, [2001, 2002, 2003, 2004, 2005]),
         ("geode-2019", "101.dat", 9, list(range(101, 110))),
         ("geode-2019-ph5", "1007.dat", 2, [1007, 1008]),
         ("strataviewx-2017", "15001.dat", 1, [15001])]
# The dated single files: their names fit no converter command; the line numbers them 1.
DATED = ["20130107_103041000.CET.3c.cont.0.seg2", "20180307_031245000.0.seg2"]


def run(argv, expect=0, **kw):
    done = subprocess.run(argv, capture_output=True, **kw)
    if done.returncode != expect:
        raise AssertionError(f"{argv} exited {done.returncode}: {done.stdout!r} {done.stderr!r}")
    return done.stdout.decode("utf-8", "replace")


def field_records(path):
    with segyio.open(str(path), ignore_geometry=True) as f:
        return [int(h[segyio.TraceField.FieldRecord]) for h in f.header]


def converter_copy(trimbora, standard, dictionary, sources, first, count, options, work):
    """The converter's file in a folder of links, then its standard copy."""
    folder = work / "converter"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    for name, source in sources:
        os.symlink(source, folder / name)
    shutil.copy(dictionary, folder / "segykeyw.ord")
    run([trimbora, first, str(count)], cwd=folder)
    copy = folder / "copy.sgy"
    run([standard] + [o for o in options if o == "--ieee"] + [str(folder / (first.split(".")[0] + ".sgy")), str(copy)])
    return copy.read_bytes()


def realdata(trimbora, standard, line, dictionary, realdata_dir):
    root = Path(realdata_dir)
    missing = [str(root / folder) for folder, _, _, _ in LINES if not (root / folder).is_dir()]
    missing += [str(root / name) for name in DATED if not (root / name).is_file()]
    if missing:
        if os.environ.get("CI") == "true" or os.environ.get("TRIMBORA_REQUIRE_REALDATA"):
            raise AssertionError("missing real recordings: " + ", ".join(missing))
        print("missing real recordings, skipped: " + ", ".join(missing))
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        shutil.copy(dictionary, work / "segykeyw.ord")
        for options in (["--rev1"], ["--rev1", "--ieee"]):
            for folder, first, count, records in LINES:
                out = work / "out"
                shutil.rmtree(out, ignore_errors=True)
                report = run([line] + options + ["-o", str(out), str(root / folder)], cwd=work)
                made = out / (first.split(".")[0] + ".sgy")
                sources = [(p.name, p) for p in (root / folder).iterdir()]
                want = converter_copy(trimbora, standard, dictionary, sources, first, count,
                                      options, work)
                if made.read_bytes() != want:
                    failures.append(f"{folder} {options}: not the converter's standard copy")
                if field_records(made) != sorted(r for r in records for _ in range(
                        len(field_records(made)) // len(records))):
                    failures.append(f"{folder}: field records {sorted(set(field_records(made)))}")
                if folder == "strataview-1996" and "1001 and 1007 missing" not in report:
                    failures.append(f"{folder}: the gaps not said once: {report}")
            for name in DATED:
                out = work / "out"
                shutil.rmtree(out, ignore_errors=True)
                report = run([line] + options + ["-o", str(out), str(root / name)], cwd=work)
                made = out / (name.split(".")[0] + ".sgy")
                want = converter_copy(trimbora, standard, dictionary, [("1.dat", root / name)],
                                      "1.dat", 1, options, work)
                if made.read_bytes() != want:
                    failures.append(f"{name} {options}: not the converter's standard copy")
                if set(field_records(made)) != {1}:
                    failures.append(f"{name}: field records {set(field_records(made))}")
                if "has no number the converter reads" not in report:
                    failures.append(f"{name}: no line says why it is numbered 1: {report}")
    if failures:
        print("\n".join(failures))
        return 1
    print(f"{len(LINES) + len(DATED)} real lines written as the converter and trimbora-standard do")
    return 0


# Folder or file, first file, files, exact interval, whole microseconds, time basis, dictionary.
DMT_DICTIONARY = ("SAMPLE_INTERVAL 1 59 1000000\n"
                  "ACQUISITION_TIME_UTC 5 0 1 81 82 83\n"
                  "ACQUISITION_TIME_MICROSECONDS_UTC 1 83 0.000001\n")
REV2_LINES = [("geode-2019", "101.dat", 9, 62.5, 63, 0, None),
              ("strataview-1996", "1000.DAT", 7, 62.5, 63, 0, None),
              ("geode-2013", "2001.dat", 5, 125.0, 125, 0, None),
              ("summit-2021", "Shot_01001.sg2", 3, None, None, 0, None),
              ("20130107_103041000.CET.3c.cont.0.seg2", "20130107_103041000.CET.3c.cont.0.seg2",
               1, 1000.0, 1000, 4, DMT_DICTIONARY)]


def rev2(line, dictionary, realdata_dir):
    root = Path(realdata_dir)
    missing = [str(root / name) for name, *_ in REV2_LINES if not (root / name).exists()]
    if missing:
        if os.environ.get("CI") == "true" or os.environ.get("TRIMBORA_REQUIRE_REALDATA"):
            raise AssertionError("missing real recordings: " + ", ".join(missing))
        print("missing real recordings, skipped: " + ", ".join(missing))
        return SKIP
    f = Failures()
    version = run([line, "--version"]).split()[-1]
    for name, first, files, exact, whole, basis, own_dictionary in REV2_LINES:
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            if own_dictionary:
                (work / "segykeyw.ord").write_text(own_dictionary)
            else:
                shutil.copy(dictionary, work / "segykeyw.ord")
            for options in ([], ["--ieee"]):
                output = first.split(".")[0] + ".sgy"
                report = run([line] + options + ["-o", "rev2", str(root / name)], cwd=work)
                run([line, "--rev1"] + options + ["-o", "rev1", str(root / name)], cwd=work)
                rev1_copy, rev2_copy = work / "rev1" / output, work / "rev2" / output
                raw = rev2_copy.read_bytes()
                if exact is None:
                    exact = rev2_field(raw, 3273, ">d")
                    whole = rev2_field(raw, 3217, ">H")
                    f.check(f"{name}: an exact interval", exact > 0, True)
                with segyio.open(str(rev1_copy), ignore_geometry=True) as s:
                    traces = s.tracecount
                label = f"{name} {options}"
                compare_copies(f, rev1_copy, rev2_copy, traces, label, exact, basis)
                f.check(f"{label}: 3217-3218", rev2_field(raw, 3217, ">H"), whole)
                f.check(f"{label}: trace 117-118", rev2_field(raw, 3600 + 117, ">H"), whole)
                said = f"interval {exact:g} us is {whole} in 3217-3218 and 117-118 for rev 1 readers"
                f.check(f"{label}: the report says the rev 1 fallback", said in report,
                        exact != whole)
                card38 = run(["segyio-cath", str(rev2_copy)]).split("\n")[37].rstrip()
                want = f"C38 trimbora-line {version} from {first}, {files} " + \
                    ("file" if files == 1 else "files")
                if exact != whole:
                    want += f", interval {exact:g} us"
                f.check(f"{label}: card 38", card38, want)
    return f.finish(f"segyio reads the rev 2.1 outputs of {len(REV2_LINES)} real lines as their "
                    f"--rev1 outputs, and the exact values from the standard's table")


def suggest(strings, line, realdata_dir):
    root = Path(realdata_dir)
    dated = DATED[0]
    if not (root / "strataview-1996").is_dir() or not (root / dated).is_file():
        if os.environ.get("CI") == "true" or os.environ.get("TRIMBORA_REQUIRE_REALDATA"):
            raise AssertionError("missing real recordings in " + str(root))
        print("missing real recordings, skipped")
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        # The folder as it stands, and the dated file under a name trimbora-strings takes; the
        # first line of its suggestion names the file it was given.
        links = work / "links"
        links.mkdir()
        os.symlink(root / dated, links / "1.seg2")
        # The last column: the time basis the rev 2.1 output must give (3511-3512 and the first
        # trace's 167-168), where the strings say it: the dated file's clock strings are UTC.
        cases = [("strataview-1996", root / "strataview-1996", "1000",
                  [strings, "--suggest", "1000.DAT", "9"], root / "strataview-1996", 0, None),
                 (dated, root / dated, dated.split(".")[0],
                  [strings, "--suggest", "1.seg2", "1"], links, 1, 4)]
        for name, source, stem, asked, folder, first_lines_apart, basis in cases:
            shutil.rmtree(work / "out", ignore_errors=True)
            shutil.rmtree(work / "again", ignore_errors=True)
            run([line, "--suggest", "-o", str(work / "out"), str(source)], cwd=work)
            written = (work / "out" / (stem + ".segykeyw.ord")).read_text()
            printed = run(asked, cwd=folder)
            if written.split("\n")[first_lines_apart:] != printed.split("\n")[first_lines_apart:]:
                failures.append(f"{name}: not trimbora-strings' suggestion")
            if not written.startswith(f"* segykeyw.ord for {source.name if first_lines_apart else '1000.DAT'} "):
                failures.append(f"{name}: first line {written.splitlines()[0]!r}")
            if "SAMPLE_INTERVAL" not in written:
                failures.append(f"{name}: no SAMPLE_INTERVAL row in the suggestion")
            shutil.copy(work / "out" / (stem + ".segykeyw.ord"), work / "given.ord")
            run([line, "--dictionary", str(work / "given.ord"), "-o", str(work / "again"),
                 str(source)], cwd=work)
            if (work / "out" / (stem + ".sgy")).read_bytes() != \
                    (work / "again" / (stem + ".sgy")).read_bytes():
                failures.append(f"{name}: the output is not the one its suggestion as a file writes")
            if basis is not None:
                raw = (work / "out" / (stem + ".sgy")).read_bytes()
                said = (rev2_field(raw, 3511, ">h"), rev2_field(raw, 3600 + 167, ">h"))
                if said != (basis, basis):
                    failures.append(f"{name}: time basis {said}, not {basis} in 3511-3512 and 167-168")
        run([line, "--suggest", "--dictionary", "x.ord", str(root / dated)], expect=2, cwd=work)
    if failures:
        print("\n".join(failures))
        return 1
    print("trimbora-line --suggest writes and uses trimbora-strings' suggestion")
    return 0


def mixed(line, make_survey, dictionary):
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        shutil.copy(dictionary, work / "segykeyw.ord")
        run([make_survey, "--dir", str(work / "line"), "--first", "1001", "--files", "2",
             "--samples", "500", "--traces", "12"])
        run([make_survey, "--dir", str(work / "line"), "--first", "1003", "--files", "1",
             "--samples", "300", "--traces", "6"])
        run([line, "-o", "out", "line"], cwd=work)
        failures = []
        for name, traces, samples in (("1001.sgy", 24, 500), ("1003.sgy", 6, 300)):
            with segyio.open(str(work / "out" / name), ignore_geometry=True) as f:
                got = (f.tracecount, len(f.samples), len(f.trace[traces - 1]))
                if got != (traces, samples, samples):
                    failures.append(f"{name}: {got}, expected {(traces, samples, samples)}")
                if f.bin[segyio.BinField.Samples] != samples:
                    failures.append(f"{name}: reel header holds {f.bin[segyio.BinField.Samples]} samples")
        if failures:
            print("\n".join(failures))
            return 1
    print("segyio read both recordings of the mixed line")
    return 0


def json_report(line, make_survey, dictionary):
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        shutil.copy(dictionary, work / "segykeyw.ord")
        run([make_survey, "--dir", str(work / "line"), "--first", "1001", "--files", "2",
             "--samples", "500", "--traces", "3"])
        run([make_survey, "--dir", str(work / "line"), "--first", "1003", "--files", "1",
             "--samples", "300", "--traces", "2"])
        (work / "line" / "notes \"1\".txt").write_text("field notes\n")
        # A name of Latin-1 bytes (0xE9 begins no UTF-8 sequence) beside a UTF-8 one.
        with open(os.path.join(bytes(work / "line"), b"caf\xe9 \xc3\xa9t\xc3\xa9.txt"), "wb") as f:
            f.write(b"not SEG-2")
        done = subprocess.run([line, "--json", "-o", "out", "line"], cwd=work, capture_output=True)
        if done.returncode != 0:
            raise AssertionError(f"exited {done.returncode}: {done.stdout!r} {done.stderr!r}")
        # Strict: a byte that is not UTF-8 fails here.
        objects = [json.loads(text) for text in done.stdout.decode("utf-8").splitlines()]
        failures = []
        types = [o["type"] for o in objects]
        if any(t not in ("file", "recording", "warning", "summary") for t in types):
            failures.append(f"types {types}")
        if types[-1:] != ["summary"] or types.count("summary") != 1:
            failures.append(f"the summary not last and once: {types}")
        summary = objects[-1]
        for key, want in (("status", 0), ("seg2_files", 3), ("recordings", 2), ("traces", 8)):
            if summary.get(key) != want:
                failures.append(f"summary {key}: {summary.get(key)!r}, expected {want!r}")
        left = [o for o in objects if o["type"] == "file" and "left_out" in o]
        if [o["name"] for o in left] != ["caf\ufffd \u00e9t\u00e9.txt", 'notes "1".txt']:
            failures.append(f"left out: {left}")
        files = [(o["name"], o["number"], o["recording"]) for o in objects
                 if o["type"] == "file" and "number" in o]
        if files != [("1001.dat", 1001, 1), ("1002.dat", 1002, 1), ("1003.dat", 1003, 2)]:
            failures.append(f"files: {files}")
        recordings = [(o["first"], o["last"], o["files"], o["traces"], o["samples"],
                       o["output"].replace("\\", "/"))
                      for o in objects if o["type"] == "recording"]
        if recordings != [("1001.dat", "1002.dat", 2, 6, 500, "out/1001.sgy"),
                          ("1003.dat", "1003.dat", 1, 2, 300, "out/1003.sgy")]:
            failures.append(f"recordings: {recordings}")
        if failures:
            print("\n".join(failures))
            return 1
    print(f"{len(objects)} JSON objects read, one a line")
    return 0


if __name__ == "__main__":
    mode = sys.argv[1]
    if mode == "realdata":
        sys.exit(realdata(*sys.argv[2:7]))
    if mode == "rev2":
        sys.exit(rev2(*sys.argv[2:5]))
    if mode == "suggest":
        sys.exit(suggest(*sys.argv[2:5]))
    if mode == "json":
        sys.exit(json_report(*sys.argv[2:5]))
    sys.exit(mixed(*sys.argv[2:5]))
