# UUCP lock files met at open: a table of what another program may have
# left in the lock directory, and what the open must do about it.
source "$XB_TESTLIB/common.sh"
DRV=${XB_LINE_DRIVER:-$(dirname "$XAMBER")/line_driver}
[ -x "$DRV" ] || { echo "no line driver at $DRV"; exit 77; }
if ! command -v socat >/dev/null && [ -f "$XB_TESTLIB/../../../tools/deps.sh" ]; then
  . "$XB_TESTLIB/../../../tools/deps.sh" && xb_need_pkgs socat >/dev/null 2>&1
fi
command -v socat >/dev/null || { echo "socat missing"; exit 77; }
command -v python3 >/dev/null || { echo "python3 missing"; exit 77; }
T=$XB_TMP
L=$T/lock
mkdir -p "$L"

socat -d -d pty,rawer,link="$T/A" pty,rawer,link="$T/B" 2>"$T/socat.log" &
SOCAT=$!
sleep 300 &
LIVE=$!
trap 'kill $SOCAT $LIVE 2>/dev/null; rm -rf "$XB_TMP"' EXIT
wait_for 10 eval '[ -e "$T/A" ]'
[ -e "$T/A" ] || fail "socat made no pty pair"
PTS=$(basename "$(readlink "$T/A")")

# Process ids that belong to no process: DEADBIG, one that has just ended
# (the last the system hands out again), and DEAD, the same when it fits in
# a short, else a free one below 32000 (ids that low come back only after
# the count wraps). Taken afresh before each case that needs them: other
# tests start processes all the time.
dead_pids() {
  DEADBIG=$(sh -c 'echo $$')
  DEAD=""
  if [ "$DEADBIG" -lt 32768 ]; then
    DEAD=$DEADBIG
  else
    for p in $(seq 32000 -1 20000); do [ -d "/proc/$p" ] || { DEAD=$p; break; }; done
  fi
  [ -n "$DEAD" ] || exit 77
}
dead_pids

# Lock contents written by "other programs".
ascii() { printf '%10d\n' "$1"; }
bin4() { python3 -c "import struct,sys; sys.stdout.buffer.write(struct.pack('=i', $1))"; }
bin2() { python3 -c "import struct,sys; sys.stdout.buffer.write(struct.pack('=h', $1))"; }

run() {  # the driver with the lock directory set, then the given commands
  "$DRV" "lockdir $L" "$@" 2>&1
}

# The device's own lock (the pty's name, every link resolved): the one
# that keeps others off it.
DL=$L/LCK..$PTS

