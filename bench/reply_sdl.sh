#!/bin/sh
# A 64 MiB Finger reply from a loopback server, received by Kestrova once with the headless
# backend and once with the sdl backend on a private Xvfb display, in one run. Prints both
# times and their ratio; fails when sdl takes more than 1.5 times as long as headless.
#
#   bench/reply_sdl.sh [build directory]     (default: build)
#
# Needs Xvfb and socat. The reply is one long run of lines, so the window's title and status
# line change thousands of times: what is measured is that presenting them costs no more than
# a frame's work per display frame.
set -eu

build=${1:-build}
kestrova=$build/main_window/kestrova
[ -x "$kestrova" ] || { echo "no $kestrova: build the kestrova target first" >&2; exit 2; }
for tool in Xvfb socat; do
    command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb=
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

bytes=67108864
# The server reads the request line before it answers: closing with unread input would reset
# the connection and lose the reply's tail.
port=
for candidate in $(seq 23790 23890); do
    socat TCP-LISTEN:$candidate,bind=127.0.0.1,reuseaddr,fork \
        SYSTEM:"read -r request; yes 'alice    tty1     Dec 20 2300  Alice Liddell  console' | head -c $bytes" \
        2>/dev/null &
    server=$!
    sleep 0.3
    if kill -0 "$server" 2>/dev/null; then port=$candidate; break; fi
    server=
done
[ -n "$port" ] || { echo "no free loopback port" >&2; exit 2; }
printf 'finger\t\t%s/tcp\n' "$port" > "$work/services"

Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > "$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
display=:$(head -n 1 "$work/display")

# Milliseconds from the start until the reply has ended: -s saves the pane when the connection
# closes, so the file appears at the end of the reply. SIGTERM then closes the window.
receive() {
    backend=$1
    mkdir -p "$work/$backend"
    saved=$work/$backend.txt
    start=$(date +%s%N)
    env KESTROVA_BACKEND=$backend SDL_VIDEODRIVER=x11 DISPLAY=$display XDG_CONFIG_HOME="$work/$backend" XDG_RUNTIME_DIR="$work/$backend" \
        KESTROVA_SERVICES="$work/services" MESA_SHADER_CACHE_DISABLE=true \
        "$kestrova" -f:bench@127.0.0.1 -s:"$saved" >/dev/null 2>"$work/$backend.err" &
    program=$!
    while [ ! -e "$saved" ]; do
        kill -0 $program 2>/dev/null || { echo "$backend run ended early:" >&2; cat "$work/$backend.err" >&2; exit 1; }
        sleep 0.01
    done
    end=$(date +%s%N)
    kill -TERM $program
    wait $program || true
    echo $(( (end - start) / 1000000 ))
}

headless=$(receive headless)
sdl=$(receive sdl)
echo "64 MiB reply: headless ${headless} ms, sdl ${sdl} ms"
awk -v h="$headless" -v s="$sdl" 'BEGIN {
    ratio = s / h
    printf "sdl / headless = %.2f (limit 1.50)\n", ratio
    exit ratio > 1.5 ? 1 : 0
}'
