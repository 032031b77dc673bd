#!/usr/bin/env bash
# Rebuilds the game's sounds from tools/gen_audio/*.cpp: BGM, btnsound and Audio/<name> under
# assets/Resources, as mono 22.05 kHz Ogg Vorbis (oggenc, from vorbis-tools, encodes the
# generated WAVs; a fixed stream serial keeps the files the same from run to run).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/assets/Resources"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
command -v oggenc >/dev/null || { echo "gen_audio: needs oggenc (apt-get install vorbis-tools)" >&2; exit 1; }
src="$root/tools/gen_audio"
c++ -std=c++20 -O2 -Wall -Wextra "$src/GenAudio.cpp" "$src/Synth.cpp" "$src/Music.cpp" \
    "$src/Ambience.cpp" -o "$tmp/gen_audio"
"$tmp/gen_audio" "$tmp/wav"
mkdir -p "$out/Audio"
(cd "$tmp/wav" && find . -name '*.wav' -print0) | while IFS= read -r -d '' wav; do
    name="${wav#./}"
    # Quality 1 (about 45 kbit/s at this rate) keeps the tune clean and the ambiences small
    # enough to be decoded whole (under 64 KiB) instead of taking over the music's stream.
    oggenc -Q -q 1 --serial 1 --discard-comments -o "$out/${name%.wav}.ogg" "$tmp/wav/$name"
done
ls -l "$out/BGM.ogg" "$out/btnsound.ogg" "$out"/Audio/*.ogg
