#!/usr/bin/env bash
# LOG and CLOSE from a script: the default names (session.log in the
# current directory, CX.LOG in the home directory, appended to), a second
# packet log replacing the first, the debug log's header through a command
# and its closing line, the transaction log in the brief and FTP formats as
# SHOW LOGS shows them, a directory refused, CLOSE's answers, and RESET.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"
mkdir home work adir
cd work || fail "no work directory"
W=$(pwd -P)
echo "old record" > ../home/CX.LOG
echo "old transfers" > ftpnew.log
echo "old transfers" > ftpold.log
cat > logs.xb <<'EOF'
log session
echo S1=\v(status)
log cx
log packets p1.log
log packets p2.log
run ls -l /proc/\v(pid)/fd > fds.txt
log debug {| cat > dbg.txt}
close debug-log
set transaction-log brief
log transactions t.log
show logs
close packet-log
close packet-log
echo S2=\v(status)
close debug-log
close session-log
close cx-log
close transaction-log
close transaction-log
close read-file
echo S3=\v(status)
set transaction-log ftp
log transactions ftpnew.log new
log transactions ftpold.log
show logs
log session ../adir
echo S4=\v(status)
echo CX=\v(cx_time)
close
echo S5=\v(status)
exit
EOF
out=$(HOME="$XB_TMP/home" timeout 20 "$XAMBER" logs.xb -Y </dev/null 2>&1 | tr -d '\r')
has() { grep -qxF -- "$1" <<<"$out" || fail "no line \"$1\" in:
$out"; }
has "S1=0"
[ -f session.log ] || fail "LOG SESSION made no session.log here"
[ "$(cat ../home/CX.LOG)" = "old record" ] || fail "LOG CX did not append to the home directory's CX.LOG"
has " Session log:     $W/session.log"
has " Connection log:  $XB_TMP/home/CX.LOG"
has " Packet log:      $W/p2.log"
has " Transaction log: $W/t.log (brief) (separator=',')"
[ -f p1.log ] || fail "no first packet log"
grep -q 'p2\.log$' fds.txt || fail "the second packet log is not open: $(cat fds.txt)"
grep -q 'p1\.log$' fds.txt && fail "the first packet log is still open: $(cat fds.txt)"
wait_for 2 eval 'grep -q "Debug Log Closed" dbg.txt 2>/dev/null'
head -1 dbg.txt | grep -q '^Debug Log \[Xamber' || fail "debug header: $(head -3 dbg.txt)"
for t in "build target" byteorder "Debug Log Closed"; do
  grep -q "$t" dbg.txt || fail "no \"$t\" in the debug log: $(cat dbg.txt)"
done
has "?Packet log wasn't open"
has "S2=1"
has "?Debugging log wasn't open"
has "?Transaction log wasn't open"
has "S3=0"
grep -q "Transaction Log Closed" t.log && fail "the brief transaction log got a closing line"
# FTP format: nothing opened now; NEW deletes the old file, the default
# (append) keeps it.
[ -e ftpnew.log ] && fail "LOG TRANSACTIONS ... NEW kept the old FTP log"
[ "$(cat ftpold.log)" = "old transfers" ] || fail "the FTP log was not appended to"
has " Transaction log: $W/ftpold.log (ftp)"
grep -q "is a directory name" <<<"$out" || fail "a directory was not refused: $out"
has "S4=1"
has "CX=0"
has "?Connection was not open"
has "S5=1"

# RESET closes the logs and the script's files and keeps the connection.
cat > reset.xb <<'EOF'
set host /pipe cat
log session r.log
log packets rp.log
open write w.txt
write file hello
reset
echo R=\v(status)
show logs
if open write-file echo W-OPEN
if open connection echo C-OPEN
exit
EOF
out=$(HOME="$XB_TMP/home" timeout 20 "$XAMBER" reset.xb -Y </dev/null 2>&1 | tr -d '\r')
has "R=0"
has " Session log:     (none)"
has " Packet log:      (none)"
has "C-OPEN"
grep -qx "W-OPEN" <<<"$out" && fail "RESET left the WRITE file open: $out"
[ "$(cat w.txt)" = "hello" ] || fail "RESET lost what was written: $(cat w.txt)"
exit 0
