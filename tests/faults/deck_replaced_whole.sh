#!/usr/bin/env bash
# The deck is replaced whole or not at all: the new deck is written into a
# file of its own beside the deck and renamed over the deck's name only when
# it is complete. Whatever ends a run before that (a signal, a file-size
# limit, a message) leaves an earlier deck byte for byte as it was and no
# new file behind. A deck name that is a symbolic link replaces the file it
# points to; a deck hard-linked elsewhere gets a new file, the other names
# keep the old one; an existing deck keeps its permission bits.
source "$(dirname "$0")/fault_lib.bash"

OLD_DECK=$'an older deck\nthat must stay\n'

# The files of the case folder but the run's own answers.txt, out.txt and
# err.txt, one a line, sorted.
files_here() {
  find . -mindepth 1 ! -name out.txt ! -name err.txt ! -name answers.txt |
    sed 's|^\./||' | sort
}

# expect_files NAME...: the case folder holds exactly these files.
expect_files() {
  local want got
  want=$(printf '%s\n' "$@" | sort)
  got=$(files_here)
  [ "$got" = "$want" ] || bad "files: $(echo $got), expected $(echo $want)"
}

expect_old_deck() {
  expect_same_file <(printf '%s' "$OLD_DECK") "${1:-$MODEL_DECK}"
}

