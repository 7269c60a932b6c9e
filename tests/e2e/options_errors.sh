# Command-line errors: each prints its message and the program exits 1.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || exit 1
echo data >a.txt

check() {
  local expect=$1
  shift
  out=$(timeout 10 "$XAMBER" -Y "$@" </dev/null 2>&1)
  rc=$?
  [ "$rc" = 1 ] || fail "[$*] exit $rc, expected 1 (output: $out)"
  case "$out" in
    *"$expect"*) ;;
    *) fail "[$*] printed '$out', expected '$expect'" ;;
  esac
}

# A line on descriptor 0 must be open both ways (here it is /dev/null,
# read-only): the reason is on standard error, descriptor 1 is not taken.
check "?Descriptor 0 is open for reading only; the line must be open both ways" -l 0 -r
check "invalid argument bundling after -s" -sq a.txt
check "invalid mixture of filenames and '-' in -s" -s a.txt -
check "-s: too many -'s" -s - -
check "No files for -s" -s nosuchfile
check "No files for -s" -s
check "conflicting actions" -r -s a.txt
check "conflicting actions" -x -f
check "conflicting actions" -k -g x
check "Unsupported packet length" -e 10
check "Unsupported packet length" -e 9025
check "missing length" -e
check "invalid argument bundling after -e" -ei 100
check "missing or bad window size" -v 32
check "missing or bad window size" -v 0
check "missing or bad window size" -v
check "missing name in -a" -a
check "invalid argument bundling after -a" -ai x
check "missing filename for -g" -g
check "invalid argument bundling after -g" -gi x
check "-a without -s, -r, or -g" -a foo -x
check "\"-W\" - invalid command-line option, type \"xamber -h\" for help" -W
check "communication line device name missing" -l
check "invalid argument bundling after -l or -j" -li x
check "missing delay value" -D
check "bad delay value" -D x
check "invalid parity" -p q
check "missing parity" -p
check "No commands given for -C" -C
check "missing username" -M
check "missing name in -y" -y
check "invalid argument bundling after -m" -mi x
check "modem type missing" -m
check "Extended argument error" --nosuchoption
check "Extended option error" --help:value
check "can't open device" -l "$XB_TMP/nosuchdevice"

# -h prints the usage text and exits 0; --help lists the 19 extended options.
out=$(timeout 10 "$XAMBER" -Y -h </dev/null 2>&1) || fail "-h exit status"
case "$out" in *"Usage: "*"  -s files  send files "*"Type HELP OPTIONS at the prompt for further info."*) ;;
  *) fail "-h output: $out" ;; esac
n=$(timeout 10 "$XAMBER" -Y --help </dev/null 2>&1 | grep -c '^--')
[ "$n" = 19 ] || fail "--help printed $n options"
# "=" and "--" end the options: what follows is not read as options.
timeout 10 "$XAMBER" -Y -q = -W -Q </dev/null >/dev/null 2>&1 <<<"exit" || true
out=$(printf 'exit\n' | timeout 10 "$XAMBER" -Y -H -- -W 2>&1)
case "$out" in *"invalid command-line option"*) fail "-- did not end the options" ;; esac
# A command file as the first argument runs before the options act.
printf 'echo FROM-CMDFILE\nexit 5\n' >c.xsc
out=$(timeout 10 "$XAMBER" c.xsc -Y </dev/null 2>&1)
rc=$?
case "$out" in *FROM-CMDFILE*) ;; *) fail "command file did not run: $out" ;; esac
[ $rc = 5 ] || fail "command file exit status $rc"
check "" nosuchcmdfile.xsc
# A command file that cannot be run: one line says why, the exit status is 1.
mkdir adir
for c in "nosuchfile.xsc|?Can't open command file nosuchfile.xsc: No such file or directory" \
         "adir|?Can't open command file adir: not a regular file" \
         "+ nosuch.xsc|?Can't open command file nosuch.xsc: No such file or directory"; do
  # shellcheck disable=SC2086
  out=$(HOME=$XB_TMP timeout 10 "$XAMBER" ${c%%|*} -Y </dev/null 2>&1)
  rc=$?
  [ "$rc" = 1 ] && [ "$out" = "${c#*|}" ] || fail "[${c%%|*}] exit $rc, printed '$out'"
done
exit 0
