#!/usr/bin/env bash
# Runs every test: the normal build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target for a bounded time, and the
# Debian package (built, checked, and as root installed and purged).
# FUZZ_SECONDS (default 30) bounds each fuzz target.
set -uo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
export QT_QPA_PLATFORM=offscreen

scripts/deps.sh || exit 1

passed=0
failed=0
status=0

run_ctest() {
  local dir="$1" label="$2"
  echo "=== tests ($label) ==="
  local log
  log="$(mktemp)"
  ctest --test-dir "$dir" --output-on-failure -j2 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local total fails
  total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$log" | tail -1)
  fails=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
  total=${total:-0}
  fails=${fails:-0}
  if [ "$rc" -ne 0 ] && [ "$fails" -eq 0 ]; then fails=1; fi
  passed=$((passed + total - fails))
  failed=$((failed + fails))
  [ "$rc" -eq 0 ] || status=1
  rm -f "$log"
}

echo "=== build ==="
scripts/build.sh build -DKESTA_BENCH=ON || exit 1
run_ctest build "normal build"

echo "=== build (address and undefined behaviour sanitizers) ==="
if scripts/build.sh build-asan -DKESTA_SANITIZE=ON -DKESTA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug; then
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest build-asan "sanitizers"
else
  echo "sanitizer build failed"
  failed=$((failed + 1))
  status=1
fi

echo "=== fuzz ==="
if CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKESTA_FUZZ=ON -DKESTA_TESTS=OFF -DKESTA_BENCH=OFF \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build-fuzz --target fuzzers -j"$(nproc)"; then
  for f in $(find build-fuzz/fuzz -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x | sort); do
    name=$(basename "$f")
    corpus="fuzz/corpus/$name"
    work="$(mktemp -d)"
    [ -d "$corpus" ] && cp -r "$corpus/." "$work/"
    echo "--- $name (${FUZZ_SECONDS}s)"
    if "$f" -max_total_time="$FUZZ_SECONDS" -timeout=5 -rss_limit_mb=2048 -print_final_stats=0 "$work" \
         > "build-fuzz/$name.log" 2>&1; then
      passed=$((passed + 1))
      tail -1 "build-fuzz/$name.log"
    else
      failed=$((failed + 1))
      status=1
      tail -40 "build-fuzz/$name.log"
    fi
    rm -rf "$work"
  done
else
  echo "fuzz build failed"
  failed=$((failed + 1))
  status=1
fi

echo "=== Debian package (build, lintian, install and purge as root) ==="
package_start=$SECONDS
if scripts/check-package.sh; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  status=1
fi
echo "package step: $((SECONDS - package_start)) s"

echo
echo "${passed} passed, ${failed} failed"
exit $status
