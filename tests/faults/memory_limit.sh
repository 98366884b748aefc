#!/usr/bin/env bash
# Memory that cannot be had (a limit on the address space, ulimit -v):
# wherever it runs out, the run ends with the program's own message for its
# tables (status 1) or with the out-of-memory report (status 2), never with
# a crash or an abort, and an earlier deck stays as it was with no new file
# beside it.
source "$(dirname "$0")/fault_lib.bash"

OLD_DECK=$'an older deck\nthat must stay\n'

# limited KB ANSWERS: runs stratavis under an address-space limit of KB
# kilobytes; sets $status.
limited() {
  printf '%s' "$2" >answers.txt
  { (ulimit -v "$1"; exec "$STRATAVIS") <answers.txt >out.txt 2>err.txt; } \
    2>/dev/null
  status=$?
}

# The run ended as a run may end for want of memory, leaving the old deck.
expect_memory_end() {
  local last
  last=$(tail -n 1 err.txt)
  case "$status:$last" in
    "1: COULD NOT ALLOCATE MEMORY FOR IDELEM!" | \
    "1: COULD NOT ALLOCATE MEMORY FOR IDPROP!" | \
    "2:stratavis: out of memory: cannot obtain "*) ;;
    *) bad "limit $1 KB: status $status, last line '$last'" ;;
  esac
  expect_same_file <(printf '%s' "$OLD_DECK") "$MODEL_DECK"
  extra=$(find . -name '.*.new-*' | head -1)
  [ -z "$extra" ] || bad "limit $1 KB: a new file is left: $extra"
}

begin_case every_limit_below_what_the_example_needs
copy_model
printf '%s' "$OLD_DECK" > "$MODEL_DECK"
# The smallest limit (in steps of 256 KB) under which the example converts;
# a build with sanitizers does not run under any such limit.
enough=0
limited 262144 "$MODEL_ANSWERS"
if [ "$status" = 0 ]; then
  for ((kb = 4096; kb <= 262144; kb += 256)); do
    limited "$kb" "$MODEL_ANSWERS"
    if [ "$status" = 0 ]; then enough=$kb; break; fi
  done
fi
if [ "$enough" = 0 ]; then
  skip_case "the example does not convert under a limit of 256 MB (a sanitizer build?)"
else
  cp "$MODEL_DECK" complete.dat
  # Below it: every limit in steps of 64 KB down to where the program does
  # not get to its first prompt: there the loader or the language's runtime
  # fails before the program's own code runs.
  for ((kb = enough - 64; kb >= 1024; kb -= 64)); do
    printf '%s' "$OLD_DECK" > "$MODEL_DECK"
    limited "$kb" "$MODEL_ANSWERS"
    [ "$(head -n 1 err.txt)" = " Enter the input data file name " ] || break
    if [ "$status" = 0 ]; then
      expect_same_file complete.dat "$MODEL_DECK"
      continue
    fi
    expect_memory_end "$kb"
  done
  rm complete.dat
fi

begin_case element_table_beyond_the_limit
copy_model
printf '%s' "$OLD_DECK" > "$MODEL_DECK"
# A last cycle of 2,000,000 element records: an element table of 32 MB.
awk 'BEGIN { print "STEP     2"; print "$ELEMENT TYPE =          33  QUAD4"
             for (i = 1; i <= 2000000; i++) printf "%8d 0.5000\n", i
             print "$" }' > wing.DNS
if [ "$enough" = 0 ]; then
  skip_case "the program does not run under a limit of 256 MB (a sanitizer build?)"
else
  limited $((enough + 8192)) "$MODEL_ANSWERS"
  expect_no_success
  expect_memory_end $((enough + 8192))
fi

report
