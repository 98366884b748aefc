#!/usr/bin/env bash
# The deck is never one of the inputs: when the deck's name is the input
# data file or the topology results file (through a symbolic or a hard
# link, or typed as the results name), the run ends before anything is
# written, with a message naming the deck, and both inputs stay as they
# were.
source "$(dirname "$0")/fault_lib.bash"

# name | how the deck's name is made one of the inputs | answers
cases=(
  "symbolic_link_to_the_input|ln -s wing.bdf $MODEL_DECK|$MODEL_ANSWERS"
  "hard_link_to_the_input|ln wing.bdf $MODEL_DECK|$MODEL_ANSWERS"
  "chain_of_links_to_the_input|ln -s wing.bdf a.lnk; ln -s a.lnk $MODEL_DECK|$MODEL_ANSWERS"
  "symbolic_link_to_the_results|ln -s wing.DNS $MODEL_DECK|$MODEL_ANSWERS"
  "hard_link_to_the_results|ln wing.DNS $MODEL_DECK|$MODEL_ANSWERS"
  "results_typed_as_the_deck|cp wing.DNS $MODEL_DECK|wing.bdf"$'\n'"$MODEL_DECK"$'\n5\n\n'
  "results_through_another_folder|mkdir sub; cp wing.DNS $MODEL_DECK|wing.bdf"$'\n'"sub/../$MODEL_DECK"$'\n5\n\n'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -d '' name setup answers <<<"$entry"
  answers=${answers%$'\n'}$'\n'
  begin_case "$name"
  copy_model
  eval "$setup"
  cp wing.bdf input.before
  cp "$(readlink -f "$MODEL_DECK")" deck.before
  cp wing.DNS results.before
  run_stratavis "$answers"
  expect_no_crash
  expect_status 1
  expect_no_success
  expect_last_stderr_line " Error: Output file is an input file: $MODEL_DECK"
  expect_same_file input.before wing.bdf
  expect_same_file results.before wing.DNS
  expect_same_file deck.before "$MODEL_DECK"
  extra=$(find . -name '.*' ! -name . | head -1)
  [ -z "$extra" ] || bad "a new file is left: $extra"
done

# A deck that merely shares the input's content is no input: replaced.
begin_case copy_of_the_input_is_replaced
copy_model
cp wing.bdf "$MODEL_DECK"
run_stratavis "$MODEL_ANSWERS"
expect_status 0
expect_success "$MODEL_DECK"
expect_same_file "$EXAMPLES/wing.bdf" wing.bdf
cmp -s wing.bdf "$MODEL_DECK" && bad "the deck was not replaced"

report
