#!/usr/bin/env bash
# The converter's deck for generated models, byte for byte: generates each
# model of the digest list with gen_model, runs stratavis on it with the
# listed answers, and compares the SHA-256 digest of the deck with the one
# recorded in the list. The digests are those of the decks as the converter
# is meant to write them, so a difference means a changed output (or a
# changed generator).
#
#   identity_test.sh <gen_model> <stratavis> <digest list>
#   identity_test.sh --record <gen_model> <stratavis> <digest list>
#
# Each line of the list: elements, property cards, cycles, order, number of
# levels, design cycle ("-" for a blank answer: the last cycle), digest.
# --record writes the list anew from the given converter, keeping the
# models' lines and the comments.
set -u
record=0
if [ "${1:-}" = "--record" ]; then record=1; shift; fi
if [ $# -ne 3 ]; then
  echo "usage: identity_test.sh [--record] <gen_model> <stratavis> <digest list>" >&2
  exit 2
fi
gen_model=$1
stratavis=$2
list=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
out=()
while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    '#'* | '') out+=("$line"); continue ;;
  esac
  read -r elements props cycles order levels cycle digest <<< "$line"
  base=m${elements}_${props}_${cycles}_${order}
  if [ ! -f "$work/$base.bdf" ]; then
    (cd "$work" && "$gen_model" "$base" "$elements" "$props" "$cycles" "$order") ||
      { echo "gen_model failed for: $line"; exit 1; }
  fi
  answer=$cycle
  [ "$cycle" = "-" ] && { answer=""; cycle=$((cycles - 1)); }
  deck=$base$(printf '%02d' "$cycle").dat
  rm -f "$work/$deck"
  printf '%s.bdf\n\n%s\n%s\n' "$base" "$levels" "$answer" |
    (cd "$work" && "$stratavis" > .stdout 2> .stderr)
  if [ ! -f "$work/$deck" ] || ! grep -q "Successfully created file" "$work/.stderr"; then
    echo "no deck for: $line"; cat "$work/.stderr"; fail=1; continue
  fi
  got=$(sha256sum "$work/$deck" | cut -d' ' -f1)
  out+=("$elements $props $cycles $order $levels $([ -n "$answer" ] && echo "$answer" || echo -) $got")
  if [ $record -eq 0 ] && [ "$got" != "$digest" ]; then
    echo "deck differs for: $elements $props $cycles $order $levels ${answer:--}"
    echo "  recorded $digest"
    echo "  now      $got"
    fail=1
  fi
done < "$list"
if [ $record -eq 1 ]; then
  printf '%s\n' "${out[@]}" > "$list"
  echo "recorded $(grep -vc '^#' "$list") digests in $list"
fi
exit $fail
