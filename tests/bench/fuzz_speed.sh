#!/bin/sh
# Executions per second of each libFuzzer target on one process, from its seeds alone, for
# SECONDS (20 by default) each. Needs the fuzz build (make fuzz-build).
# Usage: fuzz_speed.sh FUZZ_BUILD_DIR [SECONDS]
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-20}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for target in pcx keyboard text; do
    case $target in
    pcx) limits="-max_len=70000" ;;
    keyboard) limits="-max_len=512" ;;
    text) limits="-max_len=70000" ;;
    esac
    mkdir -p "$dir/$target"
    line=$(cd "$dir" && "$build/tests/fuzz/${target}_fuzzer" $limits -timeout=20 -rss_limit_mb=2048 \
        -max_total_time="$seconds" "$dir/$target" "$build/tests/fuzz/seeds/$target" 2>&1 | grep 'DONE' | tail -1)
    echo "fuzz speed: $target: $(echo "$line" | sed -n 's/.*\(exec\/s: [0-9]*\).*/\1/p') on one process over ${seconds} s"
done
