#!/usr/bin/env bash
# End-to-end benchmark of stratavis on generated models, against the time of
# reading the same bytes: the input data file three times and the results
# file twice (wc -l), timed in the same run. Prints one table row per model
# (elements, element records per cycle, cycles, file sizes, program time,
# baseline time and their ratio, the ratio of their CPU times (user +
# system, steadier than the elapsed times on a busy machine), peak memory,
# the share of the ordering (qv0433) where perf can sample), the growth of
# the time with the model's size, and the time of respstat in derivative
# mode on 5000 values and two codes. Times are the fastest of the runs; the
# files are read from the page cache.
#
#   bench/run_bench.sh [-b build-dir] [-d data-dir] [-r repeats] [-k]
#                      [model ...]
#
#   -b  build folder; default: the `bench` preset's (build/bench), which is
#       configured and built first. A given folder is configured as Release
#       with the benchmarks.
#   -d  folder for the generated models and the decks; default
#       $BENCH_DATA or /work/bench-data. Keep it outside the repository.
#   -r  runs of each measurement; the fastest counts (default 5).
#   -k  keep the generated models (default: each model is deleted once
#       measured; the decks always are).
#   model  ELEMENTS:PROPERTY_CARDS:CYCLES:ORDER, ORDER one of ascending,
#       groups, shuffled. Default: 1000000:2000:20 and 2000000:2000:20 in
#       ascending and groups order, and 250000, 500000 and 1000000 elements
#       shuffled.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=
data=${BENCH_DATA:-/work/bench-data}
repeats=5
keep=0
while getopts "b:d:r:k" opt; do
  case $opt in
    b) build=$OPTARG ;;
    d) data=$OPTARG ;;
    r) repeats=$OPTARG ;;
    k) keep=1 ;;
    *) sed -n '2,30p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
