#!/usr/bin/env bash
# SCREEN and CLS at command level: the terminal's own sequences (ANSI when
# the terminal has none), with their status.
. "$XB_TESTLIB/common.sh"
cd "$XB_TMP"
printf 'screen move-to 3 4\necho [\\v(status)]\ncls\necho [\\v(status)]\nscreen cleol\nscreen move-to 0 1\n' \
  | TERM=dumb HOME="$XB_TMP" timeout 10 "$XAMBER" -Y > out 2>&1
want=$(printf '\033[3;4H[0]\n\033[;H\033[2J[0]\n\033[K?Row and Column must be 1 or greater\n')
[ "$(head -c ${#want} out)" = "$want" ] || { od -c out | head -20; fail "SCREEN/CLS output"; }
exit 0
