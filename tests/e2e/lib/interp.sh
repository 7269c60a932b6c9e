# Helpers for the interpreter tests: XBRUN runs command files the way the
# program does ("XBRUN -Y file", "XBRUN -y rc file"). The program itself is
# used once it runs command files named on its command line; until then the
# interpreter driver built next to it stands in.
XBRUN=""
_probe="$XB_TMP/probe.xb"
printf 'echo interp-probe\nexit 0\n' > "$_probe"
if [ -x "$XAMBER" ] && [ "$(cd "$XB_TMP" && HOME="$XB_TMP" timeout 10 "$XAMBER" -Y "$_probe" </dev/null 2>/dev/null | tr -d '\r')" = "interp-probe" ]; then
  XBRUN="$XAMBER"
elif [ -x "$(dirname "$XAMBER")/interp_driver" ]; then
  XBRUN="$(dirname "$XAMBER")/interp_driver"
else
  echo "no interpreter runner"; exit 77
fi
export XBRUN

# run_script NAME EXPECTED_STATUS: runs $XB_TMP/NAME.xb with -Y in $XB_TMP,
# compares standard output with $XB_TMP/NAME.out and the exit status.
run_script() {
  local name=$1 want=$2 got
  (cd "$XB_TMP" && HOME="$XB_TMP" timeout 30 "$XBRUN" -Y "$name.xb" </dev/null >"$name.got" 2>"$name.err")
  got=$?
  tr -d '\r' <"$XB_TMP/$name.got" >"$XB_TMP/$name.got2"
  if ! diff -u "$XB_TMP/$name.out" "$XB_TMP/$name.got2"; then
    fail "$name: output differs"
  fi
  [ "$got" = "$want" ] || fail "$name: exit status $got, wanted $want"
}
