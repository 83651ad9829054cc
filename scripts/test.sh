#!/usr/bin/env bash
# Builds everything in Debug with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Suites that open real windows get a private Xvfb; all others run with no display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/test"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVELLE_SANITIZE=ON -DQUORVELLE_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"

unset DISPLAY
display_number=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
    display_number=$(( display_number + 1 ))
done
Xvfb ":$display_number" -screen 0 1920x1200x24 -noreset -nolisten tcp > "$build/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 50); do
    DISPLAY=":$display_number" xprop -root > /dev/null 2>&1 && break
    sleep 0.1
done

# JUCE asks for these window-manager atoms only by looking them up; a bare server has none of them yet.
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN; do
    DISPLAY=":$display_number" xprop -root -f "$atom" 8s -set "$atom" "" 
    DISPLAY=":$display_number" xprop -root -remove "$atom"
done

export QUORVELLE_TEST_DISPLAY=":$display_number"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
