#!/bin/sh
# Runs each fuzz target of a fuzz build under libFuzzer, on JOBS processes at once, for
# SECONDS each or for RUNS executions in all, starting from the seeds, the regression
# inputs and the corpus earlier runs left; then prints, per target, the executions and
# the findings (inputs that crashed, hung or ran out of memory, kept under fuzz-findings/).
# With "fresh" last, the run starts from the seeds and regression inputs alone and keeps
# what it finds apart, so that a short run takes the same time however long earlier runs
# grew the corpus.
# FUZZ_TARGETS names the targets to run (all three by default), so that two runs can share
# the machine's cores at once.
# Usage: run_fuzz.sh BUILD_DIR SECONDS [RUNS] [JOBS] [fresh]
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-60}
runs=${3:-}
jobs=${4:-$(nproc)}
fresh=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
status=0
# A smaller quarantine than the sanitizer's 256 MB keeps many jobs within memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}

for target in ${FUZZ_TARGETS:-pcx keyboard text}; do
    fuzzer=$build/tests/fuzz/${target}_fuzzer
    corpus=$build/fuzz-corpus/$target
    if [ "$fresh" = fresh ]; then
        corpus=$build/fuzz-fresh-corpus/$target
        rm -rf "$corpus"
    fi
    findings=$build/fuzz-findings/$target
    logs=$build/fuzz-logs/$target
    mkdir -p "$corpus" "$findings"
    rm -rf "$logs"
    mkdir -p "$logs"
    case $target in
    pcx) limits="-max_len=70000 -timeout=20" ;;
    keyboard) limits="-max_len=512 -timeout=20" ;;
    text) limits="-max_len=70000 -timeout=20" ;;
    esac
    if [ -n "$runs" ]; then
        length="-runs=$(( (runs + jobs - 1) / jobs ))"
    else
        length="-max_total_time=$seconds"
    fi
    regressions=
    [ -d "$here/regressions/$target" ] && regressions=$here/regressions/$target
    before=$(ls "$findings" | grep -c -v '^slow-unit-' || true)
    echo "fuzz $target: $jobs jobs, $length"
    # One job a worker: each logs to fuzz-N.log and ends with libFuzzer's "Done N runs".
    # Inputs that run fast are picked more often: a picture that claims the whole screen at
    # its widest takes a hundred times as long as most, and would otherwise take most runs.
    (cd "$logs" && "$fuzzer" -jobs="$jobs" -workers="$jobs" $limits $length -rss_limit_mb=2048 \
        -entropic_scale_per_exec_time=1 \
        -artifact_prefix="$findings/" "$corpus" "$build/tests/fuzz/seeds/$target" $regressions \
        > "$logs/driver.log" 2>&1) || true
    executions=$(cat "$logs"/fuzz-*.log | sed -n 's/^Done \([0-9]*\) runs.*/\1/p' | awk '{n += $1} END {print n + 0}')
    finished=$(cat "$logs"/fuzz-*.log | grep -c '^Done ' || true)
    # A slow unit (over ten seconds) is only a note: the timeout is what makes a hang.
    new=$(( $(ls "$findings" | grep -c -v '^slow-unit-' || true) - before ))
    slow=$(cat "$logs"/fuzz-*.log | grep -c '^Slowest unit' || true)
    crashes=$(cat "$logs"/fuzz-*.log | grep -c -e '^==[0-9]*==ERROR' -e '^SUMMARY: libFuzzer' || true)
    echo "fuzz $target: $executions executions in $finished of $jobs jobs, $new new findings, $crashes errors reported, $slow slow-unit notes"
    if [ "$new" -gt 0 ] || [ "$crashes" -gt 0 ] || [ "$finished" -ne "$jobs" ]; then
        status=1
        grep -h -A3 -e '^==[0-9]*==ERROR' -e '^finding at' "$logs"/fuzz-*.log | head -40 || true
        ls -l "$findings"
    fi
done
exit $status
