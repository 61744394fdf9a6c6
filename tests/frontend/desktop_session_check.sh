#!/usr/bin/env bash
# Starts the real program on a virtual X display with a window manager, as a
# user would: the greeting box of the first start can be closed but neither
# resized nor maximised, the main window appears, its display area shows the
# machine's screen (compared with the headless runner's screenshot of the same
# state), the window manager's close ends it with exit status 0 and a settings
# file.
#   desktop_session_check.sh PROGRAM RUNNER
set -uo pipefail
program="$(realpath "$1")"
runner="$(realpath "$2")"

for tool in Xvfb openbox xdotool xwininfo xprop wmctrl import compare convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/ensure-packages installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -s "$work/program.log" ] && { echo "--- program output"; cat "$work/program.log"; }
  exit 1
}

# A display of our own: Xvfb picks a free number and writes it down.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
number=""
for _ in $(seq 1 100); do
  number="$(tr -dc 0-9 <"$work/display")"
  [ -n "$number" ] && break
  sleep 0.1
done
[ -n "$number" ] || fail "Xvfb did not start"
export DISPLAY=":$number"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# The screen the firmware settles on: where it waits for a key, when it has
# one; otherwise (no firmware yet) whatever a few emulated seconds leave.
mkdir "$work/runner" "$work/start"
( cd "$work/runner" &&
  { "$runner" --idle --screenshot reference.bmp >/dev/null 2>&1 ||
    "$runner" --cycles 3000000 --screenshot reference.bmp >/dev/null 2>&1; } ) ||
  fail "the runner could not take the reference screenshot"
convert "$work/runner/reference.bmp" "$work/reference.png" || fail "cannot read the reference screenshot"
white=$(convert "$work/reference.png" -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)

# The program, started in a fresh folder: its first start.
( cd "$work/start" && exec "$program" ) >"$work/program.log" 2>&1 &
app=$!
pids+=($app)

# Its main window, the one titled with the program's name and machine. A
# greeting box at the first start is answered with Return, once the window
# manager has told what it lets the user do with it.
main=""
greeting=""
for _ in $(seq 1 100); do
  kill -0 "$app" 2>/dev/null || fail "the program ended before its window appeared"
  for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    name="$(xdotool getwindowname "$id" 2>/dev/null)"
    case "$name" in
      *ZANTHOREL*Proteus\ III*) main="$id" ;;
      ?*)
        if [ -z "$greeting" ]; then
          for _ in $(seq 1 20); do
            greeting="$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)"
            case "$greeting" in *ACTION_CLOSE*) break ;; esac
            sleep 0.1
          done
        fi
        xdotool key --window "$id" Return 2>/dev/null ;;
    esac
  done
  [ -n "$main" ] && break
  sleep 0.2
done
[ -n "$main" ] || fail "no main window appeared"
case "$greeting" in
  "") fail "no greeting box at the first start" ;;
  *ACTION_CLOSE*) ;;
  *) fail "the greeting box cannot be closed from its title bar: $greeting" ;;
esac
case "$greeting" in
  *ACTION_MAXIMIZE*|*ACTION_RESIZE*) fail "the greeting box may be resized or maximised: $greeting" ;;
esac
echo "greeting box: closed by the title bar only, neither resized nor maximised"
echo "window: $(xdotool getwindowname "$main")"

# Let the firmware reach the same point, then grab the window's inside.
sleep 4
geometry="$(xwininfo -id "$main")"
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
w=$(awk '/Width:/ {print $2}' <<<"$geometry")
h=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$w" -eq 560 ] || fail "the window is $w pixels wide inside, not 560"
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/window.png" || fail "cannot grab the screen"

# The display area lies between the menu bar and the status bar: find the
# offset where it matches the reference best. The blinking cursor may differ:
# one character cell, at most 9 x 28 pixels on this 560 x 432 picture.
match="$(compare -metric AE -subimage-search "$work/window.png" "$work/reference.png" null: 2>&1)"
differing=$(awk '{print int($1)}' <<<"$match")
echo "display area against the runner's screenshot: $differing pixels differ, found at ${match#*@ } (white pixels in the reference: $white)"
[ "$differing" -le 252 ] || fail "the display area does not show the machine's screen"
if [ "$white" -gt 0 ]; then
  shown=$(convert "$work/window.png" -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
  [ "$shown" -gt 0 ] || fail "the firmware's text is not on the screen"
fi

# The window manager's close, as the title bar's close button sends it.
wmctrl -i -c "$main" || fail "the window manager could not be asked to close the window"
status=""
for _ in $(seq 1 100); do
  if ! kill -0 "$app" 2>/dev/null; then
    wait "$app"
    status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "the program did not end after the close request"
[ "$status" -eq 0 ] || fail "the program ended with status $status"

settings="$work/start/zanthorel.ini"
[ -f "$settings" ] || fail "no settings file was written"
size=$(stat -c %s "$settings")
version=$(od -An -tu1 -N1 "$settings" | tr -d ' ')
[ "$size" -ge 17 ] && [ "$version" = 2 ] || fail "the settings file is not one this program reads ($size bytes, version $version)"
echo "closed with status 0; settings file of $size bytes written"
