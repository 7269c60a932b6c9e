#!/bin/bash
# What the README tells a newcomer holds: its first transfer, run exactly as
# written there (two ends on a socat pty pair), delivers the file, and every
# command it lists as not available yet still answers so.
source "$XB_TESTLIB/common.sh"
README=$(cd "$XB_TESTLIB/../../.." && pwd)/README.md
[ -f "$README" ] || fail "no README at $README"
command -v socat >/dev/null || exit 77

# --- the first transfer: the shell block under its heading, as it stands,
# run from a tree whose build/xamber is the program under test
awk '/^## A first transfer/{f=1} f&&/^```sh/{g=1;next} g&&/^```/{exit} g' "$README" > "$XB_TMP/recipe.sh"
[ -s "$XB_TMP/recipe.sh" ] || fail "README: no shell block under \"## A first transfer\""
mkdir -p "$XB_TMP/tree"
ln -s "$(dirname "$XAMBER")" "$XB_TMP/tree/build"
# The recipe's line names make the lock files' names: runs of this test
# elsewhere on the machine wait for each other. The recipe runs in a session
# of its own, so that whatever it leaves running is ended with it.
(
  flock -w 120 9 || exit 1
  cd "$XB_TMP/tree" || exit 1
  setsid timeout 60 bash "$XB_TMP/recipe.sh" </dev/null >out 2>&1 &
  pid=$!
  wait $pid
  echo $? > rc
  kill -- -$pid 2>/dev/null
) 9>/tmp/xb-readme-first-transfer.lock
T=$XB_TMP/tree
[ -f "$T/rc" ] || fail "recipe: not run (no lock within 120 s)"
[ "$(cat "$T/rc")" = 0 ] || fail "recipe: status $(cat "$T/rc"); output: $(tr '\r' '\n' < "$T/out")"
[ "$(tr -d '\r' < "$T/out" | sed '/^$/d' | tail -1)" = "received intact" ] ||
  fail "recipe: output ends $(tr '\r' '\n' < "$T/out" | tail -3)"
cmp -s "$T/demo/hello.txt" "$T/demo/in/hello.txt" || fail "recipe: the copy differs"
grep -q 'Closing demo/ttyA\.\.\.OK' "$T/out" || fail "recipe: the sender did not say it closed its line"

# --- every command listed as not available yet answers so
# (every command is built now, so the README may have no such list at all)
list=$(grep -m1 '^  - The commands that answer so' "$README") || list=""
mapfile -t cmds < <(grep -o '`[^`]*`' <<<"$list" | tr -d '`')
[ -n "$list" ] && [ "${#cmds[@]}" -eq 0 ] && fail "README: the list of commands not available yet is empty"
bad=()
for c in "${cmds[@]}"; do
  printf '%s\nexit 0\n' "$c" > "$XB_TMP/na.xb"
  out=$(cd "$XB_TMP" && HOME="$XB_TMP" timeout 10 "$XAMBER" na.xb -Y </dev/null 2>&1 | tr -d '\r')
  case "$out" in
    *"?Sorry, "*" is not available yet"*) ;;
    *) bad+=("\`$c\` answered: $(head -1 <<<"$out")") ;;
  esac
done
if [ ${#bad[@]} -gt 0 ]; then
  printf '  %s\n' "${bad[@]}" >&2
  fail "README.md lists commands as not available yet that now answer otherwise: take them off its list"
fi
exit 0
