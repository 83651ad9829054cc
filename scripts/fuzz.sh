#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) in their own
# build folder and runs each for the given number of seconds (default 60), starting from its kept
# corpus. New inputs go to build/fuzz/corpus/<target>; a crash input is written to build/fuzz/findings.
# Usage: [QUORVELLE_FUZZ_PARALLEL=n] scripts/fuzz.sh [seconds-per-target] [target...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-60}"
shift || true

if ! command -v clang++ > /dev/null || ! command -v ld.lld > /dev/null \
    || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a > /dev/null 2>&1; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang lld libclang-rt-14-dev
fi

# JUCE is compiled once more here, by clang; keep the machine usable for others meanwhile. The
# sanitized plug-in modules take the default linker ten minutes each; lld takes seconds.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld \
    -DQUORVELLE_FUZZ=ON -DQUORVELLE_BUILD_TESTS=OFF -DQUORVELLE_BUILD_BENCH=OFF

targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < "$build/fuzz-targets.txt"
cmake --build "$build" --parallel "${QUORVELLE_FUZZ_JOBS:-3}" --target "${targets[@]/#/quorvelle_fuzz_}"

# The allocation counter replaces operator new and delete with malloc and free; libFuzzer's own
# containers were compiled against the runtime's, so the sanitizer would see every one as a mismatch.
export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=0:allocator_may_return_null=1:alloc_dealloc_mismatch=0"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Runs one target and writes its report to $build/<target>.report; a finding leaves <target>.failed.
run_target() {
    local target="$1"
    local corpus="$build/corpus/$target" findings="$build/findings/$target" log="$build/$target.log"
    local status runs rate
    mkdir -p "$corpus" "$findings"
    rm -f "$build/$target.failed"
    if "$build/tests/fuzz/quorvelle_fuzz_$target" "$corpus" "$root/tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
        -artifact_prefix="$findings/" -print_final_stats=1 > "$log" 2>&1 \
        && ! grep -q 'Leaked objects detected' "$log"; then
        status="no finding"
    else
        status="FINDING (see $log and $findings)"
        touch "$build/$target.failed"
    fi
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
    rate=$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}')
    {
        echo "== $target: ${seconds} s"
        echo "   ${runs:-?} executions, ${rate:-?} per second: $status"
        grep -m3 -E 'ERROR:|runtime error:|FUZZ PROPERTY FAILED|JUCE Assertion|Leaked objects' "$log" || true
    } > "$build/$target.report"
}

# Each target is single-threaded; QUORVELLE_FUZZ_PARALLEL runs that many at once (default 1: others share
# this machine).
parallel="${QUORVELLE_FUZZ_PARALLEL:-1}"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    run_target "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
    cat "$build/$target.report"
    [ -e "$build/$target.failed" ] && failed+=("$target")
done

[ ${#failed[@]} -eq 0 ] || { echo "findings in: ${failed[*]}"; exit 1; }
