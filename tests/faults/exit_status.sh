#!/usr/bin/env bash
# The exit status tells success from failure: 0 only after " Successfully
# created file: ", 1 after every other message that ends a run (the
# programmer-error stop of the card writer included), 2 after a "cannot"
# report of the platform.
source "$(dirname "$0")/fault_lib.bash"

# A comma-form element card whose values rebuild to more than 80 columns.
wide_card_model() {
  sed 's/^ctria3,103,10,1,2,5$/ctria3,103,10,1111111111,2222222222,5555555555,6666666666,7777777777,8888888888,9999999999/' \
    wing.bdf > wide.bdf
  grep -q '^ctria3,103,10,1111111111' wide.bdf || bad "no wide card made"
  mv wide.bdf wing.bdf
}

# name | how the case folder is made | answers | exit status | last line
# of standard error (or of standard output, after "stdout:")
cases=(
  "success||$MODEL_ANSWERS|0| Successfully created file: $MODEL_DECK"
  "levels_asked_again||wing.bdf"$'\n\n'"0"$'\n'"5"$'\n\n'"|0| Successfully created file: $MODEL_DECK"
  "blank_first_answer||"$'\n'"|1|  No input!"
  "end_of_input||wing.bdf"$'\n'"|1|  No input!"
  "input_missing|rm wing.bdf|$MODEL_ANSWERS|1|        IOSTAT =        2"
  "results_missing|rm wing.DNS|$MODEL_ANSWERS|1|        IOSTAT =        2"
  "cycle_not_found||wing.bdf"$'\n\n5\n'"7"$'\n'"|1|        or invalid topology result data"
  "results_unreadable|sed -i 's/^\(     10[12]\) .*/\1 x.xx/' wing.DNS|$MODEL_ANSWERS|1| Error: Could not read topology result data"
  "name_too_long||$(printf 'n%.0s' $(seq 81))"$'\n'"|1| Error: Input data file name too long: $(printf 'n%.0s' $(seq 81))"
  "deck_is_the_input|ln -s wing.bdf $MODEL_DECK|$MODEL_ANSWERS|1| Error: Output file is an input file: $MODEL_DECK"
  "programmer_error|wide_card_model|$MODEL_ANSWERS|1|stdout:  Programmer error in STVSWL"
  "deck_cannot_be_written|ln -s /dev/full $MODEL_DECK|$MODEL_ANSWERS|2|stratavis: cannot write $MODEL_DECK: No space left on device"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -d '' name setup answers want_status want_last <<<"$entry"
  want_last=${want_last%$'\n'}
  begin_case "$name"
  copy_model
  [ -n "$setup" ] && eval "$setup"
  run_stratavis "$answers"
  expect_no_crash
  expect_status "$want_status"
  if [ "${want_last#stdout:}" != "$want_last" ]; then
    last=$(tail -n 1 out.txt)
    [ "$last" = "${want_last#stdout:}" ] || bad "last line of standard output: '$last'"
  else
    expect_last_stderr_line "$want_last"
  fi
done

report
