#!/bin/bash
# "?" listings and file-name completion on a real terminal (tmux, TERM=xterm):
# keywords in columns, ESC completion in a file field with its bell, "?" in
# a file field in columns, and the "more?" pager of both listers in a 100x30
# and a 60x12 window.
source "$XB_TESTLIB/common.sh"
command -v tmux >/dev/null || exit 77

D=$XB_TMP/d G=$XB_TMP/greek M=$XB_TMP/many
mkdir -p "$D/mail" "$G" "$M"
touch "$D/makefile"
for n in alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi \
    omicron pi rho sigma tau upsilon; do touch "$G/$n"; done
for i in $(seq -w 1 300); do touch "$M/file-number-$i"; done

source "$XB_TESTLIB/tmuxterm.sh"

# ---- Keywords in columns; ESC completion in a file field ----
start 100 30 "$D"
$TM send-keys 'se?'
waitfor 'Xb>se? Command, one of the following:$'
screen_ | grep -qx ' send    server  set' || { screen_ >&2; fail "se? columns"; }
waitcur "Xb>se"
$TM send-keys C-u 'take ma' Escape
waitbell 1
sleep 0.2
[ "$(curline)" = "Xb>take ma" ] || fail "take ma ESC changed the line: '$(curline)'"
$TM send-keys 'k' Escape
waitcur "Xb>take makefile "
b=$(bells)
$TM send-keys C-u 'take ..' Escape
waitcur "Xb>take ../"
$TM send-keys C-u 'take mai' Escape
waitcur "Xb>take mail/"
waitbell $((b + 1))
b=$(bells)
$TM send-keys C-u 'take .' Escape
waitbell $((b + 1))
[ "$(curline)" = "Xb>take ." ] || fail "take . ESC: '$(curline)'"
$TM send-keys C-u 'cd ma' Escape
waitbell $((b + 2))
$TM send-keys 'i' Escape
waitcur "Xb>cd mail/ "

# ---- "?" in a file field: sorted, down the columns ----
start 100 30 "$G"
$TM send-keys 'take ?'
waitfor 'Xb>take ? Xamber command file, one of the following:$'
waitcur "Xb>take "
got=$(screen_ | sed -n '/one of the following:$/,/^Xb>take$/p')
want="Xb>take ? Xamber command file, one of the following:
 alpha    delta    eta      iota     lambda   nu       pi       sigma    theta    xi
 beta     epsilon  gamma    kappa    mu       omicron  rho      tau      upsilon  zeta

Xb>take"
[ "$got" = "$want" ] || { printf '%s\n' "$got" >&2; fail "file listing layout"; }
$TM send-keys 'z?'
waitcur "Xb>take z"
screen_ | grep -qx ' zeta' || { screen_ >&2; fail "z? listing"; }
$TM send-keys 'q?'
waitfor 'Xb>take zq? Xamber command file?No files match - zq$'

# ---- The pager: 100x30 stops after 28 lines, n stops, space goes on ----
start 100 30 "$M"
$TM send-keys 'take f?'
waitcur "more? "
[ "$(paged 'Xamber command file')" = 28 ] || { screen_ >&2; fail "first page not 28 lines"; }
$TM send-keys n
waitcur "Xb>take f"
screen_ | grep -q 'file-number-029' && fail "n did not stop the listing"
$TM send-keys '?'
waitcur "more? "
$TM send-keys ' '
waitcur "more? "
$TM send-keys ' '
waitcur "Xb>take f"
screen_ | grep -qx ' file-number-060  file-number-120  file-number-180  file-number-240  file-number-300' ||
  { screen_ >&2; fail "last row of the listing"; }

# ---- 60x12: the pager after 10 lines, for files and for keywords ----
start 60 12 "$M"
$TM send-keys 'take file-number-1?'
waitcur "more? "
[ "$(paged 'Xamber command file')" = 10 ] || { screen_ >&2; fail "60x12 page not 10 lines"; }
$TM send-keys n
waitcur "Xb>take file-number-1"
$TM send-keys C-u '?'
waitcur "more? "
[ "$(paged ' Command, one of the following')" = 10 ] || { screen_ >&2; fail "60x12 keyword page not 10 lines"; }
page_on
waitcur "Xb>"
screen_ | grep -q ' xecho' || { screen_ >&2; fail "keyword listing did not go on to the end"; }
exit 0
