#!/usr/bin/env bash
# Builds the Debian package kestacan_<version>_<arch>.deb with CPack from a
# Release build of its own (build-package/, or the folder given as $1) and
# prints the package's path as its last line.
# The compiler and linker flags are Debian's hardening flags (dpkg-buildflags)
# without debug info: the programs are stripped for the package anyway.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-package}"

scripts/deps.sh >&2

flags() {
  local f out=()
  for f in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); do
    case "$f" in -g | -O2 | -ffile-prefix-map=*) ;; *) out+=("$f") ;; esac
  done
  echo "${out[*]}"
}

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKESTA_TESTS=OFF -DKESTA_BENCH=OFF -DKESTA_SANITIZE=OFF -DKESTA_FUZZ=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
echo "package.sh: Release build in $dir" >&2
if ! cmake --build "$dir" -j"$(nproc)" >"$dir/build.log" 2>&1; then
  tail -50 "$dir/build.log" >&2
  echo "package.sh: the build failed" >&2
  exit 1
fi

rm -f "$dir"/kestacan_*.deb
if ! (cd "$dir" && cpack -G DEB) >"$dir/cpack.log" 2>&1; then
  cat "$dir/cpack.log" >&2
  echo "package.sh: cpack failed" >&2
  exit 1
fi
deb=$(ls "$dir"/kestacan_*.deb)
echo "$deb"
