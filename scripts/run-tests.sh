#!/usr/bin/env bash
# Builds one configuration and runs the whole test suite through CTest.
# Usage: scripts/run-tests.sh [release|sanitize]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
"$here/scripts/setup.sh" "$config"
dir="$here/build"
[[ "$config" == sanitize ]] && dir="$here/build-asan"
cd "$dir"
ctest --output-on-failure -j "$(nproc)" --timeout 600
