#!/usr/bin/env bash
# The Debian package of a build passes lintian with no error and no warning; what it
# overrides, it overrides in the package with the reason beside it. Skipped (exit 77) where
# lintian is not installed: it is large, so scripts/setup leaves it out.
set -euo pipefail
cpack="${1:?usage: PackageLintTest.sh CPACK BUILD_DIR}"
build="${2:?}"
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (apt-get install lintian): the package is not checked"
  exit 77
fi
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$folder/out" >"$folder/cpack.log" 2>&1 ||
  { cat "$folder/cpack.log"; echo "cpack failed"; exit 1; }
deb=("$folder"/out/*.deb)
# As root lintian says so on stderr; only its tags matter.
lintian --fail-on error,warning "${deb[0]}" 2>/dev/null || { echo "lintian found errors or warnings"; exit 1; }
echo "lintian finds no error and no warning"