# end_within PID: waits up to 10 s for the process to end and sets $status;
# one that is still running then is killed and counted as a failure.
end_within() {
  local k
  for ((k = 0; k < 1000; k++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.01
  done
  if kill -0 "$1" 2>/dev/null; then
    bad "still running 10 s after the signal"
    kill -s KILL "$1"
  fi
  { wait "$1"; } 2>/dev/null
  status=$?
}

# The example model with many grid points before its elements, so that the
# first pass copies some 50 MB into the deck.
large_model() {
  copy_model
  awk 'NR == FNR && /^BEGIN BULK/ { print; for (i = 100; i < 1000100; i++)
         printf "GRID    %-8d        %-8s%-8s%-8s\n", i, "1.0", "2.0", "3.0"; next }
       { print }' wing.bdf > large.bdf
  mv large.bdf wing.bdf
}

# A signal while the deck is written. Deterministic: the input data file is
# a FIFO fed with the head and part of the bulk section and then held open,
# so that the first pass waits in its read with the new deck open. Then on
# a large model: the signal comes once the new file has grown past 1 MiB.
for sig in INT TERM HUP; do
  begin_case "signal_${sig}_while_the_first_pass_waits"
  copy_model
  printf '%s' "$OLD_DECK" > "$MODEL_DECK"
  mv wing.bdf model.bdf
  mkfifo wing.bdf
  exec 3<>wing.bdf
  sed -n '1,/^CQUAD4/p' model.bdf >&3
  printf "%s" "$MODEL_ANSWERS" > answers.txt
  # Started without the ignored SIGINT that a script gives a background job.
  env --default-signal=INT "$STRATAVIS" <answers.txt >out.txt 2>err.txt &
  pid=$!
  # The new deck appears when the deck is opened, before the first pass.
  for ((k = 0; k < 200; k++)); do
    [ "$(files_here | wc -l)" -gt 6 ] && break
    sleep 0.05
  done
  sleep 0.2
  kill -s "$sig" "$pid"
  end_within "$pid"
  exec 3>&-
  expect_status $((128 + $(kill -l "$sig")))
  expect_no_success
  expect_old_deck
  expect_files wing.bdf model.bdf wing.DNS wing.dv wing.icuser "$MODEL_DECK"

  begin_case "signal_${sig}_during_a_large_conversion"
  large_model
  printf '%s' "$OLD_DECK" > "$MODEL_DECK"
  printf "%s" "$MODEL_ANSWERS" > answers.txt
  # Started without the ignored SIGINT that a script gives a background job.
  env --default-signal=INT "$STRATAVIS" <answers.txt >out.txt 2>err.txt &
  pid=$!
  sent=0
  for ((k = 0; k < 2000; k++)); do
    new=$(files_here | grep -v -x -e wing.bdf -e wing.DNS -e wing.dv \
          -e wing.icuser -e "$MODEL_DECK" | head -1)
    if [ -n "$new" ] && [ "$(stat -c %s "$new" 2>/dev/null || echo 0)" -gt 1048576 ]; then
      kill -s "$sig" "$pid" && sent=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  end_within "$pid"
  if [ "$sent" = 0 ]; then
    skip_case "the conversion ended before the signal could be sent"
    continue
  fi
  expect_status $((128 + $(kill -l "$sig")))
  expect_no_success
  expect_old_deck
  expect_files wing.bdf wing.DNS wing.dv wing.icuser "$MODEL_DECK"
done

begin_case file_size_limit
large_model
printf '%s' "$OLD_DECK" > "$MODEL_DECK"
printf '%s' "$MODEL_ANSWERS" |
  (ulimit -f 1024; exec "$STRATAVIS") >out.txt 2>err.txt
status=$?
expect_no_crash
expect_status 2
expect_last_stderr_line "stratavis: cannot write $MODEL_DECK: File too large"
expect_no_success
expect_old_deck
expect_files wing.bdf wing.DNS wing.dv wing.icuser "$MODEL_DECK"

begin_case early_end_after_the_deck_is_opened
copy_model
printf '%s' "$OLD_DECK" > "$MODEL_DECK"
# The second cycle's densities do not read: the loading pass fails after
# the deck was opened.
sed -i 's/^\(     10[12]\) .*/\1 x.xx/' wing.DNS
run_stratavis "$MODEL_ANSWERS"
expect_no_crash
expect_last_stderr_line " Error: Could not read topology result data"
expect_old_deck
expect_files wing.bdf wing.DNS wing.dv wing.icuser "$MODEL_DECK"
rm "$MODEL_DECK"
run_stratavis "$MODEL_ANSWERS"
expect_files wing.bdf wing.DNS wing.dv wing.icuser

# What a complete run does to the names of an existing deck. The reference
# deck comes from a run without an earlier one.
begin_case links_and_permission_bits
copy_model
run_stratavis "$MODEL_ANSWERS"
mv "$MODEL_DECK" reference.dat
#   symbolic link: the file it points to is replaced, the link stays
mkdir decks
printf '%s' "$OLD_DECK" > decks/target.dat
ln -s decks/target.dat "$MODEL_DECK"
run_stratavis "$MODEL_ANSWERS"
expect_status 0
expect_success "$MODEL_DECK"
[ -L "$MODEL_DECK" ] || bad "$MODEL_DECK is no longer a symbolic link"
expect_same_file reference.dat decks/target.dat
[ "$(ls decks)" = target.dat ] || bad "decks/ holds $(ls decks)"
rm -r "$MODEL_DECK" decks
#   hard link: the deck's name gets the new deck, the other name the old
printf '%s' "$OLD_DECK" > "$MODEL_DECK"
ln "$MODEL_DECK" other.dat
run_stratavis "$MODEL_ANSWERS"
expect_status 0
expect_same_file reference.dat "$MODEL_DECK"
expect_old_deck other.dat
rm other.dat "$MODEL_DECK"
#   permission bits
for mode in 600 640 664 604; do
  printf '%s' "$OLD_DECK" > "$MODEL_DECK"
  chmod "$mode" "$MODEL_DECK"
  run_stratavis "$MODEL_ANSWERS"
  expect_status 0
  expect_same_file reference.dat "$MODEL_DECK"
  got=$(stat -c %a "$MODEL_DECK")
  [ "$got" = "$mode" ] || bad "mode $got, expected $mode"
done
expect_files wing.bdf wing.DNS wing.dv wing.icuser reference.dat "$MODEL_DECK"

report
