#!/bin/bash
# Initialisation files: ".xambrc" in the home directory, another named with
# -y, none with -Y, a missing -y file; the built-in macros; script arguments
# after "=".
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"
H="$XB_TMP/home"
mkdir -p "$H" "$XB_TMP/etc"
H=$(cd "$H" && pwd -P)
echo 'echo home rc ran' > "$H/.xambrc"
echo 'echo other rc ran' > "$XB_TMP/etc/other.rc"
cat > "$XB_TMP/show.xb" <<'EOF'
echo inidir=[\v(inidir)]
exit 0
EOF
run() { xbcmd "$@"; (cd "$XB_TMP" && HOME="$H" timeout 20 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r'); }

got=$(run show.xb)
[ "$got" = "home rc ran
inidir=[$H/]" ] || fail "default init file: $got"

got=$(run -Y show.xb)
[ "$got" = "inidir=[]" ] || fail "-Y: $got"

got=$(run -y etc/other.rc show.xb)
[ "$got" = "other rc ran
inidir=[etc/]" ] || fail "-y: $got"

got=$(run -y nosuch.rc show.xb)
case "$got" in
  "?nosuch.rc - No such file or directory
inidir=[]") ;;
  *) fail "missing -y file: $got" ;;
esac

# A missing default file is silent.
xbcmd show.xb
got=$(cd "$XB_TMP" && HOME="$XB_TMP/etc" timeout 20 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r')
[ "$got" = "inidir=[]" ] || fail "missing default init file: $got"

# The built-in macros and their exact texts; a user's definition replaces one.
cat > "$XB_TMP/builtin.xb" <<'EOF'
echo [\m(fast)]
echo [\m(cautious)]
echo [\m(robust)]
echo [\m(ibm-linemode)]
echo [\m(fatal)]
echo [\m(_xif)]
define fast echo my fast
fast
exit 0
EOF
cat > "$XB_TMP/builtin.out" <<'EOF'
[set win 30, set rec pack 4000, set prefix cautious]
[set win 4, set rec pack 1000, set prefixing cautious]
[set win 1, set rec pack 90, set prefixing all, set reliable off, set clearchannel off]
[set parity mark, set dupl half, set handsh xon, set flow none]
[if def \%1 echo \%1, if not = \v(local) 0 hangup, stop 1]
[_assign _if\v(cmdlevel) {_getargs,\%1,_putargs},do _if\v(cmdlevel),_assign _if\v(cmdlevel)]
my fast
EOF
run_script builtin 0

# Script arguments after "=" become \%1.. and \&_[]; \%0 is the file.
cat > "$XB_TMP/sargs.xb" <<'EOF'
echo [\%0] [\%1] [\%2] [\v(argc)] [\&_[2]]
exit 0
EOF
xbcmd -Y sargs.xb = one two
got=$(cd "$XB_TMP" && HOME="$H" timeout 20 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r')
# \%0 is the command file's name as the start-up keeps it (maybe its full path).
case "$got" in
  "[sargs.xb] [one] [two] [3] [two]" | "[$(cd "$XB_TMP" && pwd -P)/sargs.xb] [one] [two] [3] [two]" | "[$XB_TMP/sargs.xb] [one] [two] [3] [two]") ;;
  *) fail "script arguments: $got" ;;
esac
exit 0
