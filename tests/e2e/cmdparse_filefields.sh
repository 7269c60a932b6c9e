#!/bin/bash
# Input file and directory fields through the commands that use them (TAKE,
# CD, WAIT FILE), from command files: the search paths (TAKE looks in the
# home directory, CD along CDPATH, whose empty element is "."), "~", braces,
# variable references, wildcards, a directory or a file where the other is
# due, missing and unreadable files, each with its message.
source "$XB_TESTLIB/common.sh"

T=$XB_TMP
H=$T/home W=$T/work
mkdir -p "$H" "$W/sub" "$W/sib" "$W/a b" "$T/p1" "$T/p2/target"
echo 'echo ran x' >"$W/x.xsc"
echo 'echo ran y' >"$W/y.xsc"
echo 'echo ran blank' >"$W/my file.xsc"
echo 'echo ran home' >"$H/h.xsc"
echo 'echo ran secret' >"$W/secret.xsc"
chmod 000 "$W/secret.xsc"
chmod 755 "$T"

# out COMMANDS...: what the program prints for a command file of those
# lines, run in $W with the home directory $H.
out() {
  printf '%s\n' "$@" exit >"$T/c.xsc"
  (cd "$W" && HOME=$H CDPATH="$T/p1::$T/p2" timeout 20 "$XAMBER" "$T/c.xsc" -Y -q </dev/null 2>&1) |
    sed '/^Command stack:$/,/^  0\. Prompt/d'
}
# row LABEL EXPECTED COMMANDS...
row() {
  local label=$1 want=$2 got
  shift 2
  got=$(out "$@")
  [ "$got" = "$want" ] || fail "$label: got '$got', want '$want'"
}

# ---- TAKE ----
row "take here" "ran x" "take x.xsc"
row "take from home" "ran home" "take h.xsc"
# "~" is the user's home directory in the password database.
PWHOME=$(getent passwd "$(id -un)" | cut -d: -f6)
row "take ~/" "?No files match - ${PWHOME%/}/nosuch$$.xsc" "take ~/nosuch$$.xsc"
row "take braced blank" "ran blank" "take {my file.xsc}"
row "take wildcard, one match" "?Wildcards not allowed in command file name" "take x*.xsc"
row "take wildcard, two matches" "?Wildcards not allowed in command file name" "take *.xsc"
row "take directory" '?Can'"'"'t execute a directory - "sub"' "take sub"
row "take missing" "?No files match - nosuch.xsc" "take nosuch.xsc"
row "take nothing" "?A file name is required" "take"
row "take missing absolute" "?No files match - /nonexistent/h.xsc" "take /nonexistent/h.xsc"
# Variable references in names come with the conditions (IF) module.
if [ "$(out 'if not 0 echo yes')" = yes ]; then
  row "take \\%a" "ran x" 'define \%a x.xsc' 'take \%a'
  row "cd \\%d" "$W/sub/" 'define \%d sub' 'cd \%d' 'echo \v(dir)'
fi
# A file this user cannot read (the test runs as root: as nobody then).
if [ "$(id -u)" = 0 ]; then
  got=$(cd "$W" && printf 'take secret.xsc\nexit\n' >"$T/r.xsc" && chmod 644 "$T/r.xsc" &&
    HOME=$H timeout 20 setpriv --reuid=65534 --regid=65534 --clear-groups "$XAMBER" "$T/r.xsc" -Y -q </dev/null 2>&1 |
    sed '/^Command stack:$/,/^  0\. Prompt/d')
else
  got=$(out "take secret.xsc")
fi
[ "$got" = "?Read permission denied - secret.xsc" ] || fail "unreadable: '$got'"

# ---- CD ----
row "cd here" "$W/sub/" "cd sub" 'echo \v(dir)'
row "cd braced blank" "$W/a b/" "cd {a b}" 'echo \v(dir)'
row "cd ~" "${PWHOME%/}/" "cd ~" 'echo \v(dir)'
row "cd home by default" "$H/" "cd" 'echo \v(dir)'
row "cd along CDPATH past its empty element" "$T/p2/target/" "cd target" 'echo \v(dir)'
row "cd a file" "?No directories match - x.xsc" "cd x.xsc"
row "cd missing" "?No directories match - nosuch" "cd nosuch"
row "cd wildcard" "?Wildcard matches more than one directory" "cd s*"
row "cd wildcard, one match" "?Wildcard matches more than one directory" "cd su*"

# ---- WAIT FILE (with the PAUSE and WAIT module) ----
row "wait file missing" "?No files match - nosuch" "wait 1 file modification nosuch"
row "wait file wildcard" "?Wildcards not valid here" "wait 1 file modification *.xsc"
row "wait file directory" "?Wildcards not valid here" "wait 1 file deletion s*"
exit 0
