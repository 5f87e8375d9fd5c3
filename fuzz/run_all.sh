#!/usr/bin/env bash
# Builds every libFuzzer harness (preset fuzz) and runs each for SECONDS with a 1 s limit per
# input and 1 GiB of memory, at most one harness per core at a time. Prints each harness's
# executions and fails on any crash, leak, timeout or out-of-memory. New corpus entries and
# crash inputs go to the build folder (BUILD/runs/<name>/), never to fuzz/corpus.
#
# usage: fuzz/run_all.sh SECONDS        (build folder: $TQ_FUZZ_BUILD or build/fuzz)
set -uo pipefail

if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ || $1 -lt 1 ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${TQ_FUZZ_BUILD:-$root/build/fuzz}")
jobs=$(nproc 2>/dev/null || echo 2)

cd "$root"
mkdir -p "$build"
cmake --preset fuzz -B "$build" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; echo "fuzz: configure failed" >&2; exit 1; }
cmake --build "$build" --target fuzzers -j "$jobs" || { echo "fuzz: build failed" >&2; exit 1; }

mapfile -t harnesses < "$build/fuzz/harnesses.txt"
if [[ ${#harnesses[@]} -eq 0 ]]; then
  echo "fuzz: no harness was built" >&2
  exit 1
fi

run_one() {
  local name=$1 work="$build/runs/$1"
  mkdir -p "$work/corpus"
  local dict=()
  [[ -f $root/fuzz/dict/$name.dict ]] && dict=(-dict="$root/fuzz/dict/$name.dict")
  # Run in the work folder, so that files the readers look for in the current folder (such
  # as "default.tgt") are not the caller's. The first corpus folder receives what the run
  # finds; the committed seeds are only read.
  (cd "$work" && "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=1 \
    -rss_limit_mb=1024 -print_final_stats=1 -detect_leaks=1 "${dict[@]}" \
    -artifact_prefix="$work/" "$work/corpus" "$root/fuzz/corpus/$name" >"$work/log" 2>&1)
  echo $? >"$work/status"
}

for name in "${harnesses[@]}"; do
  rm -f "$build/runs/$name/status"
  while (( $(jobs -rp | wc -l) >= jobs )); do wait -n; done
  run_one "$name" &
done
wait

passed=0
failed=0
for name in "${harnesses[@]}"; do
  work="$build/runs/$name"
  status=$(cat "$work/status" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  if [[ $status -eq 0 && -n $execs ]]; then
    passed=$((passed + 1))
    printf 'fuzz_%-16s %12s executions  ok\n' "$name" "$execs"
  else
    failed=$((failed + 1))
    printf 'fuzz_%-16s %12s executions  FAILED (exit %s), log: %s\n' "$name" "${execs:-?}" \
      "$status" "$work/log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|ALARM|.*out-of-memory|artifact_prefix|Test unit written)' \
      "$work/log" | head -20 | sed 's/^/    /'
  fi
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
