#!/usr/bin/env bash
# Plays ten minutes of a pattern file through VYRMM on the real clock into a private PulseAudio
# server's null sink and prints the underruns counted and the frames that arrived in order (the
# goal: 0 underruns, every frame). Outside the default suite; needs the release build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build}"
export VYR_LONG_TESTS=1 VYR_TEST_TMP="$build/testtmp"
mkdir -p "$VYR_TEST_TMP"
exec "$build/tests/test_e2e" --gtest_filter='SoundServer.TenMinutesOfPlay'
