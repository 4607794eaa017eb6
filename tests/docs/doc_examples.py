#!/usr/bin/env python3
"""Runs the command blocks that the manual marks and compares what they print with its transcripts.

    doc_examples.py --programs DIR --root SOURCE_DIR FILE.md...

A fenced block directly preceded by the comment line

    <!-- doc-test: [setup=NAME] [continue] -->

is a block of shell commands (or, in a ```python fence, a Python program). It runs in a scratch
folder of its own with the built programs first on PATH, under `set -e`: every command must
succeed. `setup=NAME` first lays out a fixture there (see SETUPS; `setup=recording:FILE` links
the public recording FILE of the shared real data as 1001.dat, and the block is skipped where
the recordings are absent); `continue` runs in the folder
the previous block of the same file left, as a reader who follows the manual would.

A fenced block directly preceded by

    <!-- doc-test: output -->

is the transcript of the last command block before it: what that block printed, standard output
and standard error together, must match it line by line. A line "..." of the transcript stands
for any number of lines, "..." within a line for any text; spaces at the ends of lines and empty
lines around the whole are not compared.

The manual's commands are written for a user's machine, so before a block runs: `make example`
becomes the example script it ends with (examples/convert-example with the built trimbora, into
./build/example), every other `make` line is dropped (the test suite must not run itself), the
installed default dictionary's folder /usr/share/trimbora/ is the source tree's examples/, and
/media/usb/ is the scratch folder's media/usb/.
"""

import argparse
import difflib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

MARKER = re.compile(r"^<!--\s*doc-test:(.*?)-->\s*$")
FENCE = re.compile(r"^(```+)\s*([\w-]*)\s*$")


class Block:
    def __init__(self, path, line, language, text, options):
        self.path, self.line, self.language, self.text = path, line, language, text
        self.options = options
        self.outputs = []  # (line, text) of the transcripts that follow it


def parse(path):
    """The marked blocks of one markdown file, command blocks with their transcripts."""
    lines = path.read_text(encoding="utf-8").splitlines()
    blocks = []
    i = 0
    while i < len(lines):
        marker = MARKER.match(lines[i])
        if not marker:
            i += 1
            continue
        options = marker.group(1).split()
        fence = FENCE.match(lines[i + 1]) if i + 1 < len(lines) else None
        if not fence:
            raise SystemExit("%s:%d: a doc-test marker must stand directly before a fenced block"
                             % (path, i + 1))
        end = i + 2
        while end < len(lines) and lines[end].rstrip() != fence.group(1):
            end += 1
        if end == len(lines):
            raise SystemExit("%s:%d: the fenced block is not closed" % (path, i + 2))
        text = "\n".join(lines[i + 2:end]) + "\n"
        if options == ["output"]:
            if not blocks:
                raise SystemExit("%s:%d: a transcript before any command block" % (path, i + 1))
            blocks[-1].outputs.append((i + 3, text))
        else:
            unknown = [o for o in options if o != "continue" and not o.startswith("setup=")]
            if unknown:
                raise SystemExit("%s:%d: unknown doc-test options %s" % (path, i + 1, unknown))
            blocks.append(Block(path, i + 3, fence.group(2), text, options))
        i = end + 1
    return blocks


def for_this_machine(text, root):
    """The block's commands with the user's paths and `make` replaced, as the module says."""
    out = []
    for line in text.splitlines():
        command = line.split("#")[0].strip()
        if command == "make example":
            line = '"%s/examples/convert-example" "$DOC_PROGRAMS/trimbora" "$PWD/build/example"' % root
        elif re.match(r"make(\s|$)", command):
            continue
        line = line.replace("/usr/share/trimbora/", "%s/examples/" % root)
        line = line.replace("/media/usb/", "$DOC_SCRATCH/media/usb/")
        out.append(line)
    return "\n".join(out) + "\n"


def run_quietly(command, cwd):
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    if done.returncode != 0:
        raise RuntimeError("setup %s failed:\n%s" % (command, done.stdout))


def setup_example(folder, programs, root):
    """The example survey converted, as `make example` leaves it; the block runs beside it."""
    work = folder / "example"
    run_quietly([str(root / "examples" / "convert-example"), str(programs / "trimbora"),
                 str(work)], folder)
    return work


def setup_recorder(folder, programs, root):
    """24 shots as a recorder names them (1.dat ... 24.dat, where the shell's * sorts 10 before 2),
    on the stick at media/usb/LINE07."""
    stick = folder / "media" / "usb" / "LINE07"
    run_quietly([str(programs / "make_survey"), "--dir", str(stick), "--first", "1001",
                 "--files", "24", "--traces", "12", "--samples", "500"], folder)
    for number in range(1001, 1025):
        (stick / ("%d.dat" % number)).rename(stick / ("%d.dat" % (number - 1000)))
    return folder


def setup_survey(folder, programs, root):
    """24 numbered shots 1001.dat to 1024.dat with the default dictionary, and my.ord a copy."""
    run_quietly([str(programs / "make_survey"), "--dir", str(folder), "--first", "1001",
                 "--files", "24", "--traces", "12", "--samples", "500"], folder)
    for name in ("segykeyw.ord", "my.ord"):
        shutil.copy(root / "examples" / "segykeyw.ord", folder / name)
    return folder


class Absent(Exception):
    """A fixture that this machine lacks: the block is skipped, not failed."""


