#!/usr/bin/env bash
# Lines of a megabyte in every input (arguments of 100 kB): each is cut to the columns the
# program reads (101 for the input data file, 80 for the results file and
# the answers, 20 for a design-variable line, 8 for a code line), the rest
# of the line is skipped, and the run goes on as if the line were short. A
# name answer is the exception: one longer than 80 columns ends the run.
source "$(dirname "$0")/fault_lib.bash"

MB=1048576
# A megabyte of the character $1.
mega() { head -c "$MB" /dev/zero | tr '\0' "$1"; }

begin_case long_lines_in_the_input_data_file
copy_model
# A long comment in the head and in the bulk section, and an element card
# whose last field runs on for a megabyte.
{
  printf '$'; mega c; printf '\n'
  sed -n '1,/^BEGIN BULK/p' wing.bdf
  printf '$'; mega b; printf '\n'
  printf 'CQUAD4       101      10       1       2       5       4'; mega 9; printf '\n'
  sed -n '/^BEGIN BULK/,$p' wing.bdf | sed 1d | grep -v '^CQUAD4       101'
} > long.bdf
cp wing.DNS long.DNS
run_stratavis $'long.bdf\n\n5\n\n'
expect_no_crash
expect_status 0
expect_success long02.dat
expect_lines_at_most 101 long02.dat
grep -q -x -F "\$$(printf 'c%.0s' $(seq 100))" long02.dat ||
  bad "the long head line is not cut to 101 columns"
grep -q -x -F "CQUAD4  101          104       1       2       5       4$(printf '9%.0s' $(seq 24))" long02.dat ||
  bad "the long element card is not cut to 80 columns"

begin_case long_lines_in_the_results_file
copy_model
# Cycle 3's first record runs on for a megabyte after its density; a long
# comment line stands before the first STEP line.
{
  printf '$'; mega x; printf '\n'
  sed -n '1,/^     101 0.9500/p' wing.DNS | sed '$d'
  printf '     101 0.9500 '; mega 7; printf '\n'
  sed -n '/^     101 0.9500/,$p' wing.DNS | sed 1d
} > long.DNS
run_stratavis $'wing.bdf\nlong.DNS\n5\n\n'
expect_no_crash
expect_status 0
expect_success "$MODEL_DECK"
cp "$MODEL_DECK" long_run.dat
run_stratavis "$MODEL_ANSWERS"
expect_same_file "$MODEL_DECK" long_run.dat

begin_case long_answers
copy_model
# A first answer of a megabyte is no name: the run ends before a file is
# opened, and the message quotes the answer as far as it is read (4096
# columns, more than any name that can be opened).
run_stratavis "$(mega a)"$'\n'
expect_no_crash
expect_status 1
expect_last_stderr_line " Error: Input data file name too long: $(printf 'a%.0s' $(seq 4096))"
# Answers followed by a megabyte of blanks.
run_stratavis "wing.bdf$(mega ' ')"$'\n'"$(mega ' ')"$'\n'"5$(mega ' ')"$'\n'"last$(mega ' ')"$'\n'
expect_no_crash
expect_status 0
expect_success "$MODEL_DECK"

begin_case long_lines_for_respstat
copy_model
{ printf '2.50'; mega ' '; printf 'junk\n'; sed 1d wing.dv; } > long.dv
{ printf '1'; mega ' '; printf 'x\n2\n'; } > long.icuser
run_respstat wing.dv short.rsp 2 wing.icuser
run_respstat long.dv long.rsp 2 long.icuser
expect_no_crash
expect_status 0
expect_same_file short.rsp long.rsp
# Command-line arguments of 100 kB (about the most one argument may hold):
# a file name is used whole up to its last non-blank, so a response name
# that long is too long for the system, and no file of a cut name is made.
run_respstat "wing.dv$(mega ' ' | head -c 100000)" \
  "$(printf 'r%.0s' $(seq 80))$(mega r | head -c 100000)"
expect_no_crash
expect_status 1
expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =       36\n\n') err.txt
expect_absent "$(printf 'r%.0s' $(seq 80))"
run_respstat wing.dv plain.rsp
run_respstat "wing.dv$(mega ' ' | head -c 100000)" long.rsp
expect_no_crash
expect_status 0
expect_same_file plain.rsp long.rsp

report
