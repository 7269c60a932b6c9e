#!/bin/bash
# SCRIPT against a far end that plays a login, on a socat pty pair (the
# program started with -l on one end) and over Telnet: an expect matched on
# its tail through noise and a prompt written in two pieces; a fall-back
# send after an expect that does not come; the expect wait of ~w, kept for
# the next SCRIPT; ~c, ~d (its parts 300 ms apart, timed by the far end),
# EOT and the other escapes as bytes on the wire; parity; the transaction
# log; Telnet commands inside the prompts.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
command -v socat >/dev/null || { echo "socat is needed"; exit 77; }
cd "$XB_TMP" || fail "no scratch directory"
PEER="$XB_TESTLIB/scriptpeer.py"
TLOGRUN="$(dirname "$XAMBER")/display_tlog"

# onterm COMMANDS: the program on a terminal of its own (script(1)), so
# that it runs in the foreground and SCRIPT can echo; the commands are
# given with -C, so that SCRIPT echoes as SET SCRIPT ECHO says rather than
# as TAKE ECHO. Extra options before -C in XBOPTS, the program in XBRUN.
onterm() {
  printf '#!/bin/sh\nexec %q %s -Y %s -C %q\n' "${XBRUN:-$XAMBER}" "${XBPRE:-}" "${XBOPTS:-}" "set exit warning off, $1, exit" > run.sh
  chmod +x run.sh
  OUT=$(HOME="$XB_TMP" timeout 60 script -qefc ./run.sh /dev/null </dev/null 2>&1 | tr -d '\r\004\000')
}

# run SCENARIO COMMANDS...: a fresh pty pair, the peer on one end, the
# program on the other running the commands; OUT, the peer's bytes in
# got.hex ("seconds hex" lines), the run's milliseconds in SECS.
N=0
run() {
  local scen=$1
  shift
  N=$((N + 1))
  socat pty,rawer,link="$XB_TMP/sda$$-$N" pty,rawer,link="$XB_TMP/sdb$$-$N" &
  local spid=$!
  wait_links "$XB_TMP/sda$$-$N" "$XB_TMP/sdb$$-$N" || fail "no pty pair"
  python3 "$PEER" "$scen" got.hex pty "$XB_TMP/sdb$$-$N" &
  local ppid=$!
  local t0=$(date +%s%N)
  local cmds
  cmds=$(printf '%s, ' "$@")
  XBOPTS="${XBD:-} -l $XB_TMP/sda$$-$N" onterm "${cmds%, }"
  SECS=$(( ($(date +%s%N) - t0) / 1000000 ))
  kill "$ppid" 2>/dev/null
  wait "$ppid" 2>/dev/null
  kill "$spid" 2>/dev/null
  wait "$spid" 2>/dev/null
}
# The bytes the peer received, as one hex string.
wire() { awk '{ printf "%s", $2 }' got.hex; }
hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }

# --- a login through noise; expects longer than 7 characters match on
# their last 7 ("Password:", and "welcome-bob" with its "-" escaped)
XBD=-d run login 'set script echo on' 'script ready> go login: bob Password: secret welcome~-bob' 'echo S status=\v(status)'
has "$OUT" "^Executing SCRIPT through $XB_TMP/sda$$-1, speed -?[0-9]+\.$" "the banner"
has "$OUT" "^Script successful\.$" "login"
has "$OUT" "^S status=0$" "login status"
has "$OUT" "welcome-bob" "what came is shown"
[ "$(wire)" = "$(hex $'go\rbob\rsecret\r')" ] || fail "login: the wire had $(wire)"
grep -aqF 'SCRIPT string: [ready> *** login: *** Password: *** welcome~-bob]' debug.log ||
  fail "the script in the debug log: $(grep -a 'SCRIPT' debug.log)"
grep -aq secret debug.log && fail "a send in the debug log: $(grep -a secret debug.log)"

# --- an expect that does not come: the fall-back ~r (a CR, and the CR that
# ends every send), then the second expect
run extracr 'script ready> go login: bob ~w3ssword:-~r-ssword: secret welcome-bob' 'echo S status=\v(status)'
has "$OUT" "^S status=0$" "fall-back send"
hasnt "$OUT" "Script successful" "no echo without SET SCRIPT ECHO"
[ "$(wire)" = "$(hex $'go\rbob\r\r\rsecret\r')" ] || fail "fall-back: the wire had $(wire)"

# --- no match: ~w2 fails in 2 to 4 s, and the wait holds for the next SCRIPT
run quiet 'set script echo on' 'script ~w2nomatch' 'echo S status=\v(status)'
has "$OUT" "^Sorry, script failed$" "no match"
has "$OUT" "^S status=1$" "no match fails"
[ "$SECS" -ge 1900 ] && [ "$SECS" -le 5000 ] || fail "~w2 failed after $SECS ms"
run quiet 'script ~w2nomatch' 'script nomatch' 'echo S status=\v(status)'
has "$OUT" "^S status=1$" "no match fails again"
[ "$SECS" -ge 3900 ] && [ "$SECS" -le 8000 ] || fail "two waits of ~w2 took $SECS ms"

