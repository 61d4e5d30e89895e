#!/usr/bin/env bash
# Runs each fuzz target of a build tree for a given time, one after another,
# and prints executions, coverage and findings per target.
#   run-fuzz.sh BUILD_TREE SECONDS [TARGET...]    (no target: all of them)
# The corpus of each target grows in BUILD_TREE/fuzz/corpus/<target>; each
# run starts from it and from the target's seeds. A finding (crash, leak,
# time-out, memory) is kept in BUILD_TREE/fuzz/findings/<target>/, the
# fuzzer's output in BUILD_TREE/fuzz/logs/<target>.log.
set -uo pipefail

tree=${1:?build tree}
seconds=${2:?seconds}
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$tree/fuzz"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$dir"/fuzz_*; do
    [ -x "$program" ] && [ -f "$program" ] && targets+=("${program##*/fuzz_}")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $dir (make fuzz builds them)"; exit 1; }

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/ubsan.supp"
export QT_QPA_PLATFORM=offscreen LC_ALL=C

summary=()
found=0
for target in "${targets[@]}"; do
  program="$dir/fuzz_$target"
  [ -x "$program" ] || { echo "no fuzz target $target"; exit 1; }
  corpus="$dir/corpus/$target"
  seeds="$dir/seeds/$target"
  findings="$dir/findings/$target"
  log="$dir/logs/$target.log"
  mkdir -p "$corpus" "$findings" "$dir/logs"
  rm -rf "$seeds" && mkdir -p "$seeds"
  while IFS= read -r seed; do
    [ -n "$seed" ] && cp -f "$seed" "$seeds/" 2>/dev/null
  done < "$program.seeds"
  before=$(ls "$findings" | wc -l)
  echo "fuzzing $target for $seconds s (log: $log)"
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds" > "$log" 2>&1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  units=$(ls "$corpus" | wc -l)
  new=$(( $(ls "$findings" | wc -l) - before ))
  found=$(( found + new ))
  summary+=("$(printf '%-16s %12s runs  cov %6s  ft %7s  corpus %6s  findings %s' \
                "$target" "${runs:-?}" "${cov:-?}" "${features:-?}" "$units" "$new")")
done

echo
printf '%s\n' "${summary[@]}"
[ "$found" -eq 0 ] || { echo "findings kept in $dir/findings"; exit 1; }
