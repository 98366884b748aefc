#!/usr/bin/env bash
# Short fixed-time runs of every fuzz target on its committed corpus.
#
#   fuzz/run_short.sh [build folder] [seconds per target]
#
# CI runs it with 20 seconds a target; longer runs take the same script
# (fuzz/run_short.sh build/fuzz 600). fuzz/make_seeds.py rebuilds the seeds.
#
# Without a build folder the `fuzz` preset is configured and built first
# (build/fuzz). New inputs found go to a scratch folder, never into the
# committed corpus. A finding (crash, sanitizer report, failed property)
# makes the script fail; the input that shows it is kept in the scratch
# folder, whose name is printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
seconds=${2:-20}
if [ -z "$build" ]; then
  (cd "$top" && cmake --preset fuzz >/dev/null &&
    cmake --build --preset fuzz --target fuzz_targets)
  build=$top/build/fuzz
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-short.XXXXXX")
targets=(fuzz_card_line fuzz_fields fuzz_results fuzz_stratavis fuzz_respstat
         fuzz_line_reader)
failed=0
passed=0
for t in "${targets[@]}"; do
  bin=$build/fuzz/$t
  corpus=$top/fuzz/corpus/$t
  mkdir -p "$scratch/$t"
  dict=()
  [ -f "$top/fuzz/$t.dict" ] && dict=(-dict="$top/fuzz/$t.dict")
  echo "== $t: ${seconds}s"
  if (cd "$scratch/$t" && "$bin" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="$scratch/$t/" \
        "$scratch/$t" "$corpus" > "$scratch/$t.log" 2>&1); then
    grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units' "$scratch/$t.log" || true
    passed=$((passed + 1))
  else
    tail -n 60 "$scratch/$t.log"
    echo "$t: FINDING (input and log in $scratch)"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
if [ "$failed" -eq 0 ]; then rm -rf "$scratch"; fi
[ "$failed" -eq 0 ]
