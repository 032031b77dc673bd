#!/usr/bin/env bash
# Encrypts the plug-in SDK's configuration sources (assets/sdk/*.json) into the game's resources
# (assets/Resources/<name>.bytes) with the launch key of assets/project.json. Run it after changing
# a source; a test fails while a resource and its source disagree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cipher="${TOLQ_CIPHER:-$root/build/release/tools/tolq-cipher}"
if [ ! -x "$cipher" ]; then
  (cd "$root" && { [ -f build/release/build.ninja ] || cmake --preset release >/dev/null; } &&
    cmake --build --preset release --target tolq_cipher >/dev/null)
fi
# The key goes through a private file, not the command line.
keyfile="$(mktemp)"
trap 'rm -f "$keyfile"' EXIT
python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["launchKey"], end="")' \
  "$root/assets/project.json" >"$keyfile"
for src in "$root"/assets/sdk/*.json; do
  name="$(basename "$src" .json)"
  "$cipher" encrypt --key-file "$keyfile" "$src" "$root/assets/Resources/$name.bytes"
  echo "encrypted $name"
done
