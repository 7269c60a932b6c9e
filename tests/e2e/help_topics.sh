#!/bin/bash
# HELP from command files: every topic keyword with a text shows it, the
# keywords without one say so; the special topics (HELP alone, CONNECT's
# escape line, SET, REMOTE, FUNCTION, OPTIONS, EXTENDED-OPTIONS, FILE and
# the F-commands, PUSH under NOPUSH) with their exact lines; --helpfile.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || exit 1

# run COMMANDS...: the program's output for a command file of those lines.
run() {
  printf '%s\n' "$@" exit >"$XB_TMP/h.xsc"
  HOME=$XB_TMP timeout 30 "$XAMBER" "$XB_TMP/h.xsc" -Y -q </dev/null 2>&1 |
    sed '/^Command stack:$/,/^  0\. Prompt/d'
}
# batch PREFIX WORDS...: "PREFIX word" for each word in one run; then
# part WORD gives what that one printed.
batch() {
  local pre=$1 w cmds=()
  shift
  for w in "$@"; do cmds+=("echo =={$w}==" "$pre $w" 'echo [\v(status)]'); done
  BATCH=$(run "${cmds[@]}")
  PARTS=()
  local line key=
  while IFS= read -r line; do
    if [[ $line =~ ^==\{(.*)\}==$ ]]; then key=${BASH_REMATCH[1]}; PARTS[$key]=; continue; fi
    [ -n "$key" ] && PARTS[$key]+="$line"$'\n'
  done <<<"$BATCH"
}
declare -A PARTS
part() { printf '%s' "${PARTS[$1]}"; }
has() { grep -qxF -- "$2" <<<"$1" || { printf '%s\n' "$1" >&2; fail "$3: no line '$2'"; }; }
hasnt() { grep -qF -- "$2" <<<"$1" && { printf '%s\n' "$1" >&2; fail "$3: '$2' shown"; }; return 0; }

# ---- Every topic of the table has a text; the others say so ----
topics="add answer apc array ask askq assert assign associate back browse bye cd check
clear close connect copy date decrement define delete dial directory disable do echo
edit eightbit enable end evaluate exit fail file finish for get getc getok goto hangup
help if ixsd increment input intro local log logout lookup ls mail manual minput mget
mmove move msend msleep open output pause pdial pipe print purge push pwd query quit
read receive redial redirect reget reinput remote remove rename resend return rlogin
run screen script send server set shift show space statistics status stop succeed
support suspend switch take telnet trace translate transmit type undefine version wait
where while who write xecho comment : ascii text beep binary cget creceive csend
e-packet exec forward ftp http news ping psend reset retrieve robust save tapi telopt
write-line writeln xif xamber xbamber wamber rasg rassign rcd rcopy rcwd rdelete
rdirectory rexit rhelp rhost rxamber rmkdir rpwd rquery rrename rrmdir rset rspace
rtype rwho function options extended-options regular-expressions wildcards
c cp e ex rm mv put s r z cat replay sleep pop mput fot bug about dcl declare sort cq
cwd xlate xmit spawn ! about introduction mpause"
batch help $topics
for t in $topics; do
  body=$(part "$t")
  [ -n "$(grep -v '^\[0\]$' <<<"$body" | tr -d ' \n')" ] || fail "help $t: no text"
  hasnt "$body" "Sorry, help not available" "help $t"
  grep -q '^?' <<<"$body" && { printf '%s\n' "$body" >&2; fail "help $t: an error"; }
done

nohelp=(cls copyright else lineout login md mkdir more nolocal nopush pty redo rmdir rr
  terminal '^' _asg _assign _decrement _define _evaluate _forward _getargs _increment _putargs)
