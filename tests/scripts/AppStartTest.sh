#!/usr/bin/env bash
# The app, started offscreen signed out and signed in, shows its launch picture and then
# its first screen, and ends cleanly when asked to quit at once: the signed-in start is
# then making its HTTP engine (the catalogue download's probe), which must be finished
# before the exit handlers run. A race shows in some starts only, hence the repeats.
set -euo pipefail
app="${1:?usage: AppStartTest.sh VELMORA_BINARY}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export VELMORA_HOME="$home" QT_QPA_PLATFORM=offscreen VELMORA_FIRST_FRAME_REPORT=quit
# Nothing answers there: the download ends at its probe, without leaving the machine.
export VELMORA_PROBE_URL=http://127.0.0.1:9/
settings="$home/Library/Application Support"
mkdir -p "$settings"

for signedIn in false true; do
  echo "{\"isAuthrozied\": {\"bool\": $signedIn}}" >"$settings/UserDefaults.json"
  for start in $(seq 25); do
    status=0
    output="$("$app" 2>"$home/stderr")" || status=$?
    if ((status != 0)); then
      echo "signed in: $signedIn, start $start ended with status $status"
      tail -n 20 "$home/stderr"
      exit 1
    fi
    grep -q '^first-frame rss_kb=' <<<"$output" && grep -q '^first-screen rss_kb=' <<<"$output" ||
      { echo "signed in: $signedIn, start $start reported: $output"; exit 1; }
  done
done
echo "50 starts showed their first screen and ended cleanly"
