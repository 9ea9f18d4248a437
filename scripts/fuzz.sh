#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for SECONDS each (default 600),
# for long runs outside CI. Each target keeps its corpus between runs outside
# the repository, in ${KESTA_FUZZ_CORPUS:-$HOME/.cache/kestacan-fuzz}/<target>,
# seeded from fuzz/corpus/<target>; crashes go to .../crashes/. Builds the
# targets with clang into build-fuzz first. Prints each target's inputs per
# second of wall-clock time and of CPU time, and the load average (the
# wall-clock figure depends on what else runs).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
shift || true
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2 ;;
esac
corpus_root="${KESTA_FUZZ_CORPUS:-$HOME/.cache/kestacan-fuzz}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKESTA_FUZZ=ON -DKESTA_TESTS=OFF -DKESTA_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" --target fuzzers -j"$(nproc)" || exit 1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sort)
fi

mkdir -p "$corpus_root/crashes"
echo "corpus: $corpus_root; ${seconds}s per target; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
for name in "${targets[@]}"; do
  bin=$(find "$build/fuzz" -maxdepth 2 -type f -name "$name" -perm -u+x -print -quit)
  if [ -z "$bin" ]; then
    echo "$name: no such fuzz target" >&2
    status=1
    continue
  fi
  corpus="$corpus_root/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -rn "fuzz/corpus/$name/." "$corpus/"
  log="$build/$name.fuzz.log"
  # The CPU time too: on a shared machine the wall-clock rate says as much
  # about the others' load as about the target.
  TIMEFORMAT='%U %S'
  { time "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$corpus_root/crashes/$name-" "$corpus" >"$log" 2>&1 ; } 2>"$log.time"
  rc=$?
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cpu=$(awk '{ print $1 + $2 }' "$log.time")
  per_cpu=$(awk -v r="${runs:-0}" -v c="${cpu:-0}" 'BEGIN { if (c > 0) printf "%d", r / c; else print "?" }')
  files=$(find "$corpus" -type f | wc -l)
  if [ $rc -eq 0 ]; then
    printf '%-24s %8s inputs/s  %8s per CPU second  %10s runs  %6s corpus files  (load %s)\n' "$name" "${rate:-?}" \
      "$per_cpu" "${runs:-?}" "$files" "$(cut -d' ' -f1 /proc/loadavg)"
  else
    status=1
    printf '%-24s FAILED (exit %s), see %s\n' "$name" "$rc" "$log"
    tail -30 "$log"
  fi
done
exit $status