# case: what the lock holds | what ttopen returns | text the user sees | the lock afterwards
check() {
  local what=$1 content_cmd=$2 want=$3 text=$4 after=$5
  rm -f "$L"/*
  eval "$content_cmd" >"$DL"
  chmod 444 "$DL"
  local before; before=$(od -An -tx1 "$DL")
  OUT=$(run "open $T/A 1 0 0" "pid" "close")
  echo "$OUT" | grep -q "^open $want " || fail "$what: wanted open $want, got: $OUT"
  [ -z "$text" ] || echo "$OUT" | grep -q -- "$text" || fail "$what: no '$text' in: $OUT"
  case $after in
    kept) [ "$(od -An -tx1 "$DL")" = "$before" ] || fail "$what: the lock was changed" ;;
    gone) [ -e "$DL" ] && fail "$what: our lock left after close" ;;
  esac
  ls "$L" | grep -q '^LTMP' && fail "$what: temporary file left"
  return 0
}

check "live holder, text"          "ascii $LIVE"    -5 "Locked by process $LIVE" kept
check "live holder, blank-padded"  "printf '   %d\n' $LIVE" -5 "Locked by process $LIVE" kept
dead_pids; check "dead holder, text"          "ascii $DEADBIG" 0 "Removing stale lock $DL (pid $DEADBIG terminated)" gone
check "live holder, 4-byte binary" "bin4 $LIVE"     -5 "Locked by process $LIVE" kept
dead_pids; check "dead holder, 4-byte binary" "bin4 $DEADBIG"  0 "Removing stale lock" gone
check "live holder, 2-byte binary" "bin2 1"         -5 "Locked by process 1" kept
dead_pids; check "dead holder, 2-byte binary" "bin2 $DEAD"     0 "Removing stale lock $DL (pid $DEAD terminated)" gone
check "no number in it"            "echo garbage"   -5 "LCK..$PTS" kept
check "three bytes"                "printf '12\n'"  -5 "LCK..$PTS" kept
check "one byte"                   "printf 7"       -5 "LCK..$PTS" kept
check "32 bytes"                   "printf '%31d\n' $LIVE" -5 "LCK..$PTS" kept
check "a pid of 0"                 "ascii 0"        -5 "LCK..$PTS" kept
check "a negative short"           "bin2 -2"        -5 "LCK..$PTS" kept

# The listing shown for an unreadable lock does not let the device name
# reach a shell: a device whose own name has shell syntax in it (the pty
# mounted on a file of that name) is listed, not run.
: >"$T/x;touch PWNED"
if mount --bind "$(readlink -f "$T/A")" "$T/x;touch PWNED" 2>/dev/null; then
  rm -f "$L"/*
  echo garbage >"$L/LCK..x;touch PWNED"
  OUT=$(cd "$T" && run "open $T/x;touch\x20PWNED 1 0 0")
  umount "$T/x;touch PWNED"
  echo "$OUT" | grep -q '^open -5 ' || fail "odd device name: $OUT"
  echo "$OUT" | grep -q 'LCK..x;touch PWNED' || fail "no listing of the lock: $OUT"
  [ -e "$T/PWNED" ] && fail "the lock listing ran part of the device name"
  rm -f "$L"/*
else
  echo "no mounts allowed here: the odd device name is not tried"
fi
rm -f "$T/x;"*

# Our own pid in the lock counts as stale (we cannot be holding it).
OUT=$(run "ttlock $T/A" "pid" "ttlock $T/A" "ttunlck")
echo "$OUT" | grep -q '^ttlock 0' || fail "ttlock: $OUT"
echo "$OUT" | grep -q 'Removing stale lock' || fail "own pid not taken as stale: $OUT"
[ -e "$DL" ] && fail "ttunlck left the lock"
[ -e "$L/LCK..A" ] && fail "ttunlck left the second lock"

# hold NAME DEVICE: a driver that takes its commands from a FIFO opens
# DEVICE and holds it until unhold; its output goes to $T/NAME.out.
hold() {
  mkfifo "$T/$1.in"
  "$DRV" <"$T/$1.in" >"$T/$1.out" 2>&1 &
  HOLDER=$!
  exec {HFD}>"$T/$1.in"
  printf 'lockdir %s\npid\nopen %s 1 0 0\n' "$L" "$2" >&"$HFD"
  wait_for 15 grep -q '^open ' "$T/$1.out"
  grep -q '^open 0 ' "$T/$1.out" || fail "the holder did not open: $(cat "$T/$1.out")"
}
unhold() {
  echo close >&"$HFD"
  exec {HFD}>&-
  wait $HOLDER
}

# A lock seized by another process meanwhile is left alone at close: it
# is seized once the open has answered, and the close comes after that.
rm -f "$L"/*
hold seize "$T/A"
chmod 644 "$DL"; ascii $LIVE >"$DL"
unhold
[ "$(grep -c "Warning - Lockfile $DL seized by pid $LIVE" "$T/seize.out")" = 1 ] ||
  fail "not one seize warning: $(cat "$T/seize.out")"
[ "$(cat "$DL")" = "$(printf '%10d' $LIVE)" ] || fail "a seized lock was removed"
rm -f "$L"/*

# A device reached through a symbolic link: both names locked, the
# device's own and the link's; a live holder of the link's name (it may
# be another device reached through a link of that name) keeps nobody off
# and is left alone, never removed by us.
ascii $LIVE >"$L/LCK..A"
OUT=$(run "open $T/A 1 0 0" "lockinfo" "close")
echo "$OUT" | grep -q '^open 0 ' || fail "open with a held second lock: $OUT"
[ "$(cat "$L/LCK..A")" = "$(printf '%10d' $LIVE)" ] || fail "another's second lock was touched"
rm -f "$L"/*
dead_pids
ascii $DEADBIG >"$L/LCK..A"
OUT=$(run "open $T/A 1 0 0" "lockinfo")
echo "$OUT" | grep -q "flfnam=$DL lock2=$L/LCK..A haslock=1" || fail "stale second lock not replaced: $OUT"
[ -e "$DL" ] && fail "lock left after exit"
[ -e "$L/LCK..A" ] && fail "second lock left after exit"

# Names and devices: two different ptys reached through links of one name
# (in two directories) are both opened; two links of different names to
# one pty are not, the second open naming the first holder.
socat pty,rawer,link="$T/C" pty,rawer,link="$T/D" 2>/dev/null &
SOCAT2=$!
trap 'kill $SOCAT $SOCAT2 $LIVE 2>/dev/null; rm -rf "$XB_TMP"' EXIT
wait_links "$T/C" || fail "socat made no second pty pair"
mkdir -p "$T/one" "$T/two"
ln -s "$(readlink -f "$T/A")" "$T/one/tty"
ln -s "$(readlink -f "$T/C")" "$T/two/tty"
ln -s "$(readlink -f "$T/A")" "$T/two/other"
rm -f "$L"/*
hold first "$T/one/tty"
HPID=$(sed -n 's/^pid //p' "$T/first.out")
OUT=$(run "open $T/two/tty 1 0 0" "close")
echo "$OUT" | grep -q '^open 0 ' || fail "another pty through a link of the same name: $OUT"
OUT=$(run "open $T/two/other 1 0 0" "close")
echo "$OUT" | grep -q '^open -5 ' || fail "the same pty through another link: $OUT"
echo "$OUT" | grep -q "Locked by process $HPID" || fail "the holder not named: $OUT"
unhold
kill $SOCAT2 2>/dev/null
ls "$L" | grep -q . && fail "left in the lock directory: $(ls "$L")"

# No lock directory: the open fails with the lock error and says why.
OUT=$("$DRV" "lockdir $T/nodir" "open $T/A 1 0 0" 2>&1)
echo "$OUT" | grep -q '^open -3 ' || fail "missing lock directory: $OUT"
echo "$OUT" | grep -q 'UUCP not installed or Xamber misconfigured' || fail "no hint: $OUT"

# /dev/null opens (and is locked) although it is no terminal; a regular
# file is refused.
OUT=$(run "open /dev/null 1 0 0" "lockinfo" "close")
echo "$OUT" | grep -q '^open 0 ' || fail "/dev/null: $OUT"
echo "$OUT" | grep -q "flfnam=$L/LCK..null " || fail "/dev/null lock: $OUT"
[ -e "$L/LCK..null" ] && fail "/dev/null lock left"
echo data >"$T/plain"
OUT=$(run "open $T/plain 1 0 0")
echo "$OUT" | grep -q '^open -1 ' || fail "regular file: $OUT"
echo "$OUT" | grep -q "$T/plain is not a terminal device" || fail "no message: $OUT"
ls "$L" | grep -q . && fail "lock left by a refused open"
OUT=$(run "open $T/missing 1 0 0")
echo "$OUT" | grep -q '^open -1 ' || fail "missing device: $OUT"
echo "$OUT" | grep -q "$T/missing: No such file or directory" || fail "no reason: $OUT"

# Remote mode takes no lock.
OUT=$(run "open $T/A 0 0 0" "lockinfo" "close")
echo "$OUT" | grep -q 'haslock=0' || fail "remote mode locked: $OUT"

# Programs racing for one stale lock: each time exactly the lock of one of
# them stands while it holds it (none finds its lock seized by another that
# removed it as stale), and nothing is left in the lock directory.
rm -f "$L"/*
: >"$T/racedev"
for round in $(seq 60); do
  dead_pids
  ascii $DEADBIG >"$L/LCK..racedev"
  racers=
  for k in 1 2 3; do
    "$DRV" "lockdir $L" "ttlock $T/racedev" "sleep 20" "ttunlck" >"$T/race$k" 2>&1 &
    racers="$racers $!"
  done
  # shellcheck disable=SC2086
  wait $racers
  owners=$(cat "$T"/race[123] | grep -c '^ttlock 0')
  [ "$owners" -ge 1 ] || fail "race round $round: nobody got the stale lock: $(cat "$T"/race[123])"
  cat "$T"/race[123] | grep -q 'seized' && fail "race round $round: two owners: $(cat "$T"/race[123])"
  ls "$L" | grep -q . && fail "race round $round: left in the lock directory: $(ls "$L")"
done

# The temporary file has a name nobody can take first: something under
# the name made of our process id alone (here a directory, which cannot be
# removed as a file) does not stop the lock.
rm -f "$L"/*
mkfifo "$T/tmp.in"
"$DRV" <"$T/tmp.in" >"$T/tmp.out" 2>&1 &
HOLDER=$!
exec {TFD}>"$T/tmp.in"
printf 'lockdir %s\npid\n' "$L" >&"$TFD"
wait_for 15 grep -q '^pid ' "$T/tmp.out"
mkdir "$L/LTMP.$(printf %05d "$(sed -n 's/^pid //p' "$T/tmp.out")")"
printf 'ttlock %s\nttunlck\n' "$T/racedev" >&"$TFD"
exec {TFD}>&-
wait $HOLDER
grep -q '^ttlock 0' "$T/tmp.out" || fail "a name taken first stopped the lock: $(cat "$T/tmp.out")"
rmdir "$L"/LTMP.*
ls "$L" | grep -q . && fail "left in the lock directory: $(ls "$L")"
exit 0
