#!/usr/bin/env bash
# Rebuilds the UI atlas under assets/Resources/Img/UI from tools/gen_ui/GenUI.cpp.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/assets/Resources/Img/UI"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra "$root/tools/gen_ui/GenUI.cpp" -o "$tmp/gen_ui" $(pkg-config --cflags --libs sdl2 SDL2_image)
mkdir -p "$out"
"$tmp/gen_ui" "$out"
