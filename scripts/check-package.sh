#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) unless one is given as $1, and
# checks it:
#  - it holds the programs, the udev rule, the desktop entry and icons, the
#    manual pages, the copyright file and the changelog;
#  - lintian finds no errors (its other findings are printed);
#  - the three programs in it print the project version for --version;
#  - as root, and only where kestacan is not already installed: apt-get
#    installs it with its dependencies, the installed programs run, and
#    dpkg --purge removes it leaving none of its files behind. Without root
#    this part says that it was skipped.
# Exits 0 when every check passed.
set -uo pipefail
cd "$(dirname "$0")/.."

fail=0
problem() {
  echo "check-package: FAIL: $*"
  fail=1
}

if [ $# -ge 1 ]; then
  deb="$1"
else
  deb=$(scripts/package.sh | tail -1) || { echo "check-package: FAIL: the package was not built"; exit 1; }
fi
[ -f "$deb" ] || { echo "check-package: FAIL: no package $deb"; exit 1; }
deb=$(realpath "$deb")

version=$(sed -n 's/^project(KestaCAN VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
[ "$(basename "$deb")" = "kestacan_${version}_${arch}.deb" ] || problem "file name is not kestacan_${version}_${arch}.deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || problem "package version is not $version"
echo "depends: $(dpkg-deb -f "$deb" Depends)"
# The overview page's chart: Qt Charts comes through the shared-library dependencies.
grep -q 'libqt6charts6' <<<"$(dpkg-deb -f "$deb" Depends)" || problem "the package does not depend on libqt6charts6"

# Every file the package must hold.
expected=(
  /usr/bin/kestacan
  /usr/bin/kestacan-cli
  /usr/bin/kestacan-sim
  /usr/lib/udev/rules.d/60-kestacan.rules
  /usr/share/applications/kestacan.desktop
  /usr/share/icons/hicolor/256x256/apps/kestacan.png
  /usr/share/icons/hicolor/scalable/apps/kestacan.svg
  /usr/share/man/man1/kestacan.1.gz
  /usr/share/man/man1/kestacan-cli.1.gz
  /usr/share/man/man1/kestacan-sim.1.gz
  /usr/share/doc/kestacan/copyright
  /usr/share/doc/kestacan/changelog.gz
)
contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||')
missing=0
for f in "${expected[@]}"; do
  grep -qx -- "$f" <<<"$contents" || { problem "the package lacks $f"; missing=$((missing + 1)); }
done
echo "contents: $(grep -c . <<<"$contents") entries; $((${#expected[@]} - missing)) of the ${#expected[@]} expected files"
# The listing is read whole first: under pipefail, grep -q leaving early would
# kill tar with SIGPIPE and fail the pipe although the script is there.
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
for script in postinst postrm; do
  grep -qx -- "./$script" <<<"$control_files" || problem "the package lacks its $script"
done

# lintian: errors fail the check; warnings and notes are listed.
lintian_out=$(lintian --fail-on error --display-info "$deb" 2>&1)
lintian_rc=$?
lintian_out=$(grep -v 'running with root privileges' <<<"$lintian_out")
if [ -n "$lintian_out" ]; then
  echo "lintian:"
  sed 's/^/  /' <<<"$lintian_out"
else
  echo "lintian: nothing to report"
fi
[ "$lintian_rc" -eq 0 ] || problem "lintian found errors"

# Each program prints "NAME VERSION" for --version.
check_versions() {
  local bindir="$1" where="$2" p out
  for p in kestacan kestacan-cli kestacan-sim; do
    out=$(QT_QPA_PLATFORM=offscreen "$bindir/$p" --version 2>&1)
    if [ "$out" = "$p $version" ]; then
      echo "$where: $out"
    else
      problem "$where: $p --version printed \"$out\", not \"$p $version\""
    fi
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/unpacked"
check_versions "$work/unpacked/usr/bin" "in the package"

# Install, run and purge: only as root, and never over an installed kestacan.
installed() {
  dpkg-query -W -f='${Status}' kestacan 2>/dev/null | grep -q ' installed$'
}
known() {
  dpkg-query -W -f='${Status}' kestacan 2>/dev/null | grep -qv 'not-installed'
}
if [ "$(id -u)" -ne 0 ]; then
  echo "install check: skipped (needs root)"
elif known; then
  echo "install check: skipped (kestacan is already on this system; it stays as it is)"
else
  # Whatever happens below, the system is left without kestacan.
  trap 'known && DEBIAN_FRONTEND=noninteractive dpkg --purge kestacan >/dev/null 2>&1; rm -rf "$work"' EXIT
  echo "install check: apt-get install $deb"
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1; then
    tail -20 "$work/apt.log"
    problem "apt-get install failed"
  elif ! installed; then
    problem "kestacan is not installed after apt-get install"
  else
    for f in "${expected[@]}"; do
      [ -e "$f" ] || problem "$f is missing after install"
    done
    check_versions /usr/bin "installed"
    if ! DEBIAN_FRONTEND=noninteractive dpkg --purge kestacan >"$work/purge.log" 2>&1; then
      cat "$work/purge.log"
      problem "dpkg --purge failed"
    fi
    known && problem "dpkg still lists kestacan after the purge"
    # Files must be gone; a folder may stay only when it is not empty or
    # another package owns it.
    left=0
    while IFS= read -r path; do
      [ -n "$path" ] || continue
      if [ -L "$path" ] || [ -f "$path" ]; then
        problem "$path is left behind"
        left=1
      elif [ -d "$path" ] && [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
        problem "empty folder $path is left behind"
        left=1
      fi
    done <<<"$contents"
    [ "$left" -eq 0 ] && echo "install check: installed, ran and purged; nothing left behind"
  fi
fi

if [ "$fail" -eq 0 ]; then
  echo "check-package: passed"
else
  echo "check-package: failed"
fi
exit "$fail"
