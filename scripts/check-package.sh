#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it as Debian would: lintian
# (pedantic; no error or warning may remain), the desktop entries, the AppStream metainfo, the
# dependency on Debian's SQLite, and no folder of this machine left in the program.
# The maintainer is the build's maker (TAMRIL_MAKER_NAME, TAMRIL_MAKER_EMAIL), else
# $DEBFULLNAME <$DEBEMAIL>, as for Debian's own tools, else the author of the commit packaged.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TAMRIL_BUILD_DIR:-build}
out="$build/package"
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log"
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
configure() {
  cmake -S . -B "$build" -DTAMRIL_MAKER_NAME="$1" -DTAMRIL_MAKER_EMAIL="$2" > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
}
build_program() {
  cmake --build "$build" -j "$(nproc)" --target tamril > "$build/package.build.log" 2>&1 \
    || { cat "$build/package.build.log"; exit 1; }
}

# The build's own maker values if it has them; else, for this package alone, the build is
# configured with a maintainer and put back as it was afterwards. Only the two files that show
# the values are compiled again, so the check costs little more than packing and lintian.
name=$(cached TAMRIL_MAKER_NAME)
email=$(cached TAMRIL_MAKER_EMAIL)
if [[ -z $name || -z $email ]]; then
  old_name=$name
  old_email=$email
  name=${DEBFULLNAME:-$(git log -1 --format=%an 2>/dev/null || true)}
  email=${DEBEMAIL:-$(git log -1 --format=%ae 2>/dev/null || true)}
  if [[ -z $name || -z $email ]]; then
    echo "check-package: no maintainer: set DEBFULLNAME and DEBEMAIL" >&2
    exit 1
  fi
  put_back() {
    configure "$old_name" "$old_email"
    build_program
  }
  trap put_back EXIT
  configure "$name" "$email"
fi
build_program
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$(cd "$build" && pwd)/package" > "$build/cpack.log" 2>&1 \
  || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$out"/tamril_*.deb)
ls "$out"/tamril-dbgsym_*.ddeb > /dev/null

failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "check-package: $what: passed"
  else
    echo "check-package: $what: FAILED"
    failed=1
  fi
}
check "lintian --pedantic" lintian --pedantic --fail-on error,warning "$deb"
check "desktop entries" desktop-file-validate data/tamril.desktop data/tamril-agent.desktop
check "AppStream metainfo" appstreamcli validate --no-net packaging/*.metainfo.xml
check "depends on Debian's SQLite" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libsqlite3-0'"
no_build_folders() {
  local program
  program=$(mktemp)
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/tamril > "$program"
  ! grep -a -q -F -e "$PWD" -e "$(cd "$build" && pwd)" "$program"
  local status=$?
  rm -f "$program"
  return $status
}
check "no build folder in the program" no_build_folders
if [[ $failed -ne 0 ]]; then
  exit 1
fi
echo "check-package: $(basename "$deb"): every check passed"
