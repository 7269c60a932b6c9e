#!/bin/bash
# COPY and RENAME run from command files by the real program, the
# conversions compared with coreutils: /TOB64 with base64 -w 72, /FROMB64 of
# base64 -w 76 output, /SWAP-BYTES with dd conv=swab (also across the
# decoder's pieces), /APPEND, a failed conversion that leaves the old
# destination, the plain copy with its messages, and RENAME.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"

run() {  # run NAME: NAME.xb's output (less command-stack listings) against NAME.out
  local name=$1
  HOME=$XB_TMP timeout 30 "$XAMBER" "$name.xb" -Y </dev/null >"$name.raw" 2>&1
  tr -d '\r' <"$name.raw" | grep -v '^Command stack:$\|^  [0-9]*\. ' >"$name.got"
  diff -u "$name.out" "$name.got" || fail "$name: output differs"
}
same() { cmp -s "$1" "$2" || fail "$3: $1 and $2 differ"; }

head -c 100 /dev/urandom >r100
head -c 1000 /dev/urandom >r1000
base64 -w 76 r1000 >r1000.76
printf 'abc' >abc
printf 'old contents\n' >keepme
printf 'not base64!\n' >bad.b64

cat >conv.xb <<'EOF'
copy /tob64 r100 r100.b64
copy /fromb64 r1000.76 r1000.back
copy /swap-bytes r1000 r1000.sw
copy /fromb64 /swap-bytes r1000.76 r1000.swb
copy /swap-bytes abc abc.sw
echo status=\v(status)
copy /tob64 /fromb64 abc abc.plain
copy /fromb64 bad.b64 keepme
echo status=\v(status)
copy /append abc abc.sw
copy /append /swap-bytes abc never
copy /append abc abc
exit
EOF
cat >conv.out <<'EOF'
?WARNING: source file contains odd number of bytes
status=0
?Decoding error
status=1
?Sorry, /APPEND and /SWAP conflict
?Source and destination are the same file
EOF
run conv
base64 -w 72 r100 >want.b64
same r100.b64 want.b64 "COPY /TOB64"
[ "$(awk '{ print length($0) }' r100.b64 | tr '\n' ' ')" = "72 64 " ] || fail "COPY /TOB64: line lengths"
same r1000.back r1000 "COPY /FROMB64"
dd if=r1000 conv=swab of=want.sw 2>/dev/null
same r1000.sw want.sw "COPY /SWAP-BYTES"
same r1000.swb want.sw "COPY /FROMB64 /SWAP-BYTES"
printf 'bac\0abc' >want.abc
same abc.sw want.abc "COPY /SWAP-BYTES of an odd file, then /APPEND"
same abc.plain abc "COPY /TOB64 /FROMB64"
printf 'old contents\n' >want.keep
same keepme want.keep "a failed COPY /FROMB64"
[ -e never ] && fail "the conflicting COPY made its destination"
ls -a | grep -q '^\.xbcopy' && fail "a temporary file was left: $(ls -a)"

# ---- The plain copy, its defaults and its messages; RENAME ----
mkdir d e
printf 'in d\n' >d/a.txt
printf 'x\n' >x1
printf 'y\n' >x2
cat >plain.xb <<'EOF'
copy d/a.txt
copy /list abc e
copy abc abc
copy x*
copy x[1] q
copy d q
copy
rename /list a.txt e
rename x* q
rename x1
rename /list x1 x3
exit
EOF
cat >plain.out <<'EOF'
abc => e (OK)
?Source and destination are the same file

?Multiple files not allowed - please specify a single file.
?Wildcards not allowed
?Not a regular file - "d"
?A file specification is required
a.txt => e (OK)

?Multiple files not allowed - please specify a single file.
?New name for file required
x1 => x3 (OK)
EOF
run plain
same e/a.txt d/a.txt "COPY with the default destination, then RENAME into a directory"
same e/abc abc "COPY into a directory"
[ -e a.txt ] && fail "RENAME left its source"
[ -e x1 ] || [ ! -e x3 ] && fail "RENAME x1 x3 did not happen"

# Across file systems the rename fails with its message.
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -c %d /dev/shm)" != "$(stat -c %d .)" ]; then
  tgt=/dev/shm/xbren.$$
  printf 'rename x3 %s\nexit\n' "$tgt" >xdev.xb
  printf '?Can'"'"'t rename x3 to %s\n' "$tgt" >xdev.out
  run xdev
  rm -f "$tgt"
fi
exit 0
