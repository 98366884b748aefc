#!/usr/bin/env bash
# End-to-end cases of respstat as a table: each row runs the program in a
# fresh folder and checks the response file left (its exact bytes, or that
# there is none), standard error and the exit status.
#
#   table.sh <respstat>
#
# Every case starts with the design-variable file wing.dv (the values 1 and
# 3), the ICUSER file wing.icuser (the codes 2 and 1) and the response file
# wing.rsp of an earlier run ("STALE"), then runs its setup.
set -u
respstat=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/respstat-cases.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
passed=0

# Standard error as a row gives it: "E:<detail>" the three-line error
# message, "IO:<status>" the three-line I/O message, "" nothing, any other
# text that one line.
expected_stderr() {
  case $1 in
    "") ;;
    E:*) printf '     AN ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     %s\n\n' "${1#E:}" ;;
    IO:*) printf '     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:\n     IOSTAT = %8s\n\n' "${1#IO:}" ;;
    *) printf '%s\n' "$1" ;;
  esac
}

# Response-file contents for the values 1 and 3.
responses=$' 2.0000000000000E+00\n 1.0000000000000E+00\n'
dave=$' 5.0000000000000E-01\n 5.0000000000000E-01\n'
dsdev=$'-5.0000000000000E-01\n 5.0000000000000E-01\n'
zeros=$' 0.0000000000000E+00\n 0.0000000000000E+00\n'
ABSENT='(absent)'

