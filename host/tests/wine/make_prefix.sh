#!/bin/sh
# Makes the fresh Wine prefix that the host's tests share during one CTest run, at $WINEPREFIX;
# a prefix left there by an earlier run goes first. Needs an X display (run under xvfb-run).
#   make_prefix.sh <wine64> <wineserver>
set -eu
: "${WINEPREFIX:?names no prefix}"
wine64=$1
wineserver=$2
rm -rf "$WINEPREFIX"
"$wine64" wineboot --init
"$wineserver" -w
