#!/usr/bin/env bash
# Builds the fuzz harnesses with clang (folder build-fuzz) and runs each for
# the given number of seconds (default 8), starting from its seeds in
# tests/fuzz/corpus/NAME and what earlier runs kept in build-fuzz/corpus/NAME.
# Fails, showing the harness's output and the input that did it, when a
# harness finds a crash, a leak, a timeout or an input that takes too much memory.
# The inputs are kept by full path: some harnesses change the working folder.
# Usage: tests/fuzz/run.sh [seconds] [harness...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-8}
shift || true
jobs=$(nproc)
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQAV2_FUZZ=ON \
  -DQAV2_TESTS=OFF -DQAV2_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target qav2_fuzz

harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(picture pack save config audio lists)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/logs" "$build/artifacts"
# The harnesses' files, removed when the run ends (a harness ended by a
# finding cannot remove its own).
shm=/dev/shm
[ -w "$shm" ] || shm=${TMPDIR:-/tmp}
QAV2_FUZZ_SCRATCH=$(mktemp -d "$shm/qav2-fuzz-run.XXXXXX")
export QAV2_FUZZ_SCRATCH
trap 'rm -rf "$QAV2_FUZZ_SCRATCH"' EXIT
for name in "${harnesses[@]}"; do
  mkdir -p "$build/corpus/$name"
  log="$build/logs/$name.log"
  # A picture within the decoder's limits takes a few tens of MB and well
  # under a second; these limits leave room for the sanitizers.
  if "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -malloc_limit_mb=128 -print_final_stats=1 -artifact_prefix="$PWD/$build/artifacts/$name-" \
       "$build/corpus/$name" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz $name: $(grep -a -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs, no findings"
  else
    tail -n 60 "$log"
    echo "fuzz $name: FOUND A FAULT (log $log, input in $build/artifacts/)" >&2
    exit 1
  fi
done
