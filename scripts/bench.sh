#!/usr/bin/env bash
# Builds and runs every benchmark; each prints its headline figures as "metric NAME VALUE".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DKESTA_BENCH=ON
export QT_QPA_PLATFORM=offscreen
for b in $(find build/bench -type f -name 'bench_*' -perm -u+x | sort); do
  echo "=== $(basename "$b")"
  "$b"
done
