#!/usr/bin/env bash
# Every test executable isolates its process (temporary HOME and XDG
# folders, pinned zone) before it runs: its main is QUENMARK_TEST_MAIN or
# calls TestEnvironment::setUpProcess(). A test without it writes its files
# outside its own home, where parallel test processes share them.
# Usage: tools/check_test_mains.sh [SOURCE_ROOT]
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
bad=0
for f in tests/*/tst_*.cpp; do
  if ! grep -qE 'QUENMARK_TEST_MAIN\(|TestEnvironment::setUpProcess\(\)' "$f"; then
    echo "$f: no QUENMARK_TEST_MAIN (the test would run outside its temporary home)"
    bad=$((bad + 1))
  fi
done
[ "$bad" -eq 0 ] || exit 1
echo "every test isolates its process"
