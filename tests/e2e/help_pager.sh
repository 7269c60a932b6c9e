#!/bin/bash
# HELP on a real terminal (tmux, TERM=xterm): "?" after HELP offers the
# help-only topics, long texts pause with "more?" after the screen's height
# less 3 lines (n stops at once, without the closing blank line; space goes
# on), and HELP alone counts the lines of its heading against the first page.
source "$XB_TESTLIB/common.sh"
command -v tmux >/dev/null || exit 77
source "$XB_TESTLIB/tmuxterm.sh"

# ---- "?" in the topic field ----
start 100 30 "$XB_TMP"
$TM send-keys 'help wi?'
waitcur "Xb>help wi"
screen_ | grep -qx ' wildcards' || { screen_ >&2; fail "help wi? does not offer wildcards"; }
screen_ | grep -q 'Xb>help wi? Xamber command, one of the following:' || { screen_ >&2; fail "help wi? heading"; }
$TM send-keys C-u 'help ?'
waitfor '^Xb>help ? .*one of the following'
page_on
waitcur "Xb>help "
for t in extended-options function options regular-expressions wildcards; do
  screen_ | grep -q " $t " || screen_ | grep -q " $t\$" || { screen_ >&2; fail "help ? does not offer $t"; }
done
screen_ | grep -q 'or the name of a macro' && { screen_ >&2; fail "help ? offers macros"; }
$TM send-keys C-u 'help func' Escape
waitcur "Xb>help function "

# ---- A long text: a blank line and 27 lines, then "more?" ----
$TM send-keys C-u 'help send' Enter
waitcur "more? "
got=$(screen_ | awk '/^Xb>help send$/ { n = 0; on = 1; next } on && /more\?/ { print n; on = 0 } on { n++ }' | tail -1)
[ "$got" = 28 ] || { screen_ >&2; fail "help send paged after $got lines, not 1 + 27"; }
$TM send-keys n
waitcur "Xb>"
# n stops at once: the prompt comes right after "more?", no closing blank line.
after=$(screen_ | awk '/^more\?/ { buf = ""; on = 1; next } on { buf = buf $0 "|" } END { print buf }')
[[ $after == "Xb>|"* ]] || { screen_ >&2; fail "after n: '$after'"; }
$TM send-keys 'help send' Enter
waitcur "more? "
page_on
waitcur "Xb>"
screen_ | grep -q 'SET TRANSFER, ADD SEND-LIST, STATISTICS, WHERE.' || { screen_ >&2; fail "help send did not go on to its end"; }

# ---- HELP alone in a 12-line window: the heading counts ----
start 100 12 "$XB_TMP"
$TM send-keys 'help' Enter
waitcur "more? "
screen_ | grep -q '  Type NEWS    for news about new features.' || { screen_ >&2; fail "first page of help"; }
screen_ | grep -q 'Type SUPPORT' && { screen_ >&2; fail "help paged after the heading's lines were counted late"; }
$TM send-keys ' '
waitcur "Xb>"
screen_ | grep -q 'Type HELP OPTIONS for help with command-line options.' || { screen_ >&2; fail "rest of help"; }
exit 0