# --- ~c, a send of ~w and two digits, ~d parts 300 ms apart, EOT
run prompts 'script go> abc~c go> ~w05 go> de~dfg go> EOT' 'echo S status=\v(status)'
has "$OUT" "^S status=0$" "sends"
[ "$(wire)" = "$(hex $'abc\rdefg\r\004')" ] || fail "sends: the wire had $(wire)"
GAP=$(awk '$2 == "65" { e = $1 } $2 == "66" { f = $1 } END { printf "%d", (f - e) * 1000 }' got.hex)
[ "$GAP" -ge 280 ] && [ "$GAP" -le 1500 ] || fail "~d: the parts came $GAP ms apart"

# --- the escapes as bytes, and ~ with digits by their low three bits
run prompts 'script go> a~b~n~q~s~t~x~"~'"'"'~101~19~7~z~c go> BREAK go> EOT' 'echo S status=\v(status)'
has "$OUT" "^S status=0$" "escapes"
W=$(wire)
case "$W" in
  61080a3f20091122274109077a*04) ;;
  *) fail "escapes: the wire had $W" ;;
esac

# --- parity: every byte sent carries it; what comes is compared on 7 bits
run prompts 'set parity even' 'script go> ab~c go> EOT' 'echo S status=\v(status)'
has "$OUT" "^S status=0$" "parity"
[ "$(wire)" = e1e284 ] || fail "even parity: the wire had $(wire)"

# --- the session log: what came (a text log drops the CRs); what went only
# in half duplex; BREAK and EOT by name
run prompts 'log session sfull.txt' 'script go> ab go> BREAK' 'close session' \
  'set duplex half' 'log session shalf.txt' 'script go> cd go> EOT' 'close session' 'echo S status=\v(status)'
has "$OUT" "^S status=0$" "session log"
SF=$(cat sfull.txt 2>/dev/null)
case "$SF" in go\>*go\>\{BREAK\}*) ;; *) fail "session log, full duplex: [$SF]" ;; esac
case "$SF" in *ab*) fail "full duplex logged a send: [$SF]" ;; esac
SH=$(cat shalf.txt 2>/dev/null)
case "$SH" in go\>*cd*go\>*'<EOT>'*) ;; *) fail "session log, half duplex: [$SH]" ;; esac
grep -q $'\r' shalf.txt sfull.txt && fail "a text session log kept a CR"

# --- the transaction log
XBRUN=$TLOGRUN XBPRE="tlog.txt 1 -" run login 'script ready> go login: bob Password: secret welcome~-bob'
[ -s tlog.txt ] || fail "no transaction log"
grep -q '^expecting sequence login:$' tlog.txt && grep -q '^expecting sequence ssword:$' tlog.txt || fail "tlog expect: $(cat tlog.txt)"
grep -q '^returning with got-it code: 1$' tlog.txt || fail "tlog got-it: $(cat tlog.txt)"
grep -q '^received sequence: ' tlog.txt || fail "tlog received: $(cat tlog.txt)"
grep -q '^Script successful\.$' tlog.txt || fail "tlog success: $(cat tlog.txt)"
grep -q 'secret' tlog.txt && fail "a send in the transaction log: $(cat tlog.txt)"

# --- Telnet: IAC DO TERMINAL-TYPE inside the prompts; the CR of a send is
# followed as SET TELNET NEWLINE-MODE says
tnrun() {  # tnrun SCENARIO COMMANDS: the peer as a Telnet server
  rm -f tnport
  python3 "$PEER" "$1" got.hex telnet tnport &
  local ppid=$!
  wait_file tnport || fail "Telnet peer did not start"
  onterm "set host /nowait 127.0.0.1 $(cat tnport) /telnet, $2"
  wait "$ppid"
}
tnrun login 'set script echo on, script ready> go login: bob ssword: secret welcome-bob, echo S status=\v(status)'
has "$OUT" "^Executing SCRIPT to host 127\.0\.0\.1:[0-9]+\.$" "Telnet banner"
has "$OUT" "^Script successful\.$" "Telnet login"
has "$OUT" "^S status=0$" "Telnet status"
[ "$(wire)" = "$(hex $'go\r\nbob\r\nsecret\r\n')" ] || fail "Telnet: the data had $(wire)"
for c in 'on|610d0a' 'cr-nul|610d00' 'lf|610a' 'raw|610d'; do
  tnrun prompts "set telnet newline-mode nvt ${c%|*}, script go> a go> EOT, echo S status=\v(status)"
  has "$OUT" "^S status=0$" "newline mode ${c%|*}"
  [ "$(wire)" = "${c#*|}04" ] || fail "newline mode ${c%|*}: the data had $(wire)"
done
exit 0
