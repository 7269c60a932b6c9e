# TRANSLATE between the Japanese codings, UTF-8 and UCS-2, checked against
# glibc's iconv on every JIS X 0208 code glibc defines and a line of
# half-width katakana, then byte for byte on short cases.
#
# Where we deliberately differ from glibc: 0xA1C0 (Shift-JIS 0x815F) is the
# ASCII backslash U+005C, glibc's is U+FF3C; a Shift-JIS single byte 0x5C
# or 0x7E is the yen sign or the overline; we end JIS X 0208 with ESC ( J,
# glibc with ESC ( B.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"
command -v iconv >/dev/null || { echo "skipped: no iconv"; exit 77; }
[ -e /usr/share/i18n/charmaps/EUC-JP.gz ] || { echo "skipped: no glibc charmaps"; exit 77; }

# translate IN FROM TO OUT; fails the test when the command fails.
xl() {
  timeout 60 "$XAMBER" -Y -q -C "translate $1 $2 $3 $4, exit \v(status)" >xl.log 2>&1 ||
    fail "translate $1 $2 $3 $4: $(cat xl.log)"
}
same() {  # FILE1 FILE2 WHAT
  cmp -s "$1" "$2" || fail "$3: $(cmp "$1" "$2" 2>&1 | head -1)"
}

# The input: every two-byte code of glibc's EUC-JP charmap, a row a line,
# and a line of half-width katakana.
python3 - <<'EOF' || fail "cannot make the input"
import gzip, re
codes = set()
for line in gzip.open('/usr/share/i18n/charmaps/EUC-JP.gz', 'rt', encoding='latin-1'):
    m = re.match(r'<U[0-9A-F]+>\s+/x([a-f][0-9a-f])/x([a-f][0-9a-f])\s', line)
    if m and int(m.group(1), 16) >= 0xA1:
        codes.add((int(m.group(1), 16), int(m.group(2), 16)))
assert len(codes) == 6879, len(codes)
# Each row as glibc has it, and as we write it back (the listed difference).
kanji = ours = b''
for row in range(0xA1, 0xFF):
    cells = [bytes(c) for c in sorted(codes) if c[0] == row]
    if cells:
        kanji += b''.join(cells) + b'\n'
        ours += b''.join(b'\\' if c == b'\xA1\xC0' else c for c in cells) + b'\n'
kana = b''.join(bytes([0x8E, b]) for b in range(0xA1, 0xE0)) + b'\n'
open('kanji.euc', 'wb').write(kanji)
open('all.euc', 'wb').write(kanji + kana)
open('kanji.ours.euc', 'wb').write(ours)
open('all.ours.euc', 'wb').write(ours + kana)
EOF

# glibc's forms, with its U+FF3C made our backslash.
iconv -f EUC-JP -t SJIS all.euc >ref.sjis || fail "iconv to SJIS"
iconv -f EUC-JP -t UTF-8 all.euc | sed 's/\xEF\xBC\xBC/\\/g' >ref.utf8 || fail "iconv to UTF-8"

xl all.euc euc-jp shift-jis-kanji our.sjis
same our.sjis ref.sjis "euc-jp to shift-jis-kanji"
xl all.euc euc-jp utf8 our.utf8
same our.utf8 ref.utf8 "euc-jp to utf8"
xl our.sjis shift-jis-kanji utf8 our2.utf8
iconv -f SJIS -t UTF-8 our.sjis | sed 's/\xEF\xBC\xBC/\\/g' >ref2.utf8
same our2.utf8 ref2.utf8 "shift-jis-kanji to utf8"
xl our.utf8 utf8 euc-jp back.euc
same back.euc all.ours.euc "utf8 to euc-jp"
xl kanji.euc euc-jp jis7-kanji our.jis
sed 's/\x1B(J/\x1B(B/g' our.jis | iconv -f ISO-2022-JP -t EUC-JP >back2.euc || fail "iconv reads our jis7-kanji"
same back2.euc kanji.ours.euc "euc-jp to jis7-kanji"
xl all.euc euc-jp jis7-kanji our2.jis
xl our2.jis jis7-kanji euc-jp back3.euc
same back3.euc all.ours.euc "jis7-kanji (with katakana) back to euc-jp"
xl all.euc euc-jp dec-kanji our.dec
xl our.dec dec-kanji euc-jp back4.euc
same back4.euc all.ours.euc "dec-kanji back to euc-jp"