models=("$@")
if [ ${#models[@]} -eq 0 ]; then
  models=(1000000:2000:20:ascending 1000000:2000:20:groups
          2000000:2000:20:ascending 2000000:2000:20:groups
          250000:2000:20:shuffled 500000:2000:20:shuffled
          1000000:2000:20:shuffled)
fi

if [ ! -x /usr/bin/time ]; then
  echo "run_bench.sh: /usr/bin/time is missing (apt-get install time)" >&2
  exit 2
fi

# Build.
targets=(stratavis gen_model respstat respstat_bench qv0433_bench)
if [ -z "$build" ]; then
  (cd "$repo" && cmake --preset bench > /dev/null &&
   cmake --build --preset bench -j2 --target "${targets[@]}" > /dev/null)
  build=$repo/build/bench
else
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSVRS_BENCH=ON \
        -DSVRS_TESTS=OFF > /dev/null
  cmake --build "$build" -j2 --target "${targets[@]}" > /dev/null
fi
stratavis=$build/stratavis/stratavis
gen_model=$build/bench/gen_model

mkdir -p "$data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

now() { date +%s%N; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
# User and system time of a /usr/bin/time -v report, in milliseconds.
cpu_ms() {
  awk -F: '/User time|System time/ { s += $2 } END { printf "%d", s * 1000 + 0.5 }' "$1"
}
mb() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.0f", b / 1048576 }'; }

# Whether perf can sample here (often not in containers).
perf_ok=0
if command -v perf > /dev/null &&
   perf record -q -o "$tmp/probe.data" true > /dev/null 2>&1; then
  perf_ok=1
fi

echo "| elements | element records per cycle | cycles | order | deck MiB | results MiB | stratavis s | baseline s | ratio | CPU ratio | peak MiB | qv0433 |"
echo "|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|"
declare -A time_of
for model in "${models[@]}"; do
  IFS=: read -r elements props cycles order <<< "$model"
  base=$data/m${elements}_${props}_${cycles}_${order}
  if [ ! -f "$base.bdf" ] || [ ! -f "$base.DNS" ]; then
    "$gen_model" "$base" "$elements" "$props" "$cycles" "$order"
  fi
  deck=$base$(printf '%02d' $((cycles - 1))).dat
  printf '%s\n\n\n\n' "$base.bdf" > "$tmp/answers"
  cat "$base.bdf" "$base.DNS" > /dev/null  # into the page cache
  best=0 best_base=0 peak=0 cpu=0 cpu_base=0
  for ((r = 0; r < repeats; r++)); do
    t0=$(now)
    /usr/bin/time -v -o "$tmp/time" "$stratavis" < "$tmp/answers" \
      > /dev/null 2> "$tmp/err"
    t1=$(now)
    if ! grep -q "Successfully created file" "$tmp/err"; then
      echo "stratavis failed on $base:" >&2; cat "$tmp/err" >&2; exit 1
    fi
    rss=$(awk -F: '/Maximum resident set size/ { print $2 + 0 }' "$tmp/time")
    c=$(cpu_ms "$tmp/time")
    rm -f "$deck"
    t2=$(now)
    # shellcheck disable=SC2016  # $1 and $2 belong to the inner shell
    /usr/bin/time -v -o "$tmp/time" sh -c '
      wc -l "$1" > /dev/null; wc -l "$1" > /dev/null; wc -l "$1" > /dev/null
      wc -l "$2" > /dev/null; wc -l "$2" > /dev/null' sh "$base.bdf" "$base.DNS"
    t3=$(now)
    cb=$(cpu_ms "$tmp/time")
    d=$((t1 - t0)) b=$((t3 - t2))
    if [ "$best" -eq 0 ] || [ "$d" -lt "$best" ]; then best=$d; fi
    if [ "$best_base" -eq 0 ] || [ "$b" -lt "$best_base" ]; then best_base=$b; fi
    if [ "$cpu" -eq 0 ] || [ "$c" -lt "$cpu" ]; then cpu=$c; fi
    if [ "$cpu_base" -eq 0 ] || [ "$cb" -lt "$cpu_base" ]; then cpu_base=$cb; fi
    if [ "$rss" -gt "$peak" ]; then peak=$rss; fi
  done
  share=n/a
  if [ $perf_ok -eq 1 ]; then
    # The ordering's share: the samples within qv0433, with the copies it
    # makes.
    perf record -q -F 999 --call-graph dwarf,8192 -o "$tmp/perf.data" \
      "$stratavis" < "$tmp/answers" > /dev/null 2>&1 || true
    rm -f "$deck"
    share=$(perf report -i "$tmp/perf.data" --stdio --children -g none \
              --sort symbol 2> /dev/null |
            awk '/general::qv0433/ && !done { s = $1 + 0; done = 1 }
                 END { printf "%.1f %%", s }')
    rm -f "$tmp/perf.data"
  fi
  records=$(awk '/^STEP/ { if (++n == 2) exit } n == 1 && /^ *[0-9]/ { c++ }
                END { print c + 0 }' "$base.DNS")
  time_of[$model]=$best
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' \
    "$elements" "$records" "$cycles" "$order" "$(mb "$base.bdf")" \
    "$(mb "$base.DNS")" "$(seconds $best)" "$(seconds $best_base)" \
    "$(awk -v a="$best" -v b="$best_base" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="$cpu" -v b="$cpu_base" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')" "$share"
  if [ $keep -eq 0 ]; then rm -f "$base.bdf" "$base.DNS"; fi
done

# Growth of the time with the number of elements, for every order measured
# at more than one size: the time of each size over that of the smallest.
echo
for order in ascending groups shuffled; do
  sizes=()
  for model in "${!time_of[@]}"; do
    IFS=: read -r e _ _ o <<< "$model"
    [ "$o" = "$order" ] && sizes+=("$e:$model")
  done
  [ ${#sizes[@]} -lt 2 ] && continue
  mapfile -t sorted < <(printf '%s\n' "${sizes[@]}" | sort -n -t: -k1)
  first=${sorted[0]#*:}
  IFS=: read -r e0 _ <<< "$first"
  for entry in "${sorted[@]:1}"; do
    model=${entry#*:}
    IFS=: read -r e _ <<< "$model"
    awk -v o="$order" -v e0="$e0" -v e="$e" -v t0="${time_of[$first]}" \
        -v t="${time_of[$model]}" 'BEGIN {
      printf "growth %s: %d -> %d elements (x%.1f): time x%.2f\n",
             o, e0, e, e / e0, t / t0 }'
  done
done

# respstat: derivative mode, 5000 values, the codes 1 and 2.
echo
awk 'BEGIN { for (i = 1; i <= 5000; i++) printf "%.6f\n", 0.5 + (i * 7919 % 3000) / 1000 }' \
  > "$tmp/dv"
printf '1\n2\n' > "$tmp/icuser"
best=0
for ((r = 0; r < repeats; r++)); do
  t0=$(now)
  "$build/respstat/respstat" "$tmp/dv" "$tmp/resp" 2 "$tmp/icuser" 2> "$tmp/err"
  t1=$(now)
  d=$((t1 - t0))
  if [ "$best" -eq 0 ] || [ "$d" -lt "$best" ]; then best=$d; fi
done
echo "respstat, derivative mode, 5000 values, codes 1 and 2:" \
     "$(seconds $best) s for the program ($(wc -l < "$tmp/resp") lines written)"
"$build/bench/respstat_bench" --benchmark_filter=DerivativeMode \
  2> /dev/null | awk '/BM_/ { print "respstat_bench " $1 ": " $2 " " $3 }'
