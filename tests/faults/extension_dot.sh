#!/usr/bin/env bash
# The extension dot belongs to the file's own name: a "." in a folder's
# name neither keeps ".dat" off nor ends the base name, and the deck and the
# default results name stand beside the input data file.
source "$(dirname "$0")/fault_lib.bash"

# typed name | the input data file | the default results name | the deck
cases=(
  "../run.1/wing|../run.1/wing.dat|../run.1/wing.DNS|../run.1/wing02.dat"
  "../wingx|../wingx.dat|../wingx.DNS|../wingx02.dat"
  "run.1/wing.bdf|run.1/wing.bdf|run.1/wing.DNS|run.1/wing02.dat"
  "run.1/.wing|run.1/.wing.dat|run.1/.wing.DNS|run.1/.wing02.dat"
  "wing|wing.dat|wing.DNS|wing02.dat"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r typed input results deck <<<"$entry"
  begin_case "name_${typed//[\/.]/_}"
  mkdir -p here/run.1
  cd here || exit 1
  mkdir -p "$(dirname "$input")" "$(dirname "$results")"
  cp "$EXAMPLES/wing.bdf" "$input"
  cp "$EXAMPLES/wing.DNS" "$results"
  run_stratavis "$typed"$'\n\n5\n\n'
  expect_no_crash
  expect_status 0
  expect_stderr_has " Enter the topology results file name [$results]"
  expect_success "$deck"
  [ -s "$deck" ] || bad "$deck not written"
  # Nothing else is created: the input, the results file and the deck.
  created=$(find "$WORK/$case_name" -type f ! -name out.txt ! -name err.txt |
            sort | tr '\n' ' ')
  want=$(for f in "$input" "$results" "$deck"; do realpath -m "$f"; done |
         sort | tr '\n' ' ')
  [ "$created" = "$want" ] || bad "files: $created, expected $want"
done

report
