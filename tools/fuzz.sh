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

run_target() {
  local name=$1
  mkdir -p "$out/corpus/$name" "$out/crashes/$name"
  # Leaks are looked for at the end of a run; one report ends it like a crash.
  TMPDIR=$scratch ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} -artifact_prefix="$out/crashes/$name/" \
      "$out/corpus/$name" "$here/tests/fuzz/corpus/$name" > "$out/logs/$name.log" 2>&1
}
export -f run_target
export build out seconds here scratch FUZZ_RUNS

start=$(date +%s)
status=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target {} || echo "{}" >> "$0/failed"' "$out" || status=$?

echo "fuzzing: $(($(date +%s) - start)) s"
failed=0
for name in $targets; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$name.log" | grep -o '[0-9]*$' || true)
  crashes=$(find "$out/crashes/$name" -type f | wc -l)
  printf '%-16s executions: %12s  crashes: %d  corpus: %d\n' "$name" "${runs:-?}" "$crashes" \
    "$(find "$out/corpus/$name" -type f | wc -l)"
  if [ "$crashes" -gt 0 ] || grep -qx "$name" "$out/failed" 2>/dev/null; then failed=$((failed + 1)); fi
done
rm -f "$out/failed"
[ $failed -eq 0 ] && [ $status -eq 0 ]
