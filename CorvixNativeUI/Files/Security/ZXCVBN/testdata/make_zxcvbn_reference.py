#!/usr/bin/env python3
"""Scores the sample passwords with Debian's python3-zxcvbn, fed the framework's own word lists
and graphs, and writes the reference table the estimator's tests compare against.

    make_zxcvbn_reference.py <framework Resources folder> > zxcvbn_reference.json
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from zxcvbn import matching, zxcvbn  # noqa: E402

NAMES = ["english", "female_names", "male_names", "passwords", "surnames"]


def main():
    resources = pathlib.Path(sys.argv[1])
    matching.RANKED_DICTIONARIES.clear()
    for name in NAMES:
        words = (resources / f"zxcvbn_{name}.lst").read_text(encoding="utf-8").split("\n")
        matching.RANKED_DICTIONARIES[name] = matching.build_ranked_dict(words)
    samples = json.loads((pathlib.Path(__file__).parent / "zxcvbn_samples.json").read_text(encoding="utf-8"))
    rows = []
    for password in samples:
        result = zxcvbn(password)
        rows.append({"password": password, "score": result["score"],
                     "guesses_log10": round(math.log10(float(result["guesses"])), 9)})
    json.dump(rows, sys.stdout, ensure_ascii=False, indent=0)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
