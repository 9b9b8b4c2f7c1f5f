#!/usr/bin/env bash
# Runs the libFuzzer targets of the file readers (bench/fuzz) for a bounded
# time each and prints one summary line per target.
#   tools/fuzz.sh <target|all> [seconds]     e.g. tools/fuzz.sh mail 120
# The targets are built with clang, ASan and UBSan in their own folder
# (build-fuzz/, or QUENMARK_FUZZ_BUILD_DIR). Seeds: the shared samples'
# <format>/ folder, bench/fuzz/corpus/<format>/ and the kept regressions,
# tests/exchange/fuzz-regressions/<format>/ (file readers) or
# tests/sync/fuzz-regressions/<format>/ (syncline, syncdocument, cloudpull). A crash
# leaves its input in build-fuzz/crashes/<format>/; minimise it
# (fuzz_<format> -minimize_crash=1 <file>) and keep the result in the
# regressions folder of its format so the ordinary tests replay it. A
# format with a libFuzzer dictionary, bench/fuzz/<format>.dict (the
# tokens of its syntax), runs with it.
# The ordinary build makes each target a replay program instead, which CTest
# runs over its seeds and kept regressions (bench/fuzz/CMakeLists.txt);
# fuzzing itself is never part of CTest or CI.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUENMARK_FUZZ_BUILD_DIR:-$here/build-fuzz}"
which="${1:-}"
seconds="${2:-60}"
if [ -z "$which" ] || ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 <target|all> [seconds]" >&2
  exit 2
fi

samples=""
for p in "${QUENMARK_SAMPLES:-}" "$here/../shared/samples" "$here/../../shared/samples"; do
  if [ -n "$p" ] && [ -d "$p" ]; then samples="$(cd "$p" && pwd)"; break; fi
done

if [ "$which" = all ]; then
  # Every target registered in bench/fuzz/CMakeLists.txt.
  formats=()
  while read -r n; do formats+=("${n#fuzz_}"); done \
    < <(sed -n 's/^quenmark_fuzz_target(\(fuzz_[a-z0-9_]*\) .*/\1/p' "$here/bench/fuzz/CMakeLists.txt")
else
  formats=("${which#fuzz_}")
fi

targets=()
for f in "${formats[@]}"; do targets+=("fuzz_$f"); done

mkdir -p "$build"
# Runs started side by side (one per target) configure and build in turn.
exec 9>"$build/.build-lock"
flock 9
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUENMARK_FUZZ=ON >"$build/configure.log" 2>&1 \
  || { echo "configure failed, see $build/configure.log" >&2; exit 1; }
if ! nice -n 5 cmake --build "$build" --parallel "$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))" --target "${targets[@]}" >"$build/build.log" 2>&1; then
  echo "build failed, see $build/build.log" >&2
  tail -20 "$build/build.log" >&2
  exit 1
fi
flock -u 9

status=0
for f in "${formats[@]}"; do
  corpus="$build/corpus/$f"; crashes="$build/crashes/$f"; log="$build/logs/$f.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  seeds=()
  [ -n "$samples" ] && [ -d "$samples/$f" ] && seeds+=("$samples/$f")
  # The map reader takes both map formats of the samples.
  if [ "$f" = mindmap ] && [ -n "$samples" ]; then
    for d in mm mmap; do [ -d "$samples/$d" ] && seeds+=("$samples/$d"); done
  fi
  [ -d "$here/bench/fuzz/corpus/$f" ] && seeds+=("$here/bench/fuzz/corpus/$f")
  # Kept regressions: the readers' under tests/exchange, the sync server's under tests/sync.
  for t in exchange sync; do
    [ -d "$here/tests/$t/fuzz-regressions/$f" ] && seeds+=("$here/tests/$t/fuzz-regressions/$f")
  done
  dict=()
  [ -f "$here/bench/fuzz/$f.dict" ] && dict=("-dict=$here/bench/fuzz/$f.dict")
  before=$(find "$crashes" -type f | wc -l)
  LSAN_OPTIONS="suppressions=$here/bench/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$build/bench/fuzz/fuzz_$f" "$corpus" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" -max_len=262144 \
    -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$crashes/" >"$log" 2>&1
  rc=$?
  after=$(find "$crashes" -type f | wc -l)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  line="fuzz_$f: ${seconds}s, runs ${runs:-?}, ${speed:-?} exec/s, coverage ${cov:-?} edges (${ft:-?} features), crashes $((after - before))"
  if [ "$rc" -ne 0 ] || [ "$after" -gt "$before" ]; then
    line="$line, FAILED (exit $rc; log $log; inputs in $crashes)"
    status=1
  fi
  echo "$line"
done
exit $status
