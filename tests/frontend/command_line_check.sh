#!/usr/bin/env bash
# The desktop program's command line, without a display.
set -u
program="$1"
fail() { echo "FAIL: $*"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
out=$("$program" --help) || fail "--help exited $?"
grep -q -- "--data-folder" <<<"$out" || fail "--help does not list --data-folder: $out"
grep -q "Usage: zanthorel" <<<"$out" || fail "--help does not name the program: $out"
"$program" --no-such-option >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown option is not refused with 2"
"$program" --no-such-option 2>&1 | grep -q "no-such-option" || fail "the refusal does not name the option"
"$program" stray >/dev/null 2>&1; [ $? -eq 2 ] || fail "a file that is not there is not refused with 2"
grep -q -- "--tape" <<<"$out" || fail "--help does not list --tape: $out"
# Wrong values and files are refused on standard error, naming what is wrong.
refused() {
    local said
    said=$("$program" "${@:2}" 2>&1 >/dev/null); local status=$?
    [ $status -eq 2 ] || fail "$* exited $status, not 2"
    grep -qF -- "$1" <<<"$said" || fail "the refusal of ${*:2} does not say '$1': $said"
}
refused "'9k'" --basic 9k
refused "needs a value" --ram
refused "does not exist" --tape /nonexistent/game.k7
scratch=$(mktemp -d)
printf 'PNG' >"$scratch/picture.png"
refused "neither a tape" "$scratch/picture.png"
rm -rf "$scratch"

# Started from the desktop entry, the program makes its folder and keeps its
# files there, whatever folder it was started in.
home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
mkdir "$home/start"
(cd "$home/start" && XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
    timeout -s TERM 5 "$program" --data-folder >/dev/null 2>&1)
[ -d "$home/data/zanthorel" ] || fail "--data-folder did not make \$XDG_DATA_HOME/zanthorel"
[ -z "$(ls -A "$home/start")" ] || fail "files landed in the start folder: $(ls -A "$home/start")"
echo "PASS"
