#!/usr/bin/env bash
# Rebuilds the game's sounds from tools/gen_audio/GenAudio.cpp: BGM, btnsound and Audio/<name>
# under assets/Resources, as mono 22.05 kHz Ogg Vorbis (sox encodes the generated WAVs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/assets/Resources"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra "$root/tools/gen_audio/GenAudio.cpp" -o "$tmp/gen_audio"
"$tmp/gen_audio" "$tmp/wav"
mkdir -p "$out/Audio"
(cd "$tmp/wav" && find . -name '*.wav' -print0) | while IFS= read -r -d '' wav; do
    name="${wav#./}"
    # Quality 2 (about 50 kbit/s at this rate) keeps the tune small and clean.
    sox "$tmp/wav/$name" -C 2 "$out/${name%.wav}.ogg"
done
