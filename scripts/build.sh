#!/usr/bin/env bash
# Installs the packages, builds both plug-ins in Release and installs them for this user (~/.vst3, ~/.clap).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVELLE_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"

vst3="$build/Quorvelle_artefacts/Release/VST3/Quorvelle.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Quorvelle.vst3"
cp -R "$vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Quorvelle.vst3"

clap="$(find "$build" -name 'Quorvelle.clap' -type f | head -n 1)"
if [ -n "$clap" ]; then
    mkdir -p "$HOME/.clap"
    cp "$clap" "$HOME/.clap/Quorvelle.clap"
    echo "Installed $HOME/.clap/Quorvelle.clap"
fi
