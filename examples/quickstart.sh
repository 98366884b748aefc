#!/usr/bin/env bash
# Builds both programs and runs them on the example model, in
# build/example/: stratavis with its four answers piped in (input name,
# default results name, 5 levels, last cycle), then respstat in response
# mode and in derivative mode.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake --preset default >/dev/null
cmake --build --preset default --target stratavis respstat >/dev/null
work=$top/build/example
mkdir -p "$work"
cp "$top"/examples/wing.bdf "$top"/examples/wing.DNS \
   "$top"/examples/wing.dv "$top"/examples/wing.icuser "$work"/
cd "$work"
printf 'wing.bdf\n\n5\n\n' | "$top"/build/default/stratavis/stratavis
"$top"/build/default/respstat/respstat wing.dv wing.resp
"$top"/build/default/respstat/respstat wing.dv wing.dresp 2 wing.icuser
echo
echo "In $work:"
echo "  wing02.dat  the visualisation deck (cycle 2, five levels)"
echo "  wing.resp   mean and standard deviation of wing.dv"
echo "  wing.dresp  their derivatives for the codes in wing.icuser"
