#!/usr/bin/env bash
# The app on an X display, as a person starts it (a private Xvfb, the xcb platform), maps no
# OpenGL implementation by its first frame nor by its first screen, signed out (sign-in) and
# signed in (the tab bar): no vendor GLX library (libGLX_mesa), no DRI driver, no LLVM, no Qt
# OpenGL. The charts load Qt OpenGL on first use; the web calculator's engine and the OpenGL
# stack it needs are its page process's, so that the app maps none of them once the web
# calculator was opened and left either (DISPLAY_TESTS, the web calculator's display tests,
# check that). The OpenGL dispatch libraries (libGLX.so.0, libOpenGL, libEGL, libGLdispatch)
# are linked by Qt Gui itself and stay. Skipped (77) where Xvfb is not installed.
set -euo pipefail
app="${1:?usage: AppMapsTest.sh VELMORA_BINARY DISPLAY_TESTS}"
displayTests="${2:?usage: AppMapsTest.sh VELMORA_BINARY DISPLAY_TESTS}"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }

home="$(mktemp -d)"
xvfb=""
started=""
finish() {
  [[ -z "$started" ]] || kill "$started" 2>/dev/null || true
  [[ -z "$xvfb" ]] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$home"
}
trap finish EXIT

# Xvfb picks a free display number itself and writes it once it accepts clients.
mkfifo "$home/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$home/display" 2>"$home/xvfb.log" &
xvfb=$!
read -r number <"$home/display" || { echo "Xvfb did not start"; cat "$home/xvfb.log"; exit 1; }

# The test's own environment: ctest's offscreen platform does not apply here.
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb VELMORA_HOME="$home/app" VELMORA_FIRST_FRAME_REPORT=1
unset XAUTHORITY WAYLAND_DISPLAY
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CACHE_HOME="$home/cache"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Nothing answers there: the signed-in download ends at its probe, without leaving the machine.
export VELMORA_PROBE_URL=http://127.0.0.1:9/
settings="$VELMORA_HOME/Library/Application Support"
mkdir -p "$settings"
forbidden='libGLX_|_dri\.so|libLLVM|libQt6OpenGL'

for signedIn in false true; do
  echo "{\"isAuthrozied\": {\"bool\": $signedIn}}" >"$settings/UserDefaults.json"
  rm -f "$home/lines"
  mkfifo "$home/lines"
  "$app" >"$home/lines" 2>"$home/stderr" &
  started=$!
  exec 4<"$home/lines"
  # The maps are read as each line arrives; the app waits for nothing and goes on.
  for line in first-frame first-screen; do
    read -r reported <&4 || { echo "signed in: $signedIn, no $line"; tail -n 20 "$home/stderr"; exit 1; }
    [[ "$reported" == "$line "* ]] || { echo "signed in: $signedIn, unexpected: $reported"; exit 1; }
    cp "/proc/$started/maps" "$home/maps-$line"
  done
  exec 4<&-
  kill "$started"
  wait "$started" || true
  started=""
  for line in first-frame first-screen; do
    mapped="$(grep -oE "[^ /]*($forbidden)[^ ]*" "$home/maps-$line" | sort -u || true)"
    if [[ -n "$mapped" ]]; then
      echo "signed in: $signedIn, mapped at its $line:"
      echo "$mapped"
      exit 1
    fi
  done
done
echo "neither start mapped an OpenGL implementation by its first screen"

# Opened and left, the web calculator leaves none of it behind in the app (the display tests
# start their own Xvfb and stand-in).
"$displayTests" --gtest_filter=WebCalculatorOnAnXDisplay.AfterTheWebCalculatorTheAppMapsNoOpenGL