batch help "${nohelp[@]}"
for t in "${nohelp[@]}"; do
  [ "$(part "$t")" = "Sorry, help not available for \"$t\"
[1]" ] || fail "help $t: '$(part "$t")'"
done

# ---- HELP alone: the version, the notice, the overview ----
out=$(run "help")
has "$out" "Xamber 7.0.197, 8 Feb 2000" "help"
for l in "  Type INTRO   for a brief introduction to Xamber." \
    "  Type VERSION for version and copyright information." \
    "  Type HELP    followed by a command name for help about a specific command." \
    "  Type MANUAL  to access the Xamber manual page." \
    "  Type NEWS    for news about new features." \
    "  Type SUPPORT to learn how to get technical support." \
    "  Press ?      (question mark) at the prompt, or anywhere within a command," \
    "               for a menu (context-sensitive help, menu on demand)." \
    "  Type HELP OPTIONS for help with command-line options."; do
  has "$out" "$l" "help"
done
[ "$(run help)" = "$(run 'help help')" ] || fail "help help differs from help"

# ---- CONNECT and its escape character ----
out=$(run "help c")
has "$out" "Syntax: CONNECT (or C, or CQ) [ switches ]" "help c"
has "$out" "Your escape character is Ctrl-\\ (ASCII 28, FS)"$'\r' "help c"
[ "$(run 'help cq')" = "$out" ] || fail "help cq differs from help c"

# ---- Quoted texts ----
out=$(run "help cd")
[ "$out" = "
Syntax: CD [ directoryname ]
  Change Directory.  If directory name omitted, changes to your home
  directory.  Also see HELP SET CD." ] || fail "help cd: '$out'"
has "$(run 'help tapi')" " This command is not configured in this version of Xamber." "help tapi"
has "$(run 'help rcwd')" "RCD and RCWD are short forms of REMOTE CD." "help rcwd"
has "$(run 'help rquery')" "QUERY and RQUERY are short forms of REMOTE QUERY." "help rquery"
has "$(run 'help quit')" "Syntax: QUIT (or EXIT) [ number ]" "help quit"
has "$(run 'help send')" "Syntax: SEND (or S) [ switches...] [ filespec [ as-name ] ]" "help send"
has "$(run 'help dial')" "Example: DIAL 7654321" "help dial"
has "$(run 'help sort')" "Syntax: ARRAY verb operands..." "help sort"

# ---- NOPUSH: the PUSH topics say so with the whole line ----
out=$(XB_NOPUSH=1 run "help run" 'echo [\v(status)]')
[ "$out" = 'Sorry, help not available for "help run"
[1]' ] || fail "help run under NOPUSH: '$out'"
has "$(run 'help run')" "Syntax: PUSH (or RUN, SPAWN, !, @) [ command ]" "help run"

# ---- SET ----
out=$(run "help set")
[ "$out" = "
  The SET command establishes communication, file, scripting, or other
  parameters.  The SHOW command can be used to display the values of
  SET parameters.  Help is available for each individual parameter;
  type HELP SET ? to see what's available." ] || fail "help set: '$out'"
out=$(run "help set hints" 'echo [\v(status)]')
[ "$out" = 'Not available - "help set hints"
[0]' ] || fail "help set hints: '$out'"
out=$(run "help set line")
has "$out" "Syntax: SET LINE (or SET PORT) [ switches ] [ devicename ]" "help set line"
has "$out" "  Selects communication device to use.  Default is /dev/tty." "help set line"
has "$out" "  /CONNECT - Enter CONNECT mode automatically if SET LINE succeeds." "help set line"
[ "$(run 'help set port')" = "$out" ] || fail "help set port differs from help set line"
batch "help set" alarm ask-timer attributes background bell block-check browser buffers \
    carrier-watch case cd clear-channel command control-character count delay dial \
    disconnect duplex editor escape-character exit file ftp-client flow-control function \
    handshake host input key language macro modem network output options parity \
    printer prefixing prompt protocol quiet receive reliable repeat retry-limit script send \
    serial server session-log sleep speed stop-bits streaming suspend take tcp telnet \
    telopt temp-directory terminal transaction-log transfer transmit unknown-char-set \
    wildcard-expansion window-size debug default incomplete local-echo
for p in $(grep -o '^=={[^}]*}==$' <<<"$BATCH" | sed 's/^=={//; s/}==$//'); do
  out=$(part "$p")
  [ "$(wc -l <<<"$out")" -gt 2 ] || fail "help set $p: '$out'"
  hasnt "$out" "Not available" "help set $p"
done

# ---- REMOTE ----
out=$(run "help remote pwd" 'echo [\v(status)]')
[ "$out" = 'not working yet - help remote pwd
?Invalid: help remote pwd
[1]' ] || fail "help remote pwd: '$out'"
has "$(run 'help remote')" "  for example, RDIR for REMOTE DIR, RCD for REMOTE CD, etc." "help remote"
has "$(run 'help remote copy')" "Syntax: REMOTE COPY source destination" "help remote copy"
has "$(run 'help remote set')" "Syntax:  REMOTE SET parameter value" "help remote set"
batch "help remote" as asg assign cd copy cwd delete directory exit help host xamber l lo \
  log login logout mkdir print query rename rmdir set space type who
for r in as asg assign cd copy cwd delete directory exit help host xamber l lo log login \
    logout mkdir print query rename rmdir set space type who; do
  has "$(part "$r")" "[0]" "help remote $r"
done

# ---- FUNCTION: the prefix forms, one text only, the four without one ----
want=$(run "help function substring")
has "$want" '\fsubstring(s,n1,n2)' "help function substring"
for f in '\Fsubstr(' 'fsubstr' '\\fsubstr' 'SUBSTRING'; do
  [ "$(run "help function $f")" = "$want" ] || fail "help function $f: $(run "help function $f")"
done
out=$(run "help function hex2ip")
[ "$(grep -c '^\\f' <<<"$out")" = 1 ] || fail "help function hex2ip shows more than its text: $out"
has "$out" '\fhex2ip(s)' "help function hex2ip"
for f in errstring dimension b64encode b64decode; do
  out=$(run "help function $f")
  [ "$out" = "
Sorry, help not available for \"help function $f\"" ] || fail "help function $f: '$out'"
done
# Every function SHOW FUNCTIONS lists has a text, but those four.
names=$(run 'set command more-prompting off' 'show functions' | grep -o '\\F[a-z0-9_]*()' | sed 's/^\\F//; s/()$//')
[ "$(wc -w <<<"$names")" -gt 100 ] || fail "show functions: '$names'"
batch "help function" $names
for f in $names; do
  case $f in errstring|dimension|b64encode|b64decode) continue ;; esac
  body=$(part "$f")
  grep -q '^\\[fF]' <<<"$body" || fail "help function $f: '$body'"
  hasnt "$body" "Sorry" "help function $f"
done
out=$(run "help function nosuch(" 'echo [\v(status)]')
[ "$out" = '?No such function - "nosuch"
[1]' ] || fail "help function nosuch: '$out'"
has "$(run 'help function')" " Type HELP FUNCTION <name> for help on a particular function." "help function"
has "$(run 'help function rindex')" '\frindex(s1,s2,n1)' "help function rindex"

# ---- OPTIONS ----
out=$(run "help options s")
[ "$out" = "
 -s <arg> (action option)
     SEND file(s)
     Argument: One or more file specifications" ] || fail "help options s: '$out'"
out=$(run "help options -S")
[ "$out" = "
 -S  Stay (enter command parser after action options)
     Argument: (none)" ] || fail "help options -S: '$out'"
all=$(run "help options all")
has "$all" "The following command-line options are available:" "help options all"
[ "$(grep -c '^ -.  \|^ -. <arg>' <<<"$all")" = 46 ] || fail "help options all: not 46 options"
dash=$(run 'help options \45')  # "-" alone: every option, no heading
hasnt "$dash" "The following command-line options" "help options -"
[ "$(grep -c '^ -.  \|^ -. <arg>' <<<"$dash")" = 46 ] || fail "help options -: not 46 options"
out=$(run "help options sx" 'echo [\v(status)]')
[ "$out" = "?A single character, please, or carriage to list them all.
[1]" ] || fail "help options sx: '$out'"
has "$(run 'help options')" "  Type HELP OPTIONS ALL to see a list of all options." "help options"

# ---- EXTENDED-OPTIONS ----
out=$(run "help extended-options")
has "$out" "--helpfile:<filename>" "help extended-options"
has "$out" "   File containing custom info for HELP command" "help extended-options"
[ "$(grep -c '^--' <<<"$out")" = 19 ] || fail "help extended-options: not 19 options"
out=$(run "help extended-options banner")
[ "$out" = "
--bannerfile:<filename>
   File to display upon startup or IXSD login" ] || fail "help extended-options banner: '$out'"

# ---- FILE and the F-commands ----
out=$(run "help file open")
has "$out" "Syntax: FILE OPEN [ switches ] <variable> <filename>" "help file open"
[ "$(run 'help fopen')" = "$out" ] || fail "help fopen differs from help file open"
has "$(run 'help file')" "Syntax: FILE <subcommand> [ switches ] <channel> [ <data> ]" "help file"
for op in close count flush list read rewind seek status write; do
  a=$(run "help file $op") b=$(run "help f$op")
  [ -n "$a" ] && [ "$a" = "$b" ] || fail "help file $op / help f$op"
done

# ---- Confirmation ----
out=$(run "help cls junk" "help echo junk")
[ "$out" = "?Not confirmed - junk
?Not confirmed - junk" ] || fail "extra text after the topic: '$out'"

# ---- --helpfile: typed instead, and nothing more is read ----
printf 'Local help: call the desk.\nLine two.\n' >"$XB_TMP/site.hlp"
out=$(HOME=$XB_TMP timeout 30 "$XAMBER" -Y -q --helpfile:"$XB_TMP/site.hlp" \
  -C 'help send /nosuch whatever, echo [\v(status)], exit' </dev/null 2>&1)
[ "$out" = "Local help: call the desk.
Line two.
[0]" ] || fail "--helpfile: '$out'"
exit 0
