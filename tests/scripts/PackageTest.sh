#!/usr/bin/env bash
# The Debian package of a build, unpacked into a folder of its own with dpkg -x: it holds
# the programs, the modules and the web calculator's page program, the string tables, the desktop
# entry (which desktop-file-validate passes) with its icon, the manual pages, the changelog
# and the copyright file, not the stand-in; both programs answer --version with the
# project's version, velmora-cli (which links the transport module) finds the module (ahead
# of any in LD_LIBRARY_PATH) and the string tables in the unpacked tree, and the app, which
# needs none of the libraries its modules and its page program bring (Qt WebEngine, Qt Pdf,
# libcurl and its TLS libraries, qpdf, libxlsxwriter with minizip and libcrypto), loads every
# module and finds the page program in the unpacked tree.
set -euo pipefail
cpack="${1:?usage: PackageTest.sh CPACK BUILD_DIR VERSION}"
build="${2:?}"
version="${3:?}"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
fail() { echo "$*"; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$folder/out" >"$folder/cpack.log" 2>&1 ||
  { cat "$folder/cpack.log"; fail "cpack failed"; }
deb=("$folder"/out/*.deb)
[[ -f "${deb[0]}" ]] || fail "no .deb made"
[[ "$(dpkg-deb -f "${deb[0]}" Package)" == velmora ]] || fail "package name"
[[ "$(dpkg-deb -f "${deb[0]}" Version)" == "$version" ]] || fail "package version"
grep -q libqt6widgets6 <<<"$(dpkg-deb -f "${deb[0]}" Depends)" || fail "no Qt dependency found"

root="$folder/root"
dpkg -x "${deb[0]}" "$root"
modules=(libvelmora_transport.so libvelmora_pdffile.so libvelmora_pdfview.so
  libvelmora_charts.so libvelmora_workbook.so)
for file in usr/bin/velmora usr/bin/velmora-cli "${modules[@]/#/usr/lib/velmora/}" \
  usr/lib/velmora/velmora-web-calculator \
  usr/share/velmora/{en,de,es,fr}.lproj/Localizable.strings \
  usr/share/applications/velmora.desktop usr/share/icons/hicolor/scalable/apps/velmora.svg \
  usr/share/man/man1/velmora.1.gz usr/share/man/man1/velmora-cli.1.gz \
  usr/share/doc/velmora/changelog.gz usr/share/doc/velmora/copyright; do
  [[ -f "$root/$file" ]] || fail "missing /$file"
done
if grep -q standin <<<"$(dpkg-deb -c "${deb[0]}")"; then fail "the stand-in is in the package"; fi
[[ "$(ls "$root/usr/share/velmora")" == "$(printf '%s\n' de.lproj en.lproj es.lproj fr.lproj)" ]] ||
  fail "share/velmora holds more than the string tables: $(ls "$root/usr/share/velmora")"
grep -q '^Exec=velmora$' "$root/usr/share/applications/velmora.desktop" || fail "desktop entry"
validated="$(desktop-file-validate "$root/usr/share/applications/velmora.desktop" 2>&1)" ||
  fail "desktop-file-validate: $validated"
[[ -z "$validated" ]] || fail "desktop-file-validate: $validated"
grep -q "^\.TH VELMORA-CLI 1 .*$version" <<<"$(zcat "$root/usr/share/man/man1/velmora-cli.1.gz")" ||
  fail "manual page"

# Run as from an installed tree: nothing points at the source tree's resources.
run() { env -u VELMORA_RESOURCES_DIR HOME="$folder/home" VELMORA_HOME="$folder/home" "$@"; }
[[ "$(run "$root/usr/bin/velmora" --version)" == "velmora $version" ]] || fail "velmora --version"
expected="velmora-cli $version
resources $root/usr/share/velmora de en es fr"
[[ "$(run "$root/usr/bin/velmora-cli" --version)" == "$expected" ]] ||
  fail "velmora-cli --version: $(run "$root/usr/bin/velmora-cli" --version 2>&1)"
# Neither directly nor through another library.
moved='WebEngine|Qt6Pdf|lib(curl|ssl|crypto|qpdf|xlsxwriter|minizip)\.so'
needed="$(ldd "$root/usr/bin/velmora" | grep -E "$moved" || true)"
[[ -z "$needed" ]] || fail "velmora needs a module's libraries: $needed"
checked="$(QT_QPA_PLATFORM=offscreen run "$root/usr/bin/velmora" --check-modules 2>"$folder/modules.log")" ||
  true
expected="$(printf "loaded $root/usr/bin/../lib/velmora/%s\n" "${modules[@]}")
found $root/usr/bin/../lib/velmora/velmora-web-calculator"
[[ "$checked" == "$expected" ]] ||
  fail "velmora --check-modules: $checked $(cat "$folder/modules.log")"
# velmora-cli takes the transport module from the unpacked tree, not from the build. (ldd's
# whole output is read first: grep -q would end the pipe early, which pipefail counts as a
# failure.)
expected="libvelmora_transport.so => $root/usr/bin/../lib/velmora/"
libraries="$(run ldd "$root/usr/bin/velmora-cli")"
grep -qF "$expected" <<<"$libraries" ||
  fail "velmora-cli does not find the transport module in the unpacked tree: $libraries"
# ... before any folder of LD_LIBRARY_PATH, where a module of the same name may be planted.
mkdir "$folder/planted"
cp "$root/usr/lib/velmora/libvelmora_transport.so" "$folder/planted/"
libraries="$(LD_LIBRARY_PATH="$folder/planted" run ldd "$root/usr/bin/velmora-cli")"
grep -qF "$expected" <<<"$libraries" ||
  fail "velmora-cli takes the transport module from LD_LIBRARY_PATH: $libraries"
grep -q "^usage: velmora-cli" <<<"$(run "$root/usr/bin/velmora-cli" --help)" || fail "velmora-cli --help"
echo "the package installs and its programs run from the unpacked tree"
