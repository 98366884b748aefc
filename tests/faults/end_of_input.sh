#!/usr/bin/env bash
# End of input at every prompt of stratavis, with and without a line end
# after the last answer given: " No input!" (two blanks in all), exit
# status 1, no further prompt, no deck. A last answer without a line end is
# still an answer.
source "$(dirname "$0")/fault_lib.bash"

prompts=(" Enter the input data file name "
         " Enter the topology results file name [wing.DNS]"
         " Enter number of levels [10]"
         " Enter design cycle number [last]")
answers=("wing.bdf" "" "5" "")

for given in 0 1 2 3; do
  begin_case "end_of_input_after_${given}_answers"
  copy_model
  input=""
  expected=""
  for ((k = 0; k < given; k++)); do
    input+="${answers[k]}"$'\n'
    expected+="${prompts[k]}"$'\n'
  done
  expected+="${prompts[given]}"$'\n'"  No input!"$'\n'
  run_stratavis "$input"
  expect_no_crash
  expect_status 1
  expect_same_file <(printf '%s' "$expected") err.txt
  expect_stdout_empty
  expect_absent "$MODEL_DECK"
done

begin_case answers_without_a_final_line_end
copy_model
run_stratavis $'wing.bdf\n\n5\nlast'
expect_no_crash
expect_status 0
expect_success "$MODEL_DECK"
run_stratavis 'wing.bdf'
expect_no_crash
expect_status 1
expect_last_stderr_line "  No input!"

begin_case standard_input_empty
copy_model
"$STRATAVIS" </dev/null >out.txt 2>err.txt
status=$?
expect_no_crash
expect_status 1
expect_same_file <(printf ' Enter the input data file name \n  No input!\n') err.txt

begin_case end_of_input_while_asked_again
copy_model
# Invalid answers are asked again; the input ends during the asking.
run_stratavis $'wing.bdf\n\n0\nten\n12\n'
expect_no_crash
expect_status 1
expect_last_stderr_line "  No input!"
expect_absent "$MODEL_DECK"
run_stratavis $'wing.bdf\n\n5\nfirst\n'
expect_no_crash
expect_status 1
expect_last_stderr_line "  No input!"
expect_stderr_has " Error: Invalid design cycle number -- Reenter"
expect_absent "$MODEL_DECK"

report
