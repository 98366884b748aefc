#!/usr/bin/env bash
# A full disk while the deck or the response file is written: the program
# reports the failed write and ends with a non-zero status, never with the
# success message. Three ways: a deck name that leads to /dev/full, a limit
# on the file size, and a small tmpfs (as root, where it can be mounted).
source "$(dirname "$0")/fault_lib.bash"

# A model whose deck is well above the limits below: the example with many
# grid points before its elements.
big_model() {
  copy_model
  awk 'NR == FNR && /^BEGIN BULK/ { print; for (i = 100; i < 20100; i++)
         printf "GRID    %-8d        %-8s%-8s%-8s\n", i, "1.0", "2.0", "3.0"; next }
       { print }' wing.bdf > big.bdf
  mv big.bdf wing.bdf
}

begin_case deck_on_dev_full
copy_model
ln -s /dev/full "$MODEL_DECK"
run_stratavis "$MODEL_ANSWERS"
expect_no_crash
expect_status 2
expect_last_stderr_line "stratavis: cannot write $MODEL_DECK: No space left on device"
expect_no_success
expect_stdout_empty

begin_case deck_over_the_file_size_limit
big_model
# The limit is 256 KiB; the program ignores the signal of a write past it,
# so the write fails with EFBIG. An earlier deck stays as it was, and the
# new file is gone.
echo "earlier deck" > "$MODEL_DECK"
printf '%s' "$MODEL_ANSWERS" |
  (ulimit -f 256; exec "$STRATAVIS") >out.txt 2>err.txt
status=$?
expect_no_crash
expect_status 2
expect_last_stderr_line "stratavis: cannot write $MODEL_DECK: File too large"
expect_no_success
[ "$(cat "$MODEL_DECK")" = "earlier deck" ] || bad "the earlier deck changed"
ls -A | grep -q -- '\.new-' && bad "a new file was left behind"

begin_case deck_on_a_full_tmpfs
if [ "$(id -u)" != 0 ]; then
  skip_case "needs root to mount a tmpfs"
else
  mkdir small
  if ! mount -t tmpfs -o size=1m tmpfs small 2>/dev/null; then
    skip_case "tmpfs cannot be mounted here"
  else
    cleanup_steps+=("umount '$WORK/deck_on_a_full_tmpfs/small'")
    big_model
    mv wing.bdf wing.DNS small/
    run_stratavis $'small/wing.bdf\n\n5\n\n'
    expect_no_crash
    expect_status 2
    expect_last_stderr_line "stratavis: cannot write small/$MODEL_DECK: No space left on device"
    expect_no_success
    cmp -s small/wing.DNS "$EXAMPLES/wing.DNS" || bad "results file changed"
  fi
fi

begin_case response_file_on_dev_full
copy_model
run_respstat wing.dv /dev/full
expect_no_crash
expect_status 2
expect_last_stderr_line "respstat: cannot write /dev/full: No space left on device"
run_respstat wing.dv /dev/full 2 wing.icuser
expect_no_crash
expect_status 2
expect_last_stderr_line "respstat: cannot write /dev/full: No space left on device"

begin_case response_file_over_the_file_size_limit
copy_model
# Standard error goes through a pipe: a file would be held to the limit too.
(ulimit -f 0; exec "$RESPSTAT" wing.dv wing.rsp 2 wing.icuser) \
  </dev/null 2>&1 >/dev/null | cat >err.txt
status=${PIPESTATUS[0]}
: >out.txt
expect_no_crash
expect_status 2
expect_last_stderr_line "respstat: cannot write wing.rsp: File too large"
[ ! -e wing.rsp ] || bad "wing.rsp was made"
ls -A | grep -q -- '\.new-' && bad "a new file was left behind"

report
