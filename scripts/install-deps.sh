#!/usr/bin/env bash
# Installs every Debian package the build and the tests need.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache patch
    juce-modules-source
    libgtest-dev libbenchmark-dev
    xvfb xauth x11-utils fonts-dejavu-core
    locales tzdata
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# Another package manager run (a system update, say) may hold apt's locks: wait for it for a few minutes rather
# than stop at once. DPkg::Lock::Timeout makes apt-get install wait for dpkg's lock; apt-get update does not wait
# for the package lists' lock, so it is tried again while that lock is taken.
lock_wait_seconds=300
lock_retry_seconds=5

update_package_lists() {
    local deadline=$(( SECONDS + lock_wait_seconds ))
    local output
    until output=$("${sudo_cmd[@]}" apt-get update -qq 2>&1); do
        if [[ "$output" != *"Could not get lock"* ]] || (( SECONDS >= deadline )); then
            printf '%s\n' "$output" >&2
            return 1
        fi
        echo "Waiting for another package manager run to finish..." >&2
        sleep "$lock_retry_seconds"
    done
    if [ -n "$output" ]; then
        printf '%s\n' "$output"
    fi
}

export DEBIAN_FRONTEND=noninteractive
update_package_lists
"${sudo_cmd[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_wait_seconds" install -y -qq --no-install-recommends "${packages[@]}"
