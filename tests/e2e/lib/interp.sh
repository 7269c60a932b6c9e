# Helpers for the interpreter tests. xbrun runs command files the way the
# program does: "xbrun [-Y] [-y rc] file [= arguments]". The program itself
# is used once it runs a command file named on its command line (as its
# first word, the options after it); until then the interpreter driver
# built next to it stands in.
XBREAL=""
_probe="$XB_TMP/probe.xb"
printf 'echo interp-probe\nexit 0\n' > "$_probe"
if [ -x "$XAMBER" ] && [ "$(cd "$XB_TMP" && HOME="$XB_TMP" timeout 10 "$XAMBER" "$_probe" -Y </dev/null 2>/dev/null | tr -d '\r')" = "interp-probe" ]; then
  XBRUN="$XAMBER"
  XBREAL=1
elif [ -x "$(dirname "$XAMBER")/interp_driver" ]; then
  XBRUN="$(dirname "$XAMBER")/interp_driver"
else
  echo "no interpreter runner"; exit 77
fi
export XBRUN

# xbcmd [-Y] [-y rc] [file] [more words]: sets XBARGV to the command line
# that runs them, with the file first for the program itself.
xbcmd() {
  local opts=() file="" rest=()
  while [ $# -gt 0 ]; do
    case "$1" in
      -Y) opts+=("$1") ;;
      -y) opts+=("$1" "$2"); shift ;;
      *) if [ -z "$file" ]; then file=$1; else rest+=("$1"); fi ;;
    esac
    shift
  done
  if [ -n "$XBREAL" ] && [ -n "$file" ]; then
    XBARGV=("$XBRUN" "$file" "${opts[@]}" "${rest[@]}")
  else
    XBARGV=("$XBRUN" "${opts[@]}" ${file:+"$file"} "${rest[@]}")
  fi
}

# run_script NAME EXPECTED_STATUS: runs $XB_TMP/NAME.xb with -Y in $XB_TMP,
# compares standard output with $XB_TMP/NAME.out and the exit status.
run_script() {
  local name=$1 want=$2 got
  xbcmd -Y "$name.xb"
  (cd "$XB_TMP" && HOME="$XB_TMP" timeout 30 "${XBARGV[@]}" </dev/null >"$XB_TMP/$name.got" 2>"$XB_TMP/$name.err")
  got=$?
  tr -d '\r' <"$XB_TMP/$name.got" >"$XB_TMP/$name.got2"
  if ! diff -u "$XB_TMP/$name.out" "$XB_TMP/$name.got2"; then
    fail "$name: output differs"
  fi
  [ "$got" = "$want" ] || fail "$name: exit status $got, wanted $want"
}
