#!/usr/bin/env bash
# CR line ends: a CR right before a line's LF belongs to the line end, so a
# CR LF file gives what its LF twin gives; any other CR is an ordinary
# character (a file of CR line ends alone is one line).
source "$(dirname "$0")/fault_lib.bash"

crlf() { sed 's/$/\r/' "$1"; }

begin_case mixed_line_ends_give_the_lf_result
copy_model
run_stratavis "$MODEL_ANSWERS"
mv "$MODEL_DECK" lf.dat
# Every second line of the deck and of the results file with CR LF.
awk '{ printf "%s%s\n", $0, (NR % 2 ? "\r" : "") }' wing.bdf > mixed.bdf
awk '{ printf "%s%s\n", $0, (NR % 2 ? "" : "\r") }' wing.DNS > mixed.DNS
run_stratavis $'mixed.bdf\r\n\n5\r\n\n'
expect_no_crash
expect_status 0
expect_success mixed02.dat
expect_same_file lf.dat mixed02.dat

begin_case crlf_for_respstat
copy_model
run_respstat wing.dv lf.rsp 2 wing.icuser
crlf wing.dv > crlf.dv
crlf wing.icuser > crlf.icuser
run_respstat crlf.dv crlf.rsp 2 crlf.icuser
expect_no_crash
expect_status 0
expect_same_file lf.rsp crlf.rsp
run_respstat wing.dv lf2.rsp
run_respstat crlf.dv crlf2.rsp
expect_same_file lf2.rsp crlf2.rsp

begin_case other_carriage_returns_are_characters
copy_model
# A comment with CR CR LF keeps one CR; a CR inside a card line is part of
# its field, so the element card does not read and is left out.
{
  sed -n '1,/^BEGIN BULK/p' wing.bdf
  printf '$ note\r\r\n'
  printf 'CQUAD4       7\r1      10       1       2       5       4\n'
  sed -n '/^BEGIN BULK/,$p' wing.bdf | sed 1d
} > cr.bdf
cp wing.DNS cr.DNS
run_stratavis $'cr.bdf\n\n5\n\n'
expect_no_crash
expect_status 0
expect_success cr02.dat
cmp -s <(printf '$ note\r\n') <(grep -a '^\$ note' cr02.dat) ||
  bad "the CR before CR LF is not kept"
if grep -a -q $'^CQUAD4  7\r' cr02.dat; then bad "card with a CR in a field written"; fi
# A file of CR line ends alone is one line: the whole file is the head of
# the input data file, without a BEGIN line, which ends the run; and no
# design-variable value for respstat (its first line does not read as a
# number).
tr '\n' '\r' < wing.bdf > cronly.bdf
cp wing.DNS cronly.DNS
run_stratavis $'cronly.bdf\n\n5\n\n'
expect_no_crash
expect_status 1
expect_no_success
expect_last_stderr_line " Error: No BEGIN line found in cronly.bdf"
expect_absent cronly02.dat
tr '\n' '\r' < wing.dv > cronly.dv
run_respstat cronly.dv cronly.rsp
expect_no_crash
expect_status 1
expect_same_file <(printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT =     5010\n\n') err.txt
# Answers with CR LF and a CR-only answer line: the CR-only name is one
# name with CRs inside, which does not exist.
run_stratavis $'wing.bdf\r\nwing.DNS\r\n5\r\nlast\r\n'
expect_status 0
expect_success "$MODEL_DECK"
run_stratavis $'wing.bdf\r\r5\r\r'
expect_no_crash
expect_status 1
expect_last_stderr_line "        IOSTAT =        2"

report