# Exact bytes: input, sets, expected output (hex).
while read -r input from to want; do
  printf "$(echo "$input" | sed 's/\(..\)/\\x\1/g')" >case.in
  xl case.in "$from" "$to" case.out
  got=$(od -An -v -tx1 case.out | tr -d ' \n')
  [ "$got" = "$want" ] || fail "$input $from to $to: got $got, want $want"
done <<'EOF'
c6fccbdc0a euc-jp jis7-kanji 1b2442467c4b5c1b284a0a
8eb1410a euc-jp jis7-kanji 0e310f410a
1b2849410a jis7-kanji euc-jp 1b2849410a
f0400a shift-jis-kanji utf8 ee80800a
815f0a shift-jis-kanji utf8 5c0a
5c7e0a shift-jis-kanji utf8 c2a5e280be0a
5c7ec2a5e280be0a utf8 shift-jis-kanji 815f3f5c7e0a
5c7ec2a50a utf8 euc-jp 5c7e3f0a
c6fc euc-jp jis7-kanji 1b2442467c1b284a
8eb1 euc-jp jis7-kanji 0e310f
618062f090808063fe64ff650a utf8 euc-jp 613f623f633f643f650a
c0af utf8 ucs2 fffefdff
e080af utf8 ucs2 fffefdff
eda080 utf8 ucs2 fffefdff
c341 utf8 ucs2 fffefdff4100
41c3 utf8 ucs2 fffe4100fdff
41c3a9e282ac0a utf8 ucs2 fffe4100e900ac200a00
feff004100e9000a ucs2 utf8 41c3a90a
fffe4100e9000a00 ucs2 utf8 41c3a90a
b0a1 euc-jp euc-jp b0a1
e9410a latin1-iso utf8 c3a9410a
c3a9410a utf8 latin1-iso e9410a
e9c3a9 latin1-iso latin1-iso e9c3a9
EOF
[ "$(printf 'A\xC3\xA9\xE2\x82\xAC\n' | iconv -f UTF-8 -t UNICODE | od -An -tx1 | tr -d ' \n')" = fffe4100e900ac200a00 ] ||
  fail "this machine's UNICODE is not little-endian with a mark"

# UCS-2 without the mark, big-endian, as SET FILE UCS says.
printf 'A\xC3\xA9\xE2\x82\xAC\n' >u8.txt
c="set file ucs bom off, set file ucs byte-order big-endian, translate u8.txt utf8 ucs2 be.out"
timeout 60 "$XAMBER" -Y -q -C "$c, exit \v(status)" >xl.log 2>&1 || fail "UCS-2 big-endian: $(cat xl.log)"
iconv -f UTF-8 -t UCS-2BE u8.txt >be.ref
same be.out be.ref "utf8 to big-endian UCS-2 without a mark"

# Errors: the same file, a missing input, a directory as output.
printf 'keep\n' >same.txt
out=$("$XAMBER" -Y -C "translate same.txt latin1-iso utf8 same.txt, exit \v(status)" 2>&1) &&
  fail "translating a file into itself succeeded"
echo "$out" | grep -q '^?Input and output are the same file: same.txt$' || fail "same file: $out"
[ "$(cat same.txt)" = keep ] || fail "the input was touched"
out=$("$XAMBER" -Y -C "translate nosuch latin1-iso utf8 x.out, exit \v(status)" 2>&1) && fail "a missing input succeeded"
echo "$out" | grep -q '^?No files match - nosuch$' || fail "missing input: $out"
mkdir -p adir
out=$("$XAMBER" -Y -C "translate same.txt latin1-iso utf8 adir" 2>&1)
echo "$out" | grep -q '^?Directory name not allowed$' || fail "directory output: $out"
out=$("$XAMBER" -Y -C "translate same.txt latin1-iso utf8 x.out, exit" 2>&1)
echo "$out" | grep -q '^same.txt (latin1-iso) => x.out (utf8)$' || fail "no heading: $out"
exit 0
