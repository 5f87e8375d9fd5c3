#!/usr/bin/env python3
"""usage: tools/check-named-paths.py LIST FOLDER TEXT...

Checks that every path the TEXTs name inside an archive is in it. LIST holds the archive's
files, one a line ("-": standard input), FOLDER the folder of the archive the texts are read
from ("" for its top). A word with a folder part (docs/file-formats.md, examples\\storm.scene,
docs\\) whose first folder FOLDER holds must name a file or folder of the archive; other
words (render\\, which a run makes, or hostsim/ of the source tree) are not the archive's.
Prints each path that is missing with its text and line, and exits 1 if there is one.
"""
import re
import sys

WORD = re.compile(r"[\w.-]+(?:[\\/][\w.-]+)*[\\/]?")


def held_paths(lines, folder):
    prefix = folder.strip("/") + "/" if folder.strip("/") else ""
    files = [line.strip() for line in lines]
    files = [f[len(prefix):] for f in files if f and f.startswith(prefix)]
    held = set(files)
    for f in files:
        parts = f.split("/")
        held.update("/".join(parts[:i]) for i in range(1, len(parts)))
    return held


def missing_paths(text_name, text, held):
    folders = {p.split("/")[0] for p in held if "/" in p}
    for number, line in enumerate(text.splitlines(), 1):
        for match in WORD.finditer(line):
            path = match.group(0).replace("\\", "/").rstrip(".").rstrip("/")
            if "/" not in match.group(0).replace("\\", "/") or not path:
                continue
            if path.split("/")[0] in folders and path not in held:
                yield f"{text_name}:{number}: names {match.group(0)}, which the archive lacks"


def main(args):
    if len(args) < 3:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    list_name, folder, *texts = args
    with (sys.stdin if list_name == "-" else open(list_name, encoding="utf-8")) as listing:
        held = held_paths(listing.read().splitlines(), folder)
    problems = []
    for name in texts:
        with open(name, encoding="utf-8-sig") as text:
            problems.extend(missing_paths(name, text.read(), held))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
