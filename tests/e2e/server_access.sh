# What a server refuses: each ENABLE switch turned off in the server's
# initialisation file refuses its request with its text and leaves the
# files alone; a server in local mode refuses what is allowed only in
# remote mode; SET SERVER LOGIN asks for REMOTE LOGIN first. The client's
# own refusals: a REMOTE command whose reply would go to the screen of a
# client in remote mode, and requests without their arguments.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/srvpair.sh"

SV=$XB_TMP/srv; CL=$XB_TMP/cli
mkdir -p "$SV/keep.d" "$CL"
printf 'hello\n' >"$SV/a.txt"
printf 'sent\n' >"$CL/s.txt"

# expect FILE NAME TEXT: the request NAME failed with the server's TEXT.
expect() {
  grep -qxF -- "$2 1 [$3]" "$1" || { cat "$1"; fail "$2: not refused with \"$3\""; }
}
expect_ok() {
  grep -qxF -- "$2 0 [$3]" "$1" || { cat "$1"; fail "$2: failed, or not answered \"$3\""; }
}

# ---- Every switch off: one request each --------------------------------------
cat >"$SV/init" <<'EOF'
disable cd
disable directory
disable delete
disable type
disable copy
disable rename
disable mkdir
disable rmdir
disable host
disable space
disable who
disable set
disable query
disable assign
disable get
disable send
disable exit
disable bye
disable finish
EOF
cat >"$CL/c1" <<'EOF'
set protocol xamber {} {} {}
define r echo \%1 \v(status) [\v(xfermsg)]
remote cd keep.d
echo cd \v(status) [\v(xfermsg)]
remote pwd > out
echo pwd \v(status) [\v(xfermsg)]
remote directory > out
echo dir \v(status) [\v(xfermsg)]
remote delete a.txt > out
echo delete \v(status) [\v(xfermsg)]
remote type a.txt > out
echo type \v(status) [\v(xfermsg)]
remote copy a.txt b.txt
echo copy \v(status) [\v(xfermsg)]
remote rename a.txt b.txt
echo rename \v(status) [\v(xfermsg)]
remote mkdir new.d
echo mkdir \v(status) [\v(xfermsg)]
remote rmdir keep.d
echo rmdir \v(status) [\v(xfermsg)]
remote host touch hosted > out
echo host \v(status) [\v(xfermsg)]
remote space > out
echo space \v(status) [\v(xfermsg)]
remote who > out
echo who \v(status) [\v(xfermsg)]
remote set file type binary
echo set \v(status) [\v(xfermsg)]
remote query xamber version
echo query \v(status) [\v(xfermsg)]
remote assign x y
echo assign \v(status) [\v(xfermsg)]
get a.txt
echo get \v(status) [\v(xfermsg)]
send s.txt
echo send \v(status) [\v(xfermsg)]
remote exit > out
echo exit \v(status) [\v(xfermsg)]
bye
echo bye \v(status) [\v(xfermsg)]
finish
echo finish \v(status) [\v(xfermsg)]
EOF
srv_remote "$SV" "$XAMBER" -y init -q -x
client "$CL" c1
srv_down
O=$CL/c1.out
expect "$O" cd "REMOTE CD disabled"
expect "$O" pwd "REMOTE CD disabled"
expect "$O" dir "REMOTE DIRECTORY disabled"
expect "$O" delete "REMOTE DELETE disabled"
expect "$O" type "REMOTE TYPE disabled"
expect "$O" copy "REMOTE COPY disabled"
expect "$O" rename "REMOTE RENAME disabled"
expect "$O" mkdir "REMOTE MKDIR disabled"
expect "$O" rmdir "REMOTE RMDIR disabled"
expect "$O" host "REMOTE HOST disabled"
expect "$O" space "REMOTE SPACE disabled"
expect "$O" who "REMOTE WHO disabled"
expect "$O" set "REMOTE SET disabled"
expect "$O" query "REMOTE QUERY disabled"
expect "$O" assign "REMOTE ASSIGN disabled"
expect "$O" get "GET disabled"
expect "$O" send "SEND disabled"
expect "$O" exit "EXIT disabled"
expect "$O" bye "BYE disabled"
expect "$O" finish "FINISH disabled"
[ "$(cat "$SV/a.txt")" = hello ] || fail "a refused request changed a.txt"
[ -e "$SV/b.txt" ] || [ -e "$SV/new.d" ] || [ -e "$SV/hosted" ] || [ -e "$SV/s.txt" ] &&
  fail "a refused request made a file"
[ -d "$SV/keep.d" ] || fail "a refused REMOTE RMDIR removed the directory"

