# Every REMOTE command of a client in local mode against a server in remote
# mode (the pty its controlling terminal, started with -x in a directory of
# its own): each reply, redirected into a file with ">", ">>" or through a
# command with "|", and what each request did to the server's files.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/srvpair.sh"

SV=$XB_TMP/srv; CL=$XB_TMP/cli; BIN=$XB_TMP/bin
mkdir -p "$SV/sub" "$CL" "$BIN"
SV=$(cd "$SV" && pwd -P)
printf 'hello\n' >"$SV/a.txt"
printf 'line one\nline two\n' >"$SV/t.txt"
chmod 644 "$SV/a.txt" "$SV/t.txt"
touch -d '2001-12-25 10:30:00' "$SV/a.txt"
ln -s a.txt "$SV/l.txt"
printf 'Welcome to sub.\n' >"$SV/sub/READ.ME"
for f in del1.txt del2.txt; do printf '12345\n' >"$SV/$f"; done
printf 'old\n' >"$SV/coll.txt"
printf 'new\n' >"$CL/coll.txt"
printf 'to the printer\n' >"$CL/p.txt"
# A printer stub on the server's path: what it prints, and its arguments.
printf '#!/bin/sh\ncat >"%s/printed"\necho "$@" >"%s/printargs"\n' "$XB_TMP" "$XB_TMP" >"$BIN/lp"
chmod +x "$BIN/lp"
cat >"$SV/init" <<EOF
define mymac macro text
log transactions $XB_TMP/tx.log
EOF
# A value longer than a packet: it comes back as a text transfer.
printf 'define longmac %s\n' "$(printf 'v%.0s' $(seq 300))" >>"$SV/init"

cat >"$CL/c1" <<'EOF'
set protocol xamber {} {} {}
remote help > help.txt
echo help \v(status)
remote pwd > pwd.txt
echo pwd \v(status)
rpwd
remote directory a.txt > dir.txt
remote directory l.txt >> dir.txt
echo dir \v(status)
remote directory sub | sort > subdir.txt
echo dir-pipe \v(status)
remote set server cd-message on
echo set-cdmsg \v(status)
remote cd sub > cd.txt
echo cd-msg \v(status)
remote cd .. > cd2.txt
echo cd-up \v(status)
remote type t.txt >> typed.txt
remote type t.txt >> typed.txt
echo type \v(status)
remote type nosuch.txt > typed2.txt
echo type-missing \v(status)
remote copy a.txt b.txt
echo copy \v(status)
remote rename b.txt c.txt
echo rename \v(status)
remote mkdir newd > mk.txt
echo mkdir \v(status)
remote rmdir newd > rm.txt
echo rmdir \v(status)
remote delete del*.txt > del.txt
echo delete \v(status)
remote delete nosuch* > del2.txt
echo delete-none \v(status)
remote space > space.txt
echo space \v(status)
remote space x;touch pw2 > space2.txt
remote who x;touch pw > who.txt
echo who \v(status)
remote host echo hi from the host > host.txt
echo host \v(status)
remote set file collision backup
echo set-coll \v(status)
send coll.txt
echo send-coll \v(status)
remote set block-check 4
echo set-bc4 \v(status)
remote set window 33
echo set-win33 \v(status)
remote query xamber version
echo query-k [\v(query)] \v(status)
remote query system XBQUERYVAR
echo query-s [\v(query)] \v(status)
remote query user mymac
echo query-g [\v(query)] \v(status)
remote query user longmac
echo query-long \flength(\v(query)) \fright(\v(query),3) \v(status)
remote query xamber date()
echo query-func \v(status)
remote query user \\fexecute(mymac)
echo query-func2 \v(status)
remote query xamber password
echo query-secret \v(status)
remote assign myvar {hello there}
echo assign \v(status)
remote query user myvar
echo query-assigned [\v(query)] \v(status)
remote assign on_exit {echo gotcha > pwned.txt}
echo assign-hook \v(status)
remote assign _apc_commands {echo gotcha}
echo assign-underscore \v(status)
remote assign fast {echo gotcha}
echo assign-builtin \v(status)
remote print p.txt
echo print \v(status)
remote exit
echo exit \v(status)
EOF

export XBQUERYVAR="from the environment"
PATH="$BIN:$PATH" srv_remote "$SV" "$XAMBER" -y init -q -x
client "$CL" c1
srv_end
OUT=$CL/c1.out

st() { grep -qx -- "$1 $2" "$OUT" || { cat "$OUT"; fail "$1: status is not $2"; }; }
for c in help pwd dir dir-pipe set-cdmsg cd-msg cd-up type copy rename mkdir rmdir delete space \
    who host set-coll send-coll set-bc4 assign print exit; do
  st "$c" 0
done
for c in type-missing delete-none set-win33 query-func query-func2 query-secret assign-hook \
    assign-underscore assign-builtin; do
  st "$c" 1
done

ver=$("$XAMBER" -Y -C 'echo \v(herald)' </dev/null | tr -d '\r' | head -1)
same_text "$CL/help.txt" "REMOTE HELP" <<EOF
Xamber $ver, Linux

