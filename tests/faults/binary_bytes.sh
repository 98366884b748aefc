#!/usr/bin/env bash
# Binary bytes and NUL in every input: the input data file, the results
# file, the answers, the design-variable and ICUSER files and the command
# line. Nothing crashes; a NUL or a byte above 127 is a character like any
# other: copied as read, and refused where a number or a file name must
# stand.
source "$(dirname "$0")/fault_lib.bash"

io_message() {
  printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT = %8d\n\n' "$1"
}

# Every byte value, 0 to 255, four times over, in lines of 64 bytes.
all_bytes() {
  local i
  for i in 1 2 3 4; do
    printf '%b' "$(printf '\\%03o' $(seq 0 255))" | fold -b -w 64
    printf '\n'
  done
}

begin_case bytes_in_the_input_data_file
copy_model
{
  sed -n '1,/^BEGIN BULK/p' wing.bdf
  printf '$ comment with NUL:\0 and \377\376 bytes\n'
  printf 'GRID    \200\201    1.0\n'
  printf 'CQUAD4       1\00001      10       1       2       5       4\n'
  sed -n '/^BEGIN BULK/,$p' wing.bdf | sed 1d
} > bytes.bdf
cp wing.DNS bytes.DNS
run_stratavis $'bytes.bdf\n\n5\n\n'
expect_no_crash
expect_status 0
expect_success bytes02.dat
cmp -s <(printf '$ comment with NUL:\0 and \377\376 bytes\n') \
       <(LC_ALL=C sed -n '/^\$ comment with NUL/p' bytes02.dat) ||
  bad "the comment with NUL is not copied as read"
cmp -s <(printf 'GRID    \200\201    1.0\n') \
       <(LC_ALL=C sed -n '/^GRID    \o200/p' bytes02.dat) ||
  bad "the line with bytes above 127 is not copied as read"
# The element card whose identifier holds a NUL does not read: left out.
# The comment's NUL is the only one in the deck.
[ "$(tr -cd '\000' < bytes02.dat | wc -c)" = 1 ] ||
  bad "the element card with a NUL in its identifier is written"

expect_lines_at_most 101 bytes02.dat

begin_case bytes_in_the_results_file
copy_model
{ printf '$ \0\377 comment\n'; cat wing.DNS; } > nul.DNS
run_stratavis $'wing.bdf\nnul.DNS\n5\n\n'
expect_no_crash
expect_status 0
expect_success "$MODEL_DECK"
# A NUL in an element identifier of the cycle: the loading pass fails.
sed 's/^     101 0.9500/    \x00101 0.9500/' wing.DNS > bad.DNS
run_stratavis $'wing.bdf\nbad.DNS\n5\n\n'
expect_no_crash
expect_status 1
expect_last_stderr_line " Error: Could not read topology result data"
expect_no_success

begin_case bytes_in_the_answers
copy_model
printf 'wi\0ng.bdf\n' | "$STRATAVIS" >out.txt 2>err.txt
status=$?
expect_no_crash
expect_status 1
expect_same_file <(printf ' Enter the input data file name \n Error: Could not open wi\0ng.bdf\n        IOSTAT =       22\n') err.txt
# A NUL in the number of levels is no number: asked again without a
# message; a byte above 127 in the cycle is neither a number nor LAST.
printf 'wing.bdf\n\n5\0\n5\n\377\n\n' | "$STRATAVIS" >out.txt 2>err.txt
status=$?
expect_no_crash
expect_status 0
[ "$(grep -c -a -x -F ' Enter number of levels [10]' err.txt)" = 2 ] ||
  bad "the number of levels is not asked again"
expect_stderr_has " Error: Invalid design cycle number -- Reenter"
expect_success "$MODEL_DECK"

begin_case every_byte_as_every_stratavis_input
copy_model
all_bytes > junk.bdf
all_bytes > junk.DNS
run_stratavis $'junk.bdf\n\n5\n\n'
expect_no_crash
expect_status 1
expect_last_stderr_line "        or invalid topology result data"
run_stratavis $'wing.bdf\njunk.DNS\n5\n\n'
expect_no_crash
expect_status 1
expect_no_success
run_stratavis "$(all_bytes | tr -d '\0')"
expect_no_crash
expect_status 1
expect_no_success
# The whole junk file as the input data file of a good results file: no
# BEGIN line, which ends the run.
cp wing.DNS junk2.DNS
all_bytes > junk2.bdf
run_stratavis $'junk2.bdf\n\n5\n\n'
expect_no_crash
expect_status 1
expect_no_success
expect_last_stderr_line " Error: No BEGIN line found in junk2.bdf"
expect_absent junk202.dat

begin_case bytes_in_the_respstat_inputs
copy_model
printf '1.0\n2\0\n' > nul.dv
run_respstat nul.dv wing.rsp
expect_no_crash
expect_status 1
expect_same_file <(io_message 5010) err.txt
expect_absent wing.rsp
printf '1\n\0\n' > nul.icuser
run_respstat wing.dv wing.rsp 2 nul.icuser
expect_no_crash
expect_status 1
expect_same_file <(io_message 5010) err.txt
expect_absent wing.rsp
all_bytes > junk.dv
run_respstat junk.dv wing.rsp
expect_no_crash
expect_status 1
expect_same_file <(io_message 5010) err.txt
run_respstat wing.dv wing.rsp 1 junk.dv
expect_no_crash
expect_status 1
expect_same_file <(io_message 5010) err.txt
expect_absent wing.rsp

begin_case bytes_on_the_respstat_command_line
copy_model
run_respstat $'wing\377.dv' wing.rsp
expect_no_crash
expect_status 1
expect_same_file <(printf '     AN ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     DESIGN VARIABLE FILE NOT FOUND\n\n') err.txt
run_respstat wing.dv wing.rsp $'\377' wing.icuser
expect_no_crash
expect_status 2
grep -q -a '^respstat: argument 3' err.txt || bad "no report of the count"
expect_absent wing.rsp
run_respstat wing.dv $'out\377\001.rsp'
expect_no_crash
expect_status 0
[ -s $'out\377\001.rsp' ] || bad "response file with bytes in its name not written"

report