# ---- A server in local mode, and SET SERVER LOGIN ------------------------------
# DELETE, RMDIR, HOST, EXIT and BYE are allowed only in remote mode at first.
cat >"$SV/init2" <<'EOF'
set server login joe {se cret}
disable print
disable mail
EOF
cat >"$CL/c2" <<'EOF'
set protocol xamber {} {} {}
remote directory a.txt > out
echo before \v(status) [\v(xfermsg)]
remote login joe wrong
echo wrong \v(status) [\v(xfermsg)]
remote help > help.txt
echo help \v(status) []
remote logout
echo logout-none \v(status) [\v(xfermsg)]
remote login joe {se cret} > login.txt
echo login \v(status) []
remote login joe {se cret}
echo again \v(status) [\v(xfermsg)]
remote directory a.txt > dir.txt
echo after \v(status) []
remote delete a.txt > out
echo delete \v(status) [\v(xfermsg)]
remote rmdir keep.d > out
echo rmdir \v(status) [\v(xfermsg)]
remote host touch hosted > out
echo host \v(status) [\v(xfermsg)]
remote exit > out
echo exit \v(status) [\v(xfermsg)]
remote print s.txt
echo print \v(status) [\v(xfermsg)]
send /mail:joe@example.org s.txt
echo mail \v(status) [\v(xfermsg)]
logout
echo logout \v(status) []
remote directory a.txt > out
echo loggedout \v(status) [\v(xfermsg)]
login joe {se cret}
echo login2 \v(status) []
remote type
echo type-noname \v(status) []
remote delete
echo delete-noname \v(status) []
remote xamber
echo xamber-noname \v(status) []
remote
echo remote-alone \v(status) []
set attributes disposition off
remote print s.txt
echo print-nodisp \v(status) []
remote directory {a>b} > out
echo braced \v(status) [\v(xfermsg)]
remote directory a.txt | sort >> piped.txt
echo piped \v(status) []
finish
EOF
srv_local "$SV" -y init2 -q -x
client "$CL" c2
srv_end
O=$CL/c2.out
expect "$O" before "Login required"
expect "$O" wrong "Access denied."
expect "$O" logout-none "Logout ignored"
expect_ok "$O" login ""
expect "$O" again "Already logged in."
expect_ok "$O" after ""
expect "$O" delete "REMOTE DELETE disabled"
expect "$O" rmdir "REMOTE RMDIR disabled"
expect "$O" host "REMOTE HOST disabled"
expect "$O" exit "EXIT disabled"
# A file to print or mail is refused by its disposition attribute.
grep -qxF 'print 1 []' "$O" && grep -qxF 'mail 1 []' "$O" || { cat "$O"; fail "PRINT or MAIL not refused"; }
[ -e "$SV/s.txt" ] && fail "a refused file to print or mail was stored"
expect_ok "$O" logout ""
expect "$O" loggedout "Login required"
expect_ok "$O" login2 ""
for c in type-noname delete-noname xamber-noname remote-alone print-nodisp; do
  grep -qxF -- "$c 1 []" "$O" || { cat "$O"; fail "$c did not fail"; }
done
expect "$O" braced "No files match"
expect_ok "$O" piped ""
for m in '?Remote filename required' '?File specification required' '?Remote Xamber command required' \
    '?You must specify a command for the remote server' '?Disposition Attribute is Off'; do
  grep -qxF -- "$m" "$O" || { cat "$O"; fail "no \"$m\""; }
done
grep -qx 'Logged out' "$O" || { cat "$O"; fail "LOGOUT's reply is not on the screen"; }
printf 'Logged in\n' | same_text "$CL/login.txt" "REMOTE LOGIN's reply"
sed -n 3,4p "$CL/help.txt" >"$CL/help34"
same_text "$CL/help34" "REMOTE HELP without a login" <<'EOF'
Client Command     Status        Description
 REMOTE LOGIN       required
EOF
grep -q ' REMOTE DELETE      Remote only ' "$CL/help.txt" || fail "REMOTE HELP: the DELETE row"
grep -q '  a.txt$' "$CL/dir.txt" || fail "REMOTE DIRECTORY after the login"
grep -q '  a.txt$' "$CL/piped.txt" || fail "REMOTE DIRECTORY through a command"
[ "$(cat "$SV/a.txt")" = hello ] || fail "the local-mode server deleted a.txt"
[ -e "$SV/hosted" ] && fail "the local-mode server ran a host command"
[ -d "$SV/keep.d" ] || fail "the local-mode server removed keep.d"

# ---- A client in remote mode: a reply for the screen needs a redirection ------
cat >"$CL/c3" <<'EOF'
remote directory
echo dir \v(status)
remote help
echo help \v(status)
remote login x y
echo login \v(status)
logout
echo logout \v(status)
EOF
(cd "$CL" && timeout 20 "$XAMBER" -Y -C 'take c3, exit' </dev/null 2>&1) | tr -d '\r' | grep -v '^ \|^Command stack' >"$CL/c3.out"
O=$CL/c3.out
same_text "$O" "remote mode" <<'EOF'
?"remote directory" has no effect in remote mode
Hint: try again with an output redirector.
dir 1
?"remote help" has no effect in remote mode
help 1
?No connection
login 1
?No connection.
logout 1
EOF

# ---- REMOTE LOGIN with nothing after it asks for the name and password -------
cat >"$CL/c4" <<'EOF'
set protocol xamber {} {} {}
remote login
echo empty \v(status)
remote login
echo asked \v(status)
remote directory a.txt > dir4.txt
echo dir \v(status)
finish
EOF
srv_local "$SV" -y init2 -q -x
(cd "$CL" && printf '\njoe\nse cret\n' | timeout 100 "$XAMBER" -Y -l "$SL" -C 'take c4' 2>&1) | tr -d '\r' >"$CL/c4.out"
srv_end
O=$CL/c4.out
for w in '?Canceled' 'empty 1' 'asked 0' 'dir 0'; do
  grep -qxF -- "$w" "$O" || { cat "$O"; fail "REMOTE LOGIN asking: no \"$w\""; }
done
grep -q 'Username: ' "$O" && grep -q 'Password: ' "$O" || { cat "$O"; fail "REMOTE LOGIN did not ask"; }
grep -q 'se cret' "$O" && fail "the password was shown"
exit 0
