#!/usr/bin/env bash
# Long fuzzing runs: every fuzz target under libFuzzer with ASan and UBSan, in parallel, for
# SECONDS each. Each target works on its own corpus under BUILD_DIR/fuzz/corpus/NAME, seeded
# from tests/fuzz/corpus/NAME (the repository's corpus is never written to); crashing inputs
# land in BUILD_DIR/fuzz/crashes/NAME/ and the run fails. The last lines give the executions
# each target reached.
#
# Usage: tools/fuzz.sh SECONDS [BUILD_DIR]    (BUILD_DIR defaults to build-fuzz; it is
#        configured with clang and BRAINSPROUTS_FUZZ and built when needed)
#   FUZZ_JOBS=N          targets fuzzed at once (default: the number of cores)
#   FUZZ_TARGETS="a b"   only these targets
#   FUZZ_RUNS=N          a target stops after N executions (its slot goes to the next one)
#   FUZZ_WORKERS="a=4 b=2"  processes for these targets (default 1 each): a slow target gets
#                        its executions sooner. They share the target's corpus, each with its own
#                        seed, and split FUZZ_RUNS between them; its executions are their sum.
set -euo pipefail

seconds=${1:?usage: tools/fuzz.sh SECONDS [BUILD_DIR]}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$here/build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DBRAINSPROUTS_FUZZ=ON > /dev/null
fi
targets=${FUZZ_TARGETS:-$(cd "$here/tests/fuzz/corpus" && ls)}
cmake --build "$build" -j"$jobs" $(printf -- '--target fuzz_%s ' $targets) > "$build/fuzz-build.log" 2>&1 || {
  tail -n 30 "$build/fuzz-build.log"; echo "error: the fuzz build failed" >&2; exit 2; }

out=$build/fuzz
mkdir -p "$out/logs"
rm -f "$out/failed"

# Readers that take a path get their input through files: keep those in memory.
scratch=$(mktemp -d /dev/shm/brainsprouts-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_target() {  # NAME WORKER WORKERS
  local name=$1 worker=$2 workers=$3 log
  log=$out/logs/$name.log
  [ "$worker" -gt 1 ] && log=$out/logs/$name.$worker.log
  mkdir -p "$out/corpus/$name" "$out/crashes/$name"
  # Leaks are looked for at the end of a run; one report ends it like a crash.
  TMPDIR=$scratch ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 -seed="$worker" ${FUZZ_RUNS:+-runs=$(((FUZZ_RUNS + workers - 1) / workers))} \
      -artifact_prefix="$out/crashes/$name/" "$out/corpus/$name" "$here/tests/fuzz/corpus/$name" > "$log" 2>&1
}
export -f run_target
export build out seconds here scratch FUZZ_RUNS

start=$(date +%s)
status=0
workers_of() {
  local pair
  for pair in ${FUZZ_WORKERS:-}; do [ "${pair%%=*}" = "$1" ] && { echo "${pair#*=}"; return; }; done
  echo 1
}
rm -f "$out"/logs/*.log
for name in $targets; do
  n=$(workers_of "$name")
  for w in $(seq 1 "$n"); do echo "$name $w $n"; done
done | xargs -P "$jobs" -L1 bash -c 'run_target "$1" "$2" "$3" || echo "$1" >> "$0/failed"' "$out" || status=$?

echo "fuzzing: $(($(date +%s) - start)) s"
failed=0
for name in $targets; do
  runs=$(cat "$out/logs/$name.log" "$out/logs/$name".*.log 2>/dev/null |
    grep -o 'stat::number_of_executed_units: *[0-9]*' | grep -o '[0-9]*$' | awk '{ s += $1 } END { if (NR) print s }' || true)
  crashes=$(find "$out/crashes/$name" -type f | wc -l)
  printf '%-16s executions: %12s  processes: %d  crashes: %d  corpus: %d\n' "$name" "${runs:-?}" \
    "$(workers_of "$name")" "$crashes" "$(find "$out/corpus/$name" -type f | wc -l)"
  if [ "$crashes" -gt 0 ] || grep -qx "$name" "$out/failed" 2>/dev/null; then failed=$((failed + 1)); fi
done
rm -f "$out/failed"
[ $failed -eq 0 ] && [ $status -eq 0 ]
