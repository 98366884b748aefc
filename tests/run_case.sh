#!/usr/bin/env bash
# Runs one end-to-end case: a folder that holds the program's input files,
# its answers or arguments, and what must come out.
#
#   run_case.sh <program> <case folder>
#
# Case folder:
#   input/            files copied into a fresh working folder first
#   shared            files shared by several cases, one a line, named from
#                     the repository's root (e.g. examples/wing.bdf): each
#                     is copied into the working folder under its own name
#                     before input/ (optional)
#   answers           standard input (optional; empty when missing)
#   args              command-line arguments, one per line (optional)
#   expected_stderr   standard error, exact (optional)
#   expected_stdout   standard output, exact (optional; empty when missing)
#   expected_status   exit status (optional; 0 when missing)
#   expected/         every file here must exist afterwards with this content
#   absent            names of files that must not exist afterwards (optional)
set -u
program=$1
case_dir=$2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -f "$case_dir/shared" ]; then
  while IFS= read -r f || [ -n "$f" ]; do
    [ -z "$f" ] && continue
    cp "$root/$f" "$work/" || { echo "shared file $f missing"; exit 1; }
  done < "$case_dir/shared"
fi
if [ -d "$case_dir/input" ]; then cp -R "$case_dir/input/." "$work/"; fi
args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r a || [ -n "$a" ]; do args+=("$a"); done < "$case_dir/args"
fi
answers=/dev/null
[ -f "$case_dir/answers" ] && answers="$case_dir/answers"
(cd "$work" && "$program" "${args[@]}" < "$answers" > "$work/.stdout" 2> "$work/.stderr")
status=$?
fail=0
want_status=0
[ -f "$case_dir/expected_status" ] && want_status=$(cat "$case_dir/expected_status")
if [ "$status" != "$want_status" ]; then
  echo "exit status $status, expected $want_status"; fail=1
fi
compare() {  # what, expected file, actual file
  if ! cmp -s "$2" "$3"; then
    echo "--- $1 differs:"; diff "$2" "$3" | head -40; fail=1
  fi
}
if [ -f "$case_dir/expected_stderr" ]; then
  compare "standard error" "$case_dir/expected_stderr" "$work/.stderr"
fi
if [ -f "$case_dir/expected_stdout" ]; then
  compare "standard output" "$case_dir/expected_stdout" "$work/.stdout"
else
  compare "standard output" /dev/null "$work/.stdout"
fi
if [ -d "$case_dir/expected" ]; then
  for f in $(cd "$case_dir/expected" && find . -type f | sort); do
    if [ ! -f "$work/$f" ]; then echo "missing file $f"; fail=1; continue; fi
    compare "file $f" "$case_dir/expected/$f" "$work/$f"
  done
fi
if [ -f "$case_dir/absent" ]; then
  while IFS= read -r f; do
    [ -z "$f" ] && continue
    if [ -e "$work/$f" ]; then echo "file $f must not exist"; fail=1; fi
  done < "$case_dir/absent"
fi
exit $fail
