#!/bin/sh
# tools/bootstrap run ARGS... hands ARGS to Kestrova unchanged. It runs in a stand-in tree whose
# cmake and dpkg do nothing and whose kestrova writes down its arguments, one a line.
set -eu
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools" "$tree/stand-ins" "$tree/out/main_window"
cp "$1" "$tree/tools/bootstrap"
printf '#!/bin/sh\nexit 0\n' >"$tree/stand-ins/cmake"
cp "$tree/stand-ins/cmake" "$tree/stand-ins/dpkg"
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >"$(dirname "$0")/arguments"\n' \
  >"$tree/out/main_window/kestrova"
chmod +x "$tree/tools/bootstrap" "$tree/stand-ins/cmake" "$tree/stand-ins/dpkg" "$tree/out/main_window/kestrova"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Runs the bootstrap with the arguments given; the arguments kestrova got, one a line, are then
# in $tree/out/main_window/arguments.
bootstrap() {
  rm -f "$tree/out/main_window/arguments"
  PATH="$tree/stand-ins:$PATH" KESTROVA_BUILD_DIR=out "$tree/tools/bootstrap" "$@"
}

bootstrap run -f:alice@127.0.0.1 '-s:my reply.txt' '-w:*$x\y'
[ "$(cat "$tree/out/main_window/arguments")" = "$(printf '%s\n' -f:alice@127.0.0.1 '-s:my reply.txt' '-w:*$x\y')" ] ||
  fail "run ARGS: kestrova got: $(cat "$tree/out/main_window/arguments")"

for start in "run" ""; do
  # shellcheck disable=SC2086
  bootstrap $start
  [ -f "$tree/out/main_window/arguments" ] && [ ! -s "$tree/out/main_window/arguments" ] ||
    fail "'tools/bootstrap $start' did not start kestrova without arguments"
done

if bootstrap tset 2>"$tree/usage"; then fail "an unknown command was accepted"; fi
grep -q "usage: tools/bootstrap run" "$tree/usage" || fail "no usage line for an unknown command"
[ ! -e "$tree/out/main_window/arguments" ] || fail "an unknown command started kestrova"
echo "bootstrap passes its arguments"
