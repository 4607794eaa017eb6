#!/usr/bin/env python3
"""The bytes that segykeyw.ord(5)'s table gives for each default row are those the converter
stores: trimbora-strings reports, for the example survey under the default dictionary, every value
each dictionary line stores and where, and each such place must stand in that line's table row.

    dictionary_table_bytes.py PROGRAMS_DIR SOURCE_DIR
"""

import csv
import importlib.machinery
import importlib.util
import pathlib
import shutil
import subprocess
import sys
import tempfile


def load_table_tool(root):
    path = str(root / "tools" / "dictionary-table")
    loader = importlib.machinery.SourceFileLoader("dictionary_table", path)
    found = importlib.util.spec_from_loader("dictionary_table", loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


def main(programs, root):
    tool = load_table_tool(root)
    dictionary = root / "examples" / "segykeyw.ord"
    described = {}
    for number, keyword, code, index, parameters in tool.rows(
            dictionary.read_text(encoding="latin-1")):
        described[number] = (keyword, tool.describe(keyword, code, index, parameters)[0])
    work = pathlib.Path(tempfile.mkdtemp(prefix="dictionary-table."))
    try:
        subprocess.run([str(programs / "make_survey"), "--dir", str(work), "--first", "1001",
                        "--files", "2", "--traces", "2", "--samples", "10", "--strings", "20"],
                       check=True, stdout=subprocess.DEVNULL)
        shutil.copy(dictionary, work / "segykeyw.ord")
        report = subprocess.run([str(programs / "trimbora-strings"), "--csv", "1001", "2"],
                                cwd=work, check=True, stdout=subprocess.PIPE, text=True).stdout
    finally:
        shutil.rmtree(work, ignore_errors=True)
    checked, wrong = set(), []
    for record in csv.reader(report.splitlines()):
        if not record or record[0] != "store":
            continue
        line, header, first, last = int(record[2]), record[5], int(record[6]), int(record[7])
        keyword, where = described[line]
        place = "%d\\-%d" % (first, last)
        if not where.startswith(header) or place not in where.split(" ", 1)[1]:
            wrong.append("line %d (%s): stores %s %d-%d, the table says %r"
                         % (line, keyword, header, first, last, where))
        checked.add(line)
    for message in wrong:
        print(message)
    # The example's strings meet most rows; fewer checked means the report was not understood.
    if len(checked) < 20:
        print("only %d dictionary lines were seen storing a value" % len(checked))
        return 1
    print("%d dictionary lines' stores checked against the table, %d wrong"
          % (len(checked), len(wrong)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()))
