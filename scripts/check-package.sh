#!/usr/bin/env bash
# Builds the Debian package in a build of its own and checks it as Debian would: lintian
# (pedantic; no error or warning may remain), the desktop entries, the AppStream metainfo, the
# dependency on Debian's SQLite, and no folder of this machine left in the program.
# The maintainer is $DEBFULLNAME <$DEBEMAIL>, as for Debian's own tools, else the author of the
# commit being packaged.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TAMRIL_BUILD_DIR:-build}
tree="$build/package-build"
out="$build/package"
name=${DEBFULLNAME:-$(git log -1 --format=%an 2>/dev/null || true)}
email=${DEBEMAIL:-$(git log -1 --format=%ae 2>/dev/null || true)}
if [[ -z $name || -z $email ]]; then
  echo "check-package: no maintainer: set DEBFULLNAME and DEBEMAIL" >&2
  exit 1
fi

cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAMRIL_MAKER_NAME="$name" -DTAMRIL_MAKER_EMAIL="$email" > "$tree.configure.log" 2>&1 \
  || { cat "$tree.configure.log"; exit 1; }
cmake --build "$tree" -j "$(nproc)" --target tamril > "$tree.build.log" 2>&1 || { cat "$tree.build.log"; exit 1; }
rm -rf "$out"
(cd "$tree" && cpack -G DEB -B "$(cd .. && pwd)/package" > cpack.log 2>&1) || { cat "$tree/cpack.log"; exit 1; }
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
  ! grep -a -q -F -e "$PWD" -e "$(cd "$tree" && pwd)" "$program"
  local status=$?
  rm -f "$program"
  return $status
}
check "no build folder in the program" no_build_folders
if [[ $failed -ne 0 ]]; then
  exit 1
fi
echo "check-package: $(basename "$deb"): every check passed"
