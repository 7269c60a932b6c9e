# TRANSMIT to a far end on a pseudo-terminal pair (tests/drivers/
# transmit_pty.py is the far end): text line ends and the wait for each
# prompt, binary bytes, a far end that never prompts, /nowait, a command's
# output, the line ends on Telnet with and without BINARY, Ctrl-C (and
# Ctrl-C during a long TRANSLATE, TRANSLATE to the terminal); the cases
# that need SET commands, the character sets or the Telnet client run once
# those are built.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
DRV=$(cd "$(dirname "$0")/../drivers" && pwd)/transmit_pty.py
cd "$XB_TMP" || fail "no scratch directory"

for c in text_lines binary no_prompt nowait pipe interrupt translate_interrupt translate_tty ucs2_reversed_mark blocks fill \
         latin1_to_cp850 transparent telnet telnet_binary; do
  timeout 90 python3 "$DRV" "$XAMBER" "$c"
  rc=$?
  [ $rc = 0 ] || [ $rc = 77 ] || fail "case $c"
done

# The front end's refusals, without a line.
touch f1 f2
for c in "transmit f*|?Only a single file may be transmitted" \
         "transmit /pipe|?Sorry, a command to send from is required"; do
  out=$("$XAMBER" -Y -C "${c%%|*}, exit 0" </dev/null 2>&1)
  echo "$out" | grep -qxF -- "${c#*|}" || fail "${c%%|*}: $out"
done
out=$(XB_NOPUSH=1 "$XAMBER" -Y -C "transmit /pipe echo hi, exit 0" </dev/null 2>&1)
echo "$out" | grep -qxF "?Sorry, system command access is disabled" || fail "NOPUSH: $out"
exit 0
