# The transfer commands' refusals, with no peer: each command of the table
# runs from one command file and must answer exactly the message given
# (nothing, where the command is accepted without starting a transfer).
source "$XB_TESTLIB/common.sh"

W=$XB_TMP/w
mkdir -p "$W/d"
cd "$W" || exit 1
touch f a.c b.c one.txt two.txt blocker
A95=$(printf 'a%.0s' $(seq 1 95))
P250=$(for i in $(seq 1 250); do printf '*.p%d ' "$i"; done)

# command <TAB> the answer ("" none)
cases=$(cat <<EOF
send /delete /move-to:d f	?Sorry, /DELETE conflicts with /MOVE or /RENAME
send /delete /rename-to:x f	?Sorry, /DELETE conflicts with /MOVE or /RENAME
send *.c report.txt	?As-name for file group must contain variables such as \\v(filename)
send /rename-to:x *.c	?/RENAME for file group must contain variables such as \\v(filename)
resend /text f	?Sorry, /BINARY required
send /starting-at:100 *.c	?Sorry, wildcards not permitted with /START
send /starting-at:0 *.c	?/STARTING-AT may not be used with multiple files.
send	?Filename required but not given
send /calibrate:0	?Filename required but not given
mail f	?E-mail address required
send /mail:$A95 f	?E-mail address too long
send /print:$A95 f	?Print option string too long
send /mail:x /print:y f	Sorry, /MAIL and /PRINT are conflicting options
send /mail: f	?address required
declare \\&a[5]	
send /array:&a[2:9]	?Bad array range - [2:9]
send /array:&q	?No such array: &q
send /array:x7	?Bad array: x7
send nosuch	?File not found - "nosuch"
send *.zz	?No files match - "*.zz"
send /as-name f	?This switch requires an argument
send /text:x f	?This switch does not take arguments
send /except: f	?Pattern required
send /filter:cat f	?Filter must contain a replacement variable for filename.
send /listfile:*.c	?Wildcards not allowed
send /protocol: f	?name of protocol required
send /after: f	?Date-time required
send /move-to: f	?Destination required
psend *.c 10	?Sorry, wildcards not permitted in this command
psend	?A file specification is required
get	?A remote file specification is required
mget /as-name:x a b	?Sorry, as-name not allowed with MGET
cget f	?Command required
get /quiet:x f	?This switch does not take an argument
get /move-to: f	?Destination required
get /filter:{cat} f	?Filter must contain a replacement variable for filename.
get /except: f	?Pattern required
get /as-name: f	?name required
receive /rename-to: x	?New name required
send /rename-to: f	?New name required
send /as-name: f	?name required
creceive /protocol:zmodem	?Sorry, this command works only with Xamber protocol
get f blocker/sub/	?Can't create blocker/sub/
receive blocker/sub/	?Can't create blocker/sub/
add send-list *.c text out.c	?As-name for file group must contain variables such as \\v(filename)
add send-list	?A file specification is required
remove send-list f	?Sorry, REMOVE SEND-LIST not implemented yet.
add	?Add to which list?
set file binary-patterns $P250	
add binary-patterns *.q1 *.q2 *.q3 *.q4 *.q5 *.q6 *.q7	?Too many patterns - 256 is the maximum
add binary-patterns *.q1 *.q2 *.q3 *.q4 *.q5 *.q6	
add binary-patterns *.q7	?Too many patterns - 256 is the maximum
enable	?Name of server function required
disable enable remote	
enable enable both	?Sorry, DISABLE ENABLE can not be undone
enable enable local	
set attributes disposition off	
send /mail:x f	?Sorry, ATTRIBUTE DISPOSITION must be ON
send /recover f	?Sorry, ATTRIBUTE DISPOSITION must be ON
set attributes disposition on	
set protocol zmodem	
csend ls	?Sorry, CSEND works only with Xamber protocol
send /command ls	?Sorry, SEND /COMMAND works only with Xamber protocol
send /mail:x f	Sorry, /MAIL available only with Xamber protocol
send /starting-at:5 f	?Sorry, SEND /START works only with Xamber protocol
add send-list f	?Sorry, ADD SEND-LIST does not work with external protocols
get f	?Sorry, GET works only with Xamber protocol
retrieve f	?Sorry, RETRIEVE works only with Xamber protocol
bye	Sorry, BYE only works with Xamber protocol
finish	Sorry, FINISH only works with Xamber protocol
server	Sorry, SERVER only works with Xamber protocol
e-packet	Sorry, E-PACKET only works with Xamber protocol
psend f 10	Sorry, PSEND works only with Xamber protocol
creceive	?Sorry, CRECEIVE works only with Xamber protocol
set protocol ymodem	
send /recover f	Sorry, /RECOVER is possible only with Xamber or ZMODEM protocol
set protocol xmodem	
msend one.txt two.txt	Sorry, you can only send one file at a time with XMODEM protocol
send *.c	Sorry, you can only send one file at a time with XMODEM protocol
receive	Sorry, you must specify a name when receiving a file with XMODEM protocol
set protocol xamber	
receive /protocol:xmodem	Sorry, you must specify a name when receiving a file with XMODEM protocol
set send filter {cat \\v(filename)}	
send /command ls	?Sorry, no SEND /COMMAND or CSEND when SEND FILTER selected
send /recover f	?Sorry, no /RECOVER or /START if SEND FILTER selected
psend f 10	?Sorry, no PSEND while SEND FILTER selected
set receive filter {cat > \\v(filename)}	
get /command f	?Sorry, no GET /COMMAND when RECEIVE FILTER selected
creceive {sort}	?Sorry, no GET /COMMAND while RECEIVE FILTER selected
EOF
)

# The command file: a marker before each command.
n=0
: >cmds
while IFS=$'\t' read -r cmd _; do
  n=$((n + 1))
  printf 'echo @@%d\n%s\n' "$n" "$cmd" >>cmds
done <<<"$cases"
printf 'echo @@end\n' >>cmds
HOME=$W timeout 60 "$XAMBER" -Y -q -C 'take cmds' </dev/null >out 2>&1
tr -d '\r' <out >out.txt
grep -q '^@@end$' out.txt || { cat out.txt; fail "the command file did not run to its end"; }

bad=0
n=0
while IFS=$'\t' read -r cmd want; do
  n=$((n + 1))
  got=$(awk -v n="$n" '$0 == "@@" n {f = 1; next} /^@@/ {f = 0} f' out.txt)
  if [ "$got" != "$want" ]; then
    echo "case $n: $cmd" >&2
    echo "  wanted: $want" >&2
    echo "  got:    $got" >&2
    bad=1
  fi
done <<<"$cases"
[ "$bad" = 0 ] || fail "refusals differ"
exit 0