# check NAME STATUS RESPONSE STDERR SETUP ARG...
#   RESPONSE  the exact content of the response file afterwards, or $ABSENT
#   STDERR    as expected_stderr reads it
#   SETUP     shell commands run in the case folder first (may be empty)
# The response file is wing.rsp unless RSP names another one.
check() {
  local rsp=${RSP:-wing.rsp}
  local name=$1 want_status=$2 want_rsp=$3 want_err=$4 setup=$5
  shift 5
  local dir=$work/$name
  mkdir "$dir"
  (
    cd "$dir" || exit 1
    printf '1\n3\n' > wing.dv
    printf '2\n1\n' > wing.icuser
    printf 'STALE\n' > wing.rsp
    eval "$setup"
    "$respstat" "$@" </dev/null >out.txt 2>err.txt
    echo $? > status.txt
  )
  local fail=0 got_status
  got_status=$(cat "$dir/status.txt")
  if [ "$got_status" != "$want_status" ]; then
    echo "FAIL $name: exit status $got_status, expected $want_status"; fail=1
  fi
  if [ "$(cat "$dir/err.txt"; echo .)" != "$(expected_stderr "$want_err"; echo .)" ]; then
    echo "FAIL $name: standard error:"; cat "$dir/err.txt"; fail=1
  fi
  if [ -s "$dir/out.txt" ]; then echo "FAIL $name: standard output"; fail=1; fi
  if [ "$want_rsp" = "$ABSENT" ]; then
    if [ -e "$dir/$rsp" ] || [ -L "$dir/$rsp" ]; then
      echo "FAIL $name: $rsp left:"; head -3 "$dir/$rsp"; fail=1
    fi
  elif [ ! -f "$dir/$rsp" ]; then
    echo "FAIL $name: no $rsp"; fail=1
  elif [ "$(cat "$dir/$rsp"; echo .)" != "$want_rsp." ]; then
    echo "FAIL $name: $rsp:"; head -5 "$dir/$rsp"; fail=1
  fi
  # No other file is made: neither a new file of the response left beside
  # it nor a file of a cut name.
  local left
  left=$(cd "$dir" && find . -mindepth 1 | sed 's|^\./||' |
           grep -v -x -e wing.dv -e wing.icuser -e wing.rsp -e out.txt \
             -e err.txt -e status.txt -e dv.d -e long -e "$rsp")
  if [ -n "$left" ]; then echo "FAIL $name: files left: $left"; fail=1; fi
  if [ "$fail" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

long=$(printf 'r%.0s' {1..120})  # a response name of 120 characters

# Rows: name, exit status, response file afterwards, standard error, setup,
# then the arguments.
check response_mode 0 "$responses" "" "" \
  wing.dv wing.rsp
check three_arguments 0 "$responses" "" "" \
  wing.dv wing.rsp 2
check count_zero 0 "$responses" "" "rm wing.icuser" \
  wing.dv wing.rsp 0 wing.icuser
check derivatives 0 "$dsdev$dave" "" "" \
  wing.dv wing.rsp 2 wing.icuser
check unknown_code 0 "$dave$zeros" "" "printf '1\n7\n' > wing.icuser" \
  wing.dv wing.rsp 2 wing.icuser
check empty_line_is_0 0 $' 1.3333333333333E+00\n 1.2472191289246E+00\n' "" \
  "printf '1\n\n3\n' > wing.dv" wing.dv wing.rsp
check no_values_response 0 $'                 NaN\n 0.0000000000000E+00\n' "" \
  ": > wing.dv" wing.dv wing.rsp
# The count is read from the whole argument (cut to 8 columns it was 0).
check count_whole 0 "$dsdev$dave" "" "" \
  wing.dv wing.rsp 0000000002 wing.icuser
# Without a response file's name there is nothing to remove.
check too_few_arguments 1 "STALE"$'\n' "E:TWO COMMAND LINE ARGUMENTS EXPECTED" "" \
  wing.dv
check no_dv 1 "$ABSENT" "E:DESIGN VARIABLE FILE NOT FOUND" "rm wing.dv" \
  wing.dv wing.rsp
check no_icuser 1 "$ABSENT" "E:ICUSER FILE NOT FOUND" "rm wing.icuser" \
  wing.dv wing.rsp 1 wing.icuser
check dv_is_a_folder 1 "$ABSENT" "IO:21" "mkdir dv.d" \
  dv.d wing.rsp
check bad_value 1 "$ABSENT" "IO:5010" "printf '1\n2.x\n' > wing.dv" \
  wing.dv wing.rsp
check q_exponent 1 "$ABSENT" "IO:5010" "printf '5.0Q-1\n' > wing.dv" \
  wing.dv wing.rsp
check sign_exponent 1 "$ABSENT" "IO:5010" "printf '5.0-1\n' > wing.dv" \
  wing.dv wing.rsp
check beyond_range 1 "$ABSENT" "IO:5012" "printf '1\n1D309\n' > wing.dv" \
  wing.dv wing.rsp
check bad_code 1 "$ABSENT" "IO:5010" "printf 'x\n' > wing.icuser" \
  wing.dv wing.rsp 1 wing.icuser
check count_above_2 1 "$ABSENT" "E:AT MOST TWO RESPONSE CODES EXPECTED" "" \
  wing.dv wing.rsp 3 wing.icuser
check count_negative 1 "$ABSENT" "E:COUNT OF RESPONSE CODES IS NEGATIVE" "" \
  wing.dv wing.rsp -1 wing.icuser
check count_not_integer 2 "$ABSENT" \
  'respstat: argument 3, the count of response codes, is not an integer: "1.5"' "" \
  wing.dv wing.rsp 1.5 wing.icuser
check too_few_codes 1 "$ABSENT" "E:TOO FEW RESPONSE CODES IN ICUSER FILE" \
  "printf '1\n' > wing.icuser" wing.dv wing.rsp 2 wing.icuser
check empty_icuser 1 "$ABSENT" "E:TOO FEW RESPONSE CODES IN ICUSER FILE" \
  ": > wing.icuser" wing.dv wing.rsp 1 wing.icuser
check no_values 1 "$ABSENT" "E:NO VALUES IN DESIGN VARIABLE FILE" \
  ": > wing.dv" wing.dv wing.rsp 1 wing.icuser
# A response file that is also the design-variable file: written after the
# values are read, kept when they cannot be.
RSP=wing.dv check dv_is_response 0 "$responses" "" "" \
  wing.dv wing.dv
RSP=wing.dv check bad_dv_is_response 1 $'1\n2.x\n' "IO:5010" \
  "printf '1\n2.x\n' > wing.dv" wing.dv wing.dv
# A long name is used whole: the response goes to it, no file of a cut name.
RSP=long/$long check long_name 0 "$responses" "" "mkdir long" \
  wing.dv "long/$long"
RSP=long/$long check long_name_fails 1 "$ABSENT" "IO:5010" \
  "mkdir long; echo STALE > long/$long; echo x > wing.dv" wing.dv "long/$long"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