Client Command     Status        Description
 GET                Enabled       Transfer file(s) from server to client.
 SEND               Enabled       Transfer file(s) from client to server.
 MAIL               Enabled       Send file(s) as e-mail.
 REMOTE ASSIGN      Enabled       Assign value to server variable or macro.
 REMOTE CD          Enabled       Change server's directory.
 REMOTE COPY        Enabled       Copy a file on the server.
 REMOTE DELETE      Remote only   Delete a file on the server.
 REMOTE DIRECTORY   Enabled       List files on the server.
 REMOTE EXIT        Remote only   Exit from Xamber server program.
 REMOTE HOST        Remote only   Execute a shell command on the server.
 REMOTE PRINT       Enabled       Send a file to the server for printing.
 REMOTE QUERY       Enabled       Get value of server variable or macro.
 REMOTE MKDIR       Enabled       Create a directory on the server.
 REMOTE RMDIR       Remote only   Remove a directory on the server.
 REMOTE RENAME      Enabled       Rename a file on the server.
 REMOTE SET         Enabled       Set a parameter on the server
 REMOTE SPACE       Enabled       Inquire about disk space on the server.
 REMOTE TYPE        Enabled       Display a server file on your screen.
 REMOTE WHO         Enabled       List who is logged in to the server.
 FINISH             Enabled       Exit from Xamber server program.
 BYE                Remote only   Log the server out and disconnect.

EOF
printf '%s\n' "$SV" | same_text "$CL/pwd.txt" "REMOTE PWD into a file"
# Without a redirection the short reply is on the screen.
grep -qx -- "$SV" "$OUT" || { cat "$OUT"; fail "RPWD: the directory is not on the screen"; }
# A link: its own size, its target's date and permissions, and the target.
same_text "$CL/dir.txt" "REMOTE DIRECTORY" <<'EOF'
-rw-r--r--         6  2001-12-25 10:30:00  a.txt
-rw-r--r--         5  2001-12-25 10:30:00  l.txt -> a.txt
EOF
grep -q '  sub/READ.ME$' "$CL/subdir.txt" || { cat "$CL/subdir.txt"; fail "REMOTE DIRECTORY of a directory"; }
printf 'Welcome to sub.\n' | same_text "$CL/cd.txt" "REMOTE CD with a message file"
printf '%s\n' "$SV" | same_text "$CL/cd2.txt" "REMOTE CD answered by the new directory"
printf 'line one\nline two\nline one\nline two\n' | same_text "$CL/typed.txt" "REMOTE TYPE appended twice"
cmp -s "$SV/a.txt" "$SV/c.txt" || fail "REMOTE COPY and RENAME: c.txt is no copy of a.txt"
[ -e "$SV/b.txt" ] && fail "REMOTE RENAME left b.txt"
printf '%s/newd\n' "$SV" | same_text "$CL/mk.txt" "REMOTE MKDIR's reply"
printf 'newd/: removed\n' | same_text "$CL/rm.txt" "REMOTE RMDIR's reply"
[ -e "$SV/newd" ] && fail "REMOTE RMDIR left the directory"
same_text "$CL/del.txt" "REMOTE DELETE's report" <<'EOF'
Deleting "del*.txt"
    deleted: del1.txt
    deleted: del2.txt

2 files deleted, 12 bytes freed
EOF
[ -e "$SV/del1.txt" ] || [ -e "$SV/del2.txt" ] && fail "REMOTE DELETE left a file"
grep -q Filesystem "$CL/space.txt" || { cat "$CL/space.txt"; fail "REMOTE SPACE"; }
[ -e "$SV/pw" ] || [ -e "$SV/pw2" ] && fail "the argument of REMOTE WHO or SPACE ran as a shell command"
printf 'hi from the host\n' | same_text "$CL/host.txt" "REMOTE HOST"
[ "$(cat "$SV/coll.txt")" = new ] || fail "SEND after REMOTE SET FILE COLLISION BACKUP: not replaced"
[ "$(cat "$SV/coll.txt.~1~")" = old ] || fail "REMOTE SET FILE COLLISION BACKUP: no backup"
ver_n=$("$XAMBER" -Y -C 'echo \v(version)' </dev/null | tr -d '\r' | head -1)
grep -qx -- "query-k \[$ver_n\] 0" "$OUT" || { cat "$OUT"; fail "REMOTE QUERY XAMBER"; }
grep -qx -- "query-s \[from the environment\] 0" "$OUT" || { cat "$OUT"; fail "REMOTE QUERY SYSTEM"; }
grep -qx -- "query-g \[macro text\] 0" "$OUT" || { cat "$OUT"; fail "REMOTE QUERY USER"; }
grep -qx -- "query-long 300 vvv 0" "$OUT" || { cat "$OUT"; fail "REMOTE QUERY of a long value"; }
grep -qx -- "query-assigned \[hello there\] 0" "$OUT" || { cat "$OUT"; fail "REMOTE ASSIGN"; }
[ -e "$SV/pwned.txt" ] && fail "REMOTE ASSIGN replaced on_exit"
[ "$(cat "$XB_TMP/printed" 2>/dev/null)" = "to the printer" ] || fail "REMOTE PRINT: the printer got nothing"
# The transaction log has the server's directory changes.
for l in 'Directory requested:  sub' "Changed directory to $SV/sub" 'Directory requested:  ..' \
    "Changed directory to $SV"; do
  grep -qxF -- "$l" "$XB_TMP/tx.log" || { cat "$XB_TMP/tx.log"; fail "no \"$l\" in the transaction log"; }
done
exit 0