def setup_recording(folder, programs, root, name, realdata):
    """The public recording NAME (read in place, through a link) as 1001.dat, with the default
    dictionary."""
    recording = realdata / name
    if not recording.exists():
        raise Absent("%s is absent" % recording)
    (folder / "1001.dat").symlink_to(recording)
    shutil.copy(root / "examples" / "segykeyw.ord", folder / "segykeyw.ord")
    return folder


def setup_lines(folder, programs, root):
    """The survey office's lines.txt and its three line folders, each with its shots and the
    default dictionary."""
    lines = [("L07", 1001, 24), ("L08", 2001, 30), ("L09", 3001, 24)]
    for name, first, count in lines:
        run_quietly([str(programs / "make_survey"), "--dir", str(folder / name), "--first",
                     str(first), "--files", str(count), "--traces", "4", "--samples", "100"],
                    folder)
        shutil.copy(root / "examples" / "segykeyw.ord", folder / name / "segykeyw.ord")
    (folder / "lines.txt").write_text("".join("%s %d %d\n" % line for line in lines))
    return folder


SETUPS = {"example": setup_example, "recorder": setup_recorder, "survey": setup_survey,
          "lines": setup_lines}


def transcript_pattern(expected):
    """The transcript as a regular expression: "..." lines and "..." within lines are wildcards."""
    parts = []
    for line in expected.strip("\n").splitlines():
        line = line.rstrip()
        if line.strip() == "...":
            parts.append(r"(?:[^\n]*\n)*?")
        else:
            parts.append(".*".join(re.escape(piece) for piece in line.split("...")) + r"\n")
    return re.compile("".join(parts))


def normalised(output):
    return "\n".join(line.rstrip() for line in output.strip("\n").splitlines()) + "\n"


def run_block(block, base, folder, programs, root):
    """Runs one block in `folder` under the scratch folder `base`; returns its status, what it
    printed and the folder it ended in."""
    env = dict(os.environ, PATH="%s:%s" % (programs, os.environ.get("PATH", "")),
               DOC_PROGRAMS=str(programs), DOC_SCRATCH=str(base), LC_ALL="C")
    env.pop("TERM", None)
    if block.language == "python":
        command = [sys.executable, "-c", block.text]
    else:
        script = for_this_machine(block.text, root)
        # The folder the block ends in, for a block that continues it.
        script = "set -eo pipefail\n" + script + '\npwd > "$DOC_SCRATCH/.doc-test-pwd"\n'
        command = ["bash", "-c", script]
    done = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, text=True,
                          timeout=300)
    ended_in = folder
    pwd_file = base / ".doc-test-pwd"
    if pwd_file.exists():
        ended_in = pathlib.Path(pwd_file.read_text().strip())
        pwd_file.unlink()
    return done.returncode, done.stdout, ended_in


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True, type=pathlib.Path)
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--realdata", type=pathlib.Path,
                        help="the public recordings (default: ROOT/../shared/realdata)")
    parser.add_argument("files", nargs="+", type=pathlib.Path)
    args = parser.parse_args()
    programs, root = args.programs.resolve(), args.root.resolve()
    realdata = (args.realdata or root.parent / "shared" / "realdata").resolve()
    failures = skipped = 0
    count = 0
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="doc-test."))
    try:
        for path in args.files:
            path = path if path.is_absolute() else root / path
            base = folder = None
            for number, block in enumerate(parse(path)):
                count += 1
                where = "%s:%d" % (path.relative_to(root), block.line)
                if "continue" not in block.options or folder is None:
                    base = folder = scratch / ("%s.%d" % (path.stem, number))
                    folder.mkdir(parents=True)
                setups = [o.split("=", 1)[1] for o in block.options if o.startswith("setup=")]
                try:
                    for name in setups:
                        if name.startswith("recording:"):
                            folder = setup_recording(folder, programs, root, name[10:], realdata)
                        else:
                            folder = SETUPS[name](folder, programs, root)
                    status, output, folder = run_block(block, base, folder, programs, root)
                except Absent as absence:
                    print("skip %s: %s" % (where, absence))
                    skipped += 1
                    continue
                except (KeyError, RuntimeError, subprocess.TimeoutExpired) as error:
                    print("FAIL %s: %s" % (where, error))
                    failures += 1
                    continue
                if status != 0:
                    print("FAIL %s: the block ended with status %d; it printed:\n%s"
                          % (where, status, output))
                    failures += 1
                    continue
                for line, expected in block.outputs:
                    if not transcript_pattern(expected).fullmatch(normalised(output)):
                        difference = difflib.unified_diff(
                            normalised(expected).splitlines(True),
                            normalised(output).splitlines(True),
                            "the transcript (line %d)" % line, "what the block prints")
                        print("FAIL %s: the transcript at line %d differs from what the block "
                              "prints (\"...\" stands for any text):\n%s"
                              % (where, line, "".join(difference)))
                        failures += 1
                        break
                else:
                    print("ok   %s (%d transcript%s)" % (where, len(block.outputs),
                                                        "" if len(block.outputs) == 1 else "s"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if count == 0:
        print("no marked block found in %s" % ", ".join(map(str, args.files)))
        return 1
    print("%d of %d marked blocks as the manual shows them, %d skipped"
          % (count - failures - skipped, count, skipped))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
