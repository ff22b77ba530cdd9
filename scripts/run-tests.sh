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
export VYR_TEST_TMP="$dir/testtmp" VYR_SOURCE_DIR="$here" VYR_KERNEL_TEST_LIB="$dir/tests/libvyr_kernel_testlib.so"
if [[ "$config" == sanitize ]]; then
  # No real window under the sanitizers: the X11 and D-Bus libraries SDL2 loads for one keep
  # memory the leak checker cannot name once they are unloaded. The release pass opens it.
  unset DISPLAY WAYLAND_DISPLAY
  export VYR_NO_XVFB=1
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
# Without a display the tests that open a real window run under a virtual X server.
if [[ -z "${DISPLAY:-}" && -z "${VYR_NO_XVFB:-}" ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" --timeout 600
fi
exec ctest --output-on-failure -j "$(nproc)" --timeout 600
