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

# The editor starts in drive C: (~/vyr) and reads VYR.PRF there, if it is there yet.
mkdir -p "$HOME/vyr"
cd "$HOME/vyr"
exec "$editor"
