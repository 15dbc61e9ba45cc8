#!/usr/bin/env python3
"""Fails when a source file includes a folder that is not below its own in docs/ARCHITECTURE.md.

The layer table there is the one source of truth: each row is a layer, lowest first, listing its
folders in backticks. A file belongs to the longest listed folder that holds it; it may include
files of that same folder or of any folder in a lower row. Tests may also include `testsupport/`.
"""
import os
import re
import subprocess
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.chdir(root)

layers = {}
for line in open("docs/ARCHITECTURE.md", encoding="utf-8"):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    if len(cells) >= 2 and cells[0].isdigit():
        for folder in re.findall(r"`([^`]+)`", cells[1]):
            layers[folder.rstrip("/")] = int(cells[0])
if not layers:
    sys.exit("docs/ARCHITECTURE.md has no layer table")


def entry(path):
    folder = os.path.dirname(path)
    while folder:
        if folder in layers:
            return folder
        folder = os.path.dirname(folder)
    return None


def is_test(path):
    name = os.path.basename(path)
    return name.endswith("Tests.cpp") or "/testdata/" in path or path.startswith(("tests/", "bench/", "fuzz/"))


files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                       capture_output=True, text=True, check=True).stdout.split()
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
problems = []
for path in files:
    if not path.endswith((".h", ".hpp", ".cpp", ".c")) or not os.path.exists(path):
        continue
    own = entry(path)
    if own is None:
        problems.append(f"{path}: its folder is not in the layer table")
        continue
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = include.match(line)
            if not match:
                continue
            target = match.group(1)
            if not os.path.exists(target):
                target = os.path.normpath(os.path.join(os.path.dirname(path), target))
            other = entry(target)
            if other is None or other == own:
                continue
            if other == "testsupport" and is_test(path):
                continue
            if layers[other] < layers[own]:
                continue
            where = "a sibling" if layers[other] == layers[own] else "a higher layer"
            problems.append(f"{path}:{number}: includes {match.group(1)} from {where} ({other}, layer {layers[other]}; "
                            f"{own} is layer {layers[own]})")

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
