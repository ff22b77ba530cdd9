#!/usr/bin/env bash
# Builds everything, then starts the MultiMedia build of the editor on the machine defaults.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" release
editor="$here/build/bin/mmwave/VYRMM"
if [[ ! -x "$editor" ]]; then
  echo "The editor is not built yet: the platform and its tests are."
  exit 0
fi

# The editor starts in drive C: (~/vyr) and reads VYR.PRF there. On the very first run, save the
# default preferences once, headless, with wave devices 0 chosen for output and input (the two
# words at offsets 42 and 44), as a user would in the audio hardware setup; without a chosen
# device the MultiMedia build refuses every transport.
prefs="$HOME/vyr/VYR.PRF"
if [[ ! -f "$prefs" ]]; then
  mkdir -p "$HOME/vyr"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  printf '[clock]\nmode = virtual\n[display]\nbackend = headless\n[drives]\nC = %s\n[audio]\nout = null\nin = null\n[joystick]\nbackend = none\n[harness]\nscript = %s\n' \
    "$HOME/vyr" "$tmp/first.txt" > "$tmp/machine.ini"
  printf 'button "OK"\nanswer "OK"\nmenu "File" "Save Preferences"\nmenu "File" "Exit"\n' > "$tmp/first.txt"
  (cd "$HOME/vyr" && VYR_MACHINE="$tmp/machine.ini" XDG_RUNTIME_DIR="$tmp" "$editor") >/dev/null 2>&1 || true
  if [[ -f "$prefs" ]]; then
    printf '\0\0\0\0' | dd of="$prefs" bs=1 seek=42 conv=notrunc status=none
  fi
fi
cd "$HOME/vyr"
exec "$editor"
