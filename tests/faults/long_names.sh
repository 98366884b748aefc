#!/usr/bin/env bash
# No name is cut: a name answer longer than 80 columns ends the run with
# the "too long" message quoting the whole answer, before a file of that
# name is opened (a file named by its first 80 columns is not touched).
# Blanks after a name are no part of it.
source "$(dirname "$0")/fault_lib.bash"

cols() { printf "$1%.0s" $(seq "$2"); }

# name | answers | the last line of standard error
long81="$(cols w 77).bdf"
long300="$(cols r 300)"
cases=(
  "input_name_of_81_columns|$long81"$'\n'"| Error: Input data file name too long: $long81"
  "input_name_of_300_columns|$long300"$'\n'"| Error: Input data file name too long: $long300"
  "results_name_of_300_columns|wing.bdf"$'\n'"$long300"$'\n'"| Error: Topology results file name too long: $long300"
  "folders_of_81_columns|$(cols d 70)/$(cols e 6)/wing.bdf"$'\n'"| Error: Input data file name too long: $(cols d 70)/$(cols e 6)/wing.bdf"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -d '' name answers want <<<"$entry"
  want=${want%$'\n'}
  begin_case "$name"
  copy_model
  # The files that a cut name would open.
  cp wing.bdf "${long81:0:80}"
  cp wing.DNS "${long300:0:80}"
  run_stratavis "$answers"
  expect_no_crash
  expect_status 1
  expect_no_success
  expect_last_stderr_line "$want"
  n=$(ls | wc -l)
  [ "$n" = 8 ] || bad "files: $(ls | tr '\n' ' ')"
done

begin_case names_followed_by_blanks
copy_model
run_stratavis "wing.bdf$(cols ' ' 200)"$'\n'"wing.DNS$(cols ' ' 200)"$'\n5\n\n'
expect_no_crash
expect_status 0
expect_success "$MODEL_DECK"

report
