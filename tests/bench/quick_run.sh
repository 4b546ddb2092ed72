#!/bin/sh
# Runs bench/run --quick; fails unless it exits 0 and prints one line for every benchmark.
run=$1
output=$("$run" --quick) || { echo "$output"; echo "bench/run --quick failed" >&2; exit 1; }
echo "$output"
for name in reply-64m-limit reply-64m-floor reply-64m-finger reply-1m-finger reply-64m-sdl \
            unpack-64m unpack-64m-cp unpack-64m-msexpand unpack-1g-plain unpack-2000 pane-append \
            startup startup-sdl idle watch-20000; do
    echo "$output" | grep -Eq "^$name ours=[0-9.e-]+ peer=[0-9.e-]+ ratio=[0-9.e-]+  " ||
        { echo "no line for $name" >&2; exit 1; }
done
