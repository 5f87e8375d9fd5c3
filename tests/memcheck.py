#!/usr/bin/env python3
"""Runs the whole test suite under valgrind memcheck and fails on any error or leak.

usage: python3 tests/memcheck.py [--build DIR] [--jobs N] [--shard-size N]

Configures and builds the memcheck preset (build/memcheck unless --build), then runs every
test ctest knows under valgrind with --error-exitcode=1 --leak-check=full
--errors-for-leak-kinds=definite,indirect. GoogleTest cases are run a shard of cases per
process (starting valgrind once per case would take most of the time), in the working
folder ctest gives them; processes they start are checked too. Every valgrind log of a
shard, its children's included, must end with no errors.

Not run under memcheck:
  - tests labelled "large": they feed the largest inputs the readers accept (valgrind makes
    them take minutes); they run in the ordinary test runs;
  - tests whose command is not a program of this build (node, cmake or shell scripts that
    drive thunderquill from outside); the same paths are covered by the GoogleTest cases.
"""

import argparse
import concurrent.futures
import glob
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VALGRIND_OPTIONS = [
    "--error-exitcode=1",
    "--leak-check=full",
    "--errors-for-leak-kinds=definite,indirect",
    "--show-leak-kinds=definite,indirect",
    "--num-callers=40",
    "--suppressions=" + os.path.join(ROOT, "tests", "valgrind.supp"),
    "--trace-children=yes",
    "--trace-children-skip=*/node,*/nodejs,*/chromium*,*/cmake",
    "--child-silent-after-fork=yes",
]
SHARD_TIMEOUT_SECONDS = 1200
ERROR_SUMMARY = re.compile(r"ERROR SUMMARY: (\d+) errors")


def run(cmd, **kw):
    print("+", " ".join(cmd), flush=True)
    return subprocess.run(cmd, check=True, **kw)


def list_tests(build):
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["tests"]


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def plan(tests, build, shard_size):
    """Shards of (program, working folder, [gtest filters]) and single commands; skipped."""
    bin_root = os.path.realpath(build) + os.sep
    groups, singles, skipped = {}, [], []
    for t in tests:
        cmd = t.get("command") or []
        props = properties(t)
        labels = props.get("LABELS", [])
        if "large" in labels:
            skipped.append((t["name"], "labelled large"))
            continue
        if props.get("DISABLED"):
            continue
        if not cmd or not os.path.realpath(cmd[0]).startswith(bin_root):
            skipped.append((t["name"], "not a program of this build"))
            continue
        cwd = props.get("WORKING_DIRECTORY", build)
        filters = [a[len("--gtest_filter="):] for a in cmd if a.startswith("--gtest_filter=")]
        # A '-' in a filter would start its negative patterns: such cases run alone.
        if len(filters) == 1 and "-" not in filters[0] and ":" not in filters[0]:
            groups.setdefault((cmd[0], cwd), []).append(filters[0])
        else:
            singles.append((t["name"], cmd, cwd))
    shards = []
    for (program, cwd), names in sorted(groups.items()):
        for i in range(0, len(names), shard_size):
            part = names[i:i + shard_size]
            shards.append((f"{os.path.basename(program)}[{i // shard_size}]",
                           [program, "--gtest_filter=" + ":".join(part)], cwd, len(part)))
    for name, cmd, cwd in singles:
        shards.append((name, cmd, cwd, 1))
    return shards, skipped


def run_shard(shard, logs):
    name, cmd, cwd, count = shard
    stem = os.path.join(logs, re.sub(r"[^A-Za-z0-9_.-]", "_", name))
    for old in glob.glob(stem + ".*.log"):
        os.remove(old)
    vg = ["valgrind", *VALGRIND_OPTIONS, f"--log-file={stem}.%p.log"]
    try:
        proc = subprocess.run(vg + cmd, cwd=cwd, capture_output=True, text=True,
                              timeout=SHARD_TIMEOUT_SECONDS)
        status, output = proc.returncode, proc.stdout + proc.stderr
    except subprocess.TimeoutExpired as e:
        status, output = "timeout", (e.stdout or b"").decode(errors="replace")
    problems = []
    for log in sorted(glob.glob(stem + ".*.log")):
        with open(log, errors="replace") as f:
            text = f.read()
        found = ERROR_SUMMARY.findall(text)
        if found and int(found[-1]) > 0:
            problems.append(log)
    return name, count, status, problems, output


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "memcheck"))
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--shard-size", type=int, default=25)
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    os.chdir(ROOT)
    run(["cmake", "--preset", "memcheck", "-B", build], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build, "-j", str(args.jobs)], stdout=subprocess.DEVNULL)

    shards, skipped = plan(list_tests(build), build, args.shard_size)
    logs = os.path.join(build, "memcheck-logs")
    os.makedirs(logs, exist_ok=True)
    passed = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        # The largest shards first, so that no long one starts last.
        for name, count, status, problems, output in pool.map(
                lambda s: run_shard(s, logs), sorted(shards, key=lambda s: -s[3])):
            if status == 0 and not problems:
                passed += count
                print(f"ok      {name} ({count} tests)", flush=True)
                continue
            failed += count
            print(f"FAILED  {name} ({count} tests): exit {status}", flush=True)
            for log in problems:
                print(f"    valgrind found errors, see {log}")
            print("\n".join("    " + line for line in output.splitlines()[-30:]))
    for name, why in skipped:
        print(f"not run under memcheck: {name} ({why})")
    print(f"memcheck: {passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
