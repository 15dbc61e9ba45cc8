#!/usr/bin/env python3
"""Writes the password-strength estimator's data as framework resources.

Reads the frequency lists and keyboard-adjacency graphs of Debian's python3-zxcvbn package (its
data modules are run on their own, so the package's code is not imported) and writes five word
lists (one word per line, in rank order), the graphs as one JSON object, and the data's licence.
"""
import argparse
import json
import pathlib
import runpy
import sys

LISTS = {
    "zxcvbn_english.lst": "english_wikipedia",
    "zxcvbn_female_names.lst": "female_names",
    "zxcvbn_male_names.lst": "male_names",
    "zxcvbn_passwords.lst": "passwords",
    "zxcvbn_surnames.lst": "surnames",
}


def fail(message):
    sys.exit(f"make_zxcvbn_resources.py: {message}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--package", required=True, help="the folder holding zxcvbn/frequency_lists.py")
    parser.add_argument("--licence", required=True, help="the package's copyright file")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    package = pathlib.Path(args.package) / "zxcvbn"
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    lists = runpy.run_path(str(package / "frequency_lists.py")).get("FREQUENCY_LISTS")
    graphs = runpy.run_path(str(package / "adjacency_graphs.py")).get("ADJACENCY_GRAPHS")
    if not isinstance(lists, dict) or not isinstance(graphs, dict):
        fail(f"{package} holds no frequency lists or adjacency graphs")

    for file_name, list_name in LISTS.items():
        words = lists.get(list_name)
        if not isinstance(words, list) or not words:
            fail(f"{package / 'frequency_lists.py'} has no list {list_name!r}")
        if any(not isinstance(w, str) or not w or "\n" in w or "\r" in w for w in words):
            fail(f"list {list_name!r} holds a word that is not one line of text")
        (out / file_name).write_text("\n".join(words), encoding="utf-8")

    (out / "zxcvbn_adjacency_graphs.json").write_text(json.dumps(graphs, ensure_ascii=False, sort_keys=True),
                                                      encoding="utf-8")
    (out / "zxcvbn_LICENSE.txt").write_text(pathlib.Path(args.licence).read_text(encoding="utf-8"), encoding="utf-8")


if __name__ == "__main__":
    main()
