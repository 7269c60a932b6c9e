#!/usr/bin/env bash
# Every byte set against glibc's iconv, through TRANSLATE when the program
# has it and through the character-set driver until then; and the byte
# tables whose pairs iconv also knows.
. "$XB_TESTLIB/common.sh"
command -v iconv >/dev/null || { echo "no iconv"; exit 77; }
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
DRIVER=$(dirname "$XAMBER")/charset_driver
NEXT=/usr/share/i18n/charmaps/NEXTSTEP.gz
[ -r "$NEXT" ] || { echo "no $NEXT (package locales)"; exit 77; }
zcat "$NEXT" >"$XB_TMP/NEXTSTEP"

printf x >"$XB_TMP/probe.in"
(cd "$XB_TMP" && timeout 20 "$XAMBER" -Y -q -C "translate probe.in ascii utf8 probe.out, exit" \
  </dev/null >/dev/null 2>&1)
if [ "$(cat "$XB_TMP/probe.out" 2>/dev/null)" = x ]; then
  export XB_CONVERT=xamber
else
  export XB_CONVERT=driver
fi
export XAMBER XB_DRIVER=$DRIVER XB_TMP
python3 "$XB_TESTLIB/charsets.py" || fail "character sets differ from iconv (through $XB_CONVERT)"

# Byte tables that iconv can check over the upper half: the same
# characters at their places in both sets.
upper=$(printf '%s' "$(for b in $(seq 160 255); do printf '\\%03o' "$b"; done)")
check_table() {  # direction from to iconv-from iconv-to
  local got want
  got=$(printf "$upper" | "$DRIVER" "$1" "$2" "$3" | od -An -tx1 | tr -d ' \n')
  want=$(printf "$upper" | iconv -f "$4" -t "$5" | od -An -tx1 | tr -d ' \n')
  [ "$got" = "$want" ] || fail "$1 $2 $3 differs from iconv -f $4 -t $5"
}
check_table recv latin1-iso cp850 ISO-8859-1 IBM850
check_table recv latin2-iso cp1250 ISO-8859-2 CP1250
check_table recv cyrillic-iso cp1251-cyrillic ISO-8859-5 CP1251
check_table recv cyrillic-iso cp855-cyrillic ISO-8859-5 IBM855
exit 0
