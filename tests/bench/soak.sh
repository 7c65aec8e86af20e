#!/bin/sh
# The long soak for make bench: one hour of virtual time at about 1000 key bytes a second
# through keyzone-sim, every character checked onto the screen in order, and the resident
# memory of both runs watched; a one-minute run first, so the two can be compared.
# Usage: soak.sh BUILD_DIR (a build with soak_check and keyzone-sim, not a sanitizer one)
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target soak_check keyzone-sim keyzone_picture > /dev/null
echo "== soak: one minute"
python3 "$here/../soak/run_soak.py" "$build" 60 --judge-memory
echo "== soak: one hour"
python3 "$here/../soak/run_soak.py" "$build" 3600 --judge-memory
