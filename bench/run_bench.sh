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
#       groups, shuffled, repeated (bench/gen_model), or pid0: a deck of
#       PROPERTY_CARDS cards "PSHELL         0" and ELEMENTS CQUAD4 cards of
#       property 0, all of density 1 in each of the CYCLES cycles, so that
#       every card gets one copy. Default: the targets' models, 1, 2, 4, 8
#       and 16 million elements (or up to 8 million, with a note, when the
#       data folder has less than 4 GiB free) with 2000 property cards and
#       5 cycles in groups and shuffled order; 1 million elements with 2000
#       cards and 20 cycles in groups order; 1 million elements with
#       999999 property cards (the generator's most), 5 cycles, groups;
#       100000 cards of property 0.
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
    *) sed -n '2,34p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
models=("$@")
if [ ${#models[@]} -eq 0 ]; then
  mkdir -p "$data"
  largest=16000000
  if [ "$(df -Pk "$data" | awk 'NR == 2 { print $4 }')" -lt $((4 << 20)) ]; then
    largest=8000000
    echo "note: less than 4 GiB free in $data: growth measured up to 8M elements"
  fi
  for order in groups shuffled; do
    for ((e = 1000000; e <= largest; e *= 2)); do
      models+=("$e:2000:5:$order")
    done
  done
  models+=(1000000:2000:20:groups 1000000:999999:5:groups 1:100000:5:pid0)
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
# The model of property cards of identifier 0: <base> <elements> <cards>
# <cycles>.
write_pid0_model() {
  awk -v e="$2" -v p="$3" 'BEGIN {
    print "$ property cards of identifier 0"
    print "BEGIN BULK"
    for (i = 1; i <= p; i++) print "PSHELL         0       1     0.1"
    for (i = 1; i <= e; i++) printf "CQUAD4  %8d       0       1       2       3       4\n", i
    print "ENDDATA"
  }' > "$1.bdf"
  awk -v e="$2" -v c="$4" 'BEGIN {
    for (s = 1; s <= c; s++) {
      printf "STEP%6d\n", s
      print "$ELEMENT TYPE =          33  QUAD4"
      for (i = 1; i <= e; i++) printf "%8d 1.0000\n", i
      print "$"
    }
  }' > "$1.DNS"
}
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

echo "| elements | element records per cycle | property cards | cycles | order | deck MiB | results MiB | stratavis s | baseline s | ratio | CPU ratio | peak MiB | tables MiB | limit MiB | qv0433 |"
echo "|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
declare -A time_of
for model in "${models[@]}"; do
  IFS=: read -r elements props cycles order <<< "$model"
  base=$data/m${elements}_${props}_${cycles}_${order}
  if [ ! -f "$base.bdf" ] || [ ! -f "$base.DNS" ]; then
    if [ "$order" = pid0 ]; then
      write_pid0_model "$base" "$elements" "$props" "$cycles"
    else
      "$gen_model" "$base" "$elements" "$props" "$cycles" "$order"
    fi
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
  # The two tables: 4 integers per element record of the cycle, 3 per entry
  # of the new-property table (10 entries per property card); the memory
  # limit is 1.5 times them and 8 MiB.
  tables=$(awk -v e="$records" -v p="$props" \
             'BEGIN { printf "%.1f", (16 * e + 120 * p) / 1048576 }')
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' \
    "$elements" "$records" "$props" "$cycles" "$order" "$(mb "$base.bdf")" \
    "$(mb "$base.DNS")" "$(seconds $best)" "$(seconds $best_base)" \
    "$(awk -v a="$best" -v b="$best_base" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="$cpu" -v b="$cpu_base" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')" "$tables" \
    "$(awk -v t="$tables" 'BEGIN { printf "%.1f", 1.5 * t + 8 }')" "$share"
  if [ $keep -eq 0 ]; then rm -f "$base.bdf" "$base.DNS"; fi
done

# Growth of the time with the number of elements, for every kind of model
# (property cards, cycles, order) measured at more than one size: the time
# of each size over that of the smallest, and the same per element.
echo
declare -A kinds
for model in "${!time_of[@]}"; do kinds[${model#*:}]=1; done
for kind in "${!kinds[@]}"; do
  sizes=()
  for model in "${!time_of[@]}"; do
    [ "${model#*:}" = "$kind" ] && sizes+=("$model")
  done
  [ ${#sizes[@]} -lt 2 ] && continue
  mapfile -t sorted < <(printf '%s\n' "${sizes[@]}" | sort -n -t: -k1)
  first=${sorted[0]}
  e0=${first%%:*}
  for model in "${sorted[@]:1}"; do
    e=${model%%:*}
    awk -v k="$kind" -v e0="$e0" -v e="$e" -v t0="${time_of[$first]}" \
        -v t="${time_of[$model]}" 'BEGIN {
      printf "growth %s: %d -> %d elements (x%.1f): time x%.2f, time per element x%.2f\n",
             k, e0, e, e / e0, t / t0, (t / e) / (t0 / e0) }'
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
