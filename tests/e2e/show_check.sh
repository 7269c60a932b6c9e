# CHECK from command files: what is in the build and what is not, with
# the result in \v(status); PUSH and PIPES after external commands are
# turned off, and PIPES for an external protocol.
source "$XB_TESTLIB/common.sh"

# run NAME [ENV...]: runs $XB_TMP/NAME.xb and compares with NAME.out.
run() {
  local name=$1
  shift
  (cd "$XB_TMP" && env HOME="$XB_TMP" "$@" timeout 20 "$XAMBER" "$name.xb" -Y </dev/null \
    2>&1 | tr -d '\r\a' | grep -v '^Command stack:$\|^  [0-9]*\. ' >"$XB_TMP/$name.got")
  diff -u "$XB_TMP/$name.out" "$XB_TMP/$name.got" || fail "$name: output differs"
}

cat >"$XB_TMP/features.xb" <<'EOF'
check kerberos
echo status=\v(status)
check srp
echo status=\v(status)
check ssl/tls
echo status=\v(status)
check ntlm
echo status=\v(status)
check xamber
echo status=\v(status)
check push
echo status=\v(status)
check pi
echo status=\v(status)
check if
check i
check xyz
check ke
check rts
check nonesuch
exit
EOF
cat >"$XB_TMP/features.out" <<'EOF'
 kerberos not available
status=1
 srp not available
status=1
 ssl/tls not available
status=1
 ntlm available
status=0
 xamber available
status=0
 push available
status=0
 pipes available
status=0
 if-command available
?Ambiguous - i
 xyzmodem available
 kerberos not available
 rts/cts available
?No keywords match - nonesuch
EOF
run features

# External commands off by NOPUSH.
echo nopush >"$XB_TMP/pre.xb"
cat "$XB_TMP/pre.xb" - >"$XB_TMP/nopush.xb" <<'EOF'
check push
echo status=\v(status)
check pipes
echo status=\v(status)
check network
exit
EOF
cat >"$XB_TMP/nopush.out" <<'EOF'
 push not available
status=1
 pipes not available
status=1
 network available
EOF
run nopush

# Pipes need the native protocol.
cat >"$XB_TMP/pipes.xb" <<'EOF'
set protocol zmodem
check pipes
echo status=\v(status)
set protocol xamber
check pipes
exit
EOF
cat >"$XB_TMP/pipes.out" <<'EOF'
 pipes not available
status=1
 pipes available
EOF
run pipes
exit 0
