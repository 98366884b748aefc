#!/usr/bin/env bash
# Inputs that cannot be used: a directory in place of a file, a file that
# may not be read, a file whose reading fails, and standard input closed or
# a directory. Each gives the program's own message and its exit status
# (stratavis 1, respstat 0), no success message, and no deck or response
# file.
source "$(dirname "$0")/fault_lib.bash"

# A name whose reading fails: /proc/self/mem opens, and its first read
# fails with EIO (nothing is mapped at address 0).
read_fails_here() {
  [ -r /proc/self/mem ] && ! head -c 1 /proc/self/mem >/dev/null 2>&1
}

# Runs the command as an ordinary user, for files that root could read
# anyway; the user must be able to reach the working folder.
as_user() {
  if [ "$(id -u)" != 0 ]; then
    "$@"
  else
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  fi
}
can_drop_root() {
  [ "$(id -u)" != 0 ] || { command -v setpriv >/dev/null &&
    setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; }
}

begin_case results_file_is_a_directory
copy_model
mkdir results.d
run_stratavis $'wing.bdf\nresults.d\n5\n\n'
expect_no_crash
expect_status 1
expect_stderr_has " Error: Could not open results.d"
expect_last_stderr_line "        IOSTAT =       21"
expect_no_success
expect_absent "$MODEL_DECK"

begin_case deck_name_is_a_directory
copy_model
mkdir "$MODEL_DECK"
run_stratavis "$MODEL_ANSWERS"
expect_no_crash
expect_status 1
expect_stderr_has " Error: Could not open $MODEL_DECK"
expect_last_stderr_line "        IOSTAT =       21"
expect_no_success

begin_case files_that_may_not_be_read
chmod 755 "$WORK" "$WORK/$case_name"
copy_model
chmod 644 wing.*
if ! can_drop_root || ! as_user test -r wing.bdf; then
  skip_case "cannot run as an ordinary user here"
else
  chmod 000 wing.DNS
  printf '%s' "$MODEL_ANSWERS" | as_user "$STRATAVIS" >out.txt 2>err.txt
  status=$?
  expect_no_crash
  expect_status 1
  expect_stderr_has " Error: Could not open wing.DNS"
  expect_last_stderr_line "        IOSTAT =       13"
  expect_no_success
  expect_absent "$MODEL_DECK"
  chmod 644 wing.DNS
  chmod 000 wing.dv
  as_user "$RESPSTAT" wing.dv wing.rsp </dev/null >out.txt 2>err.txt
  status=$?
  expect_no_crash
  expect_status 1
  expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =       13\n\n') err.txt
  expect_absent wing.rsp
  chmod 644 wing.dv
  # An existing deck and an existing response file that may not be
  # written: the open fails, and they keep their content.
  printf 'old deck\n' > "$MODEL_DECK"
  printf 'old responses\n' > wing.rsp
  chmod 444 "$MODEL_DECK" wing.rsp
  printf '%s' "$MODEL_ANSWERS" | as_user "$STRATAVIS" >out.txt 2>err.txt
  status=$?
  expect_no_crash
  expect_status 1
  expect_stderr_has " Error: Could not open $MODEL_DECK"
  expect_last_stderr_line "        IOSTAT =       13"
  expect_no_success
  expect_same_file <(printf 'old deck\n') "$MODEL_DECK"
  as_user "$RESPSTAT" wing.dv wing.rsp </dev/null >out.txt 2>err.txt
  status=$?
  expect_no_crash
  expect_status 1
  expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =       13\n\n') err.txt
  expect_same_file <(printf 'old responses\n') wing.rsp
fi

begin_case reading_fails
if ! read_fails_here; then
  skip_case "no file here whose reading fails"
else
  copy_model
  # The input data file: opened, then its first read fails in the first
  # pass, after the results file was read.
  ln -s /proc/self/mem bad.dat
  run_stratavis $'bad.dat\nwing.DNS\n5\n\n'
  expect_no_crash
  expect_status 1
  expect_stderr_has " Error: Could not read bad.dat"
  expect_last_stderr_line "        IOSTAT =        5"
  expect_no_success
  # The results file: the counting pass fails.
  run_stratavis $'wing.bdf\nbad.dat\n5\n\n'
  expect_no_crash
  expect_status 1
  expect_stderr_has " Error: Desired design cycle not found"
  expect_no_success
  rm -f bad02.dat
  # respstat: the design-variable file, and the ICUSER file.
  run_respstat bad.dat wing.rsp
  expect_no_crash
  expect_status 1
  expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =        5\n\n') err.txt
  run_respstat wing.dv wing.rsp 2 bad.dat
  expect_no_crash
  expect_status 1
  expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =        5\n\n') err.txt
  expect_absent wing.rsp
fi

begin_case respstat_files_that_are_directories
copy_model
mkdir dv.d rsp.d
run_respstat dv.d wing.rsp
expect_no_crash
expect_status 1
expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =       21\n\n') err.txt
expect_absent wing.rsp
run_respstat wing.dv rsp.d
expect_no_crash
expect_status 1
expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =       21\n\n') err.txt
run_respstat wing.dv wing.rsp 1 dv.d
expect_no_crash
expect_status 1
expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =       21\n\n') err.txt
expect_absent wing.rsp

begin_case standard_input_closed_or_a_directory
copy_model
"$STRATAVIS" <&- >out.txt 2>err.txt
status=$?
expect_no_crash
expect_status 1
expect_same_file <(printf ' Enter the input data file name \n  Bad input!\n') err.txt
"$STRATAVIS" <. >out.txt 2>err.txt
status=$?
expect_no_crash
expect_status 1
expect_same_file <(printf ' Enter the input data file name \n  Bad input!\n') err.txt
expect_absent "$MODEL_DECK"

report
