#!/usr/bin/env bash
# Installs the missing Debian packages of packages.txt, then configures and builds one configuration.
# Usage: scripts/setup.sh [release|sanitize]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < "$here/packages.txt"
# jackd2 never alone: with the other JACK's development files in place apt would remove librtmidi-dev.
[[ " ${missing[*]-} " == *" jackd2 "* && " ${missing[*]} " != *" libjack-jackd2-dev "* ]] && missing+=(libjack-jackd2-dev)
if (( ${#missing[@]} )); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

case "$config" in
  release)  dir="$here/build";      flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) dir="$here/build-asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DVYR_SANITIZE=ON) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
