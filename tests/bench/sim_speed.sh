#!/bin/sh
# keyzone-sim idle: an hour of virtual time (252000 frames) with the keyboard picture and
# no key, three times; prints each run's seconds and the best as a multiple of real time.
# Usage: sim_speed.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$build/Keyzone.pcx" "$dir/"
cd "$dir"
best=
for run in 1 2 3; do
    start=$(date +%s.%N)
    status=0
    "$build/keyzone-sim" --frames 252000 > /dev/null || status=$?
    end=$(date +%s.%N)
    [ "$status" -eq 124 ] || { echo "sim speed: keyzone-sim ended with $status"; exit 1; }
    seconds=$(echo "$end - $start" | bc -l)
    echo "sim speed: run $run: an idle hour in $seconds s"
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc -l)" -eq 1 ]; then best=$seconds; fi
done
times=$(echo "3600 / $best" | bc -l)
goal=met
[ "$(echo "$times >= 2000" | bc -l)" -eq 1 ] || goal=MISSED
printf 'sim speed: idle at %.0fx real time (best of 3)   goal >= 2000x: %s\n' "$times" "$goal"
