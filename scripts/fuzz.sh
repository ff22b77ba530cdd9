#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each for a while.
# Usage: scripts/fuzz.sh [SECONDS_EACH] [TARGET...]   (default 600 s, every target)
# Each target keeps its corpus in build-fuzz/corpus/<target>, seeded from fuzz/fixtures/<target>
# and fuzz/corpus/<name> (the target's name without "fuzz_"), with fuzz/<name>.dict if there is one;
# a crash is written to build-fuzz/crashes/<target>/ and belongs in fuzz/fixtures/<target>/ once
# it is mended.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
dir="$here/build-fuzz"
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DVYR_FUZZ=ON >/dev/null
targets=("$@")
if (( ${#targets[@]} == 0 )); then
  targets=(fuzz_soundheader fuzz_peakfile fuzz_preferences fuzz_machinefile fuzz_script fuzz_dospath fuzz_fileinput
           fuzz_midiparser fuzz_edlimage)
fi
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
status=0
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  crashes="$dir/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  seeds=() options=()
  [[ -d "$here/fuzz/fixtures/$t" ]] && seeds+=("$here/fuzz/fixtures/$t")
  [[ -d "$here/fuzz/corpus/${t#fuzz_}" ]] && seeds+=("$here/fuzz/corpus/${t#fuzz_}")
  [[ -f "$here/fuzz/${t#fuzz_}.dict" ]] && options+=("-dict=$here/fuzz/${t#fuzz_}.dict")
  echo "== $t: $seconds s"
  if ! ASAN_OPTIONS=verify_asan_link_order=0 "$dir/fuzz/$t" -max_total_time="$seconds" -artifact_prefix="$crashes/" \
      -print_final_stats=1 "${options[@]}" "$corpus" "${seeds[@]}" >"$dir/$t.log" 2>&1; then
    echo "$t: found a crash, see $dir/$t.log and $crashes"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$dir/$t.log" || true
done
exit $status
