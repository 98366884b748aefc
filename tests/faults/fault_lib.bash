# Shared by the end-to-end fault scripts (sourced, not run).
#
# Each script is run as   bash <script> <stratavis> <respstat>
# in a fresh working folder; it checks every case, prints one line per
# failed check, and ends with "N passed, N failed" (and ", N skipped").
# Exit status: 0 all passed, 1 a check failed, 77 every case was skipped.
set -u
STRATAVIS=$1
RESPSTAT=$2
EXAMPLES=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/faults.XXXXXX")
cleanup_steps=()
cleanup() {
  local step
  for step in "${cleanup_steps[@]}"; do eval "$step"; done
  rm -rf "$WORK"
}
trap cleanup EXIT
cd "$WORK" || exit 1

passed=0
failed=0
skipped=0
case_name=""
case_failed=0

# begin_case NAME: a fresh, empty case folder, entered.
begin_case() {
  finish_case
  case_name=$1
  case_failed=0
  mkdir -p "$WORK/$case_name"
  cd "$WORK/$case_name" || exit 1
}

finish_case() {
  if [ -n "$case_name" ]; then
    if [ "$case_failed" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  fi
  case_name=""
}

# skip_case REASON: the current case is not counted as run.
skip_case() {
  echo "skip $case_name: $1"
  skipped=$((skipped + 1))
  case_name=""
}

bad() {
  echo "FAIL $case_name: $*"
  case_failed=1
}

# run_stratavis ANSWERS: runs stratavis with ANSWERS, as they are, on its
# standard input; sets $status, and leaves out.txt and err.txt.
run_stratavis() {
  printf '%s' "$1" | "$STRATAVIS" >out.txt 2>err.txt
  status=$?
}

# run_respstat ARGS...: sets $status, leaves out.txt and err.txt.
run_respstat() {
  "$RESPSTAT" "$@" </dev/null >out.txt 2>err.txt
  status=$?
}

expect_status() {
  [ "$status" = "$1" ] || bad "exit status $status, expected $1"
}

# The process ended by itself: no signal, no sanitizer report.
expect_no_crash() {
  if [ "$status" -ge 128 ]; then bad "ended by signal $((status - 128))"; fi
  if grep -q -a -E 'Sanitizer|runtime error' err.txt out.txt; then
    bad "sanitizer report"
  fi
}

expect_stderr_has() {
  grep -q -a -F -x -e "$1" err.txt || {
    bad "standard error lacks the line: $1"
    sed 's/^/    | /' err.txt | head -20
  }
}

expect_last_stderr_line() {
  local last
  last=$(tail -n 1 err.txt)
  [ "$last" = "$1" ] || bad "last line of standard error: '$last', expected '$1'"
}

expect_no_success() {
  if grep -q -a 'Successfully' err.txt; then bad "success reported"; fi
}

expect_success() {
  grep -q -a -x -F " Successfully created file: $1" err.txt ||
    bad "no success message for $1"
}

expect_stdout_empty() {
  [ ! -s out.txt ] || bad "standard output not empty"
}

expect_absent() {
  [ ! -e "$1" ] || bad "$1 must not exist"
}

# expect_same_file EXPECTED ACTUAL
expect_same_file() {
  cmp -s "$1" "$2" || bad "$2 differs from $1"
}

# Every line of a deck at most 101 characters.
expect_lines_at_most() {
  local width=$1 file=$2 longest
  longest=$(LC_ALL=C awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' "$file")
  [ "$longest" -le "$width" ] || bad "$file has a line of $longest characters"
}

# The example model in the case folder.
copy_model() {
  cp "$EXAMPLES"/wing.bdf "$EXAMPLES"/wing.DNS "$EXAMPLES"/wing.dv \
    "$EXAMPLES"/wing.icuser .
}

# The answers that convert the example model: cycle 2 (the last), 5 levels.
MODEL_ANSWERS=$'wing.bdf\n\n5\n\n'
MODEL_DECK=wing02.dat

report() {
  finish_case
  echo "$passed passed, $failed failed, $skipped skipped"
  if [ "$failed" -gt 0 ]; then exit 1; fi
  if [ "$passed" -eq 0 ] && [ "$skipped" -gt 0 ]; then exit 77; fi
  exit 0
}
