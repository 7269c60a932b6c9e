# SAVE KEYMAP from command files: a file that TAKE turns back into the same
# mapping (saved again, the two agree after the date line), APPEND adding
# a second whole block, the file of no mapping at all, and the refusals: a
# directory, a file that cannot be made, a word that is not SAVE's.
source "$XB_TESTLIB/common.sh"

xb() { (cd "$XB_TMP" && HOME=$XB_TMP timeout 30 "$XAMBER" "$1" -Y </dev/null 2>&1) | tr -d '\r\a'; }

# ---- Round trip ----
cat >"$XB_TMP/save.xb" <<'EOF'
set key 65 {ab,c\13}
set key 66 \67
set key 67 C
set key 200 {}
set key 201 {x#y;z\{123}'q}
save keymap one.xsc
set key clear
take one.xsc
save keymap two.xsc
echo status=\v(status)
exit
EOF
out=$(xb save.xb)
[ "$out" = "status=0" ] || fail "round trip: $out"
cat >"$XB_TMP/one.want" <<'EOF'
; Clear previous keyboard mappings 
set key clear

set key \65 ab\{44}c\{13}
set key \66 \{67}
set key \201 x\{35}y\{59}z\{123}\{39}q

; End
EOF
tail -n +2 "$XB_TMP/one.xsc" | diff -u "$XB_TMP/one.want" - || fail "the saved file"
head -1 "$XB_TMP/one.xsc" | grep -Eq '^; Xamber SAVE KEYMAP file: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}$' ||
  fail "header: $(head -1 "$XB_TMP/one.xsc")"
diff <(tail -n +2 "$XB_TMP/one.xsc") <(tail -n +2 "$XB_TMP/two.xsc") || fail "saved again after TAKE: the files differ"

# ---- APPEND, and no mapping at all ----
cat >"$XB_TMP/append.xb" <<'EOF'
save keymap empty.xsc
set key 66 \67
save keymap two.xsc append
exit
EOF
[ -z "$(xb append.xb)" ] || fail "append: $(xb append.xb)"
[ "$(sed 1d "$XB_TMP/empty.xsc")" = "$(printf '; Clear previous keyboard mappings \nset key clear\n\n\n; End')" ] ||
  fail "no mapping: $(cat "$XB_TMP/empty.xsc")"
[ "$(wc -l <"$XB_TMP/two.xsc")" = 16 ] || fail "append: $(cat "$XB_TMP/two.xsc")"
[ "$(grep -c '^; Xamber SAVE KEYMAP file: ' "$XB_TMP/two.xsc")" = 2 ] || fail "append: not two blocks"
[ "$(sed -n 10p "$XB_TMP/two.xsc" | cut -c1-27)" = "; Xamber SAVE KEYMAP file: " ] || fail "the second block does not follow the first"
[ "$(sed -n 14p "$XB_TMP/two.xsc")" = 'set key \66 \{67}' ] || fail "the second block's mapping"

# ---- Refusals ----
mkdir -p "$XB_TMP/dir"
cat >"$XB_TMP/bad.xb" <<'EOF'
save keymap dir
echo status=\v(status)
save keymap nodir/x.xsc
echo status=\v(status)
save nonesuch
exit
EOF
cat >"$XB_TMP/bad.want" <<EOF
?Sorry, dir is a directory name
Command stack:
  1. File  : $XB_TMP/bad.xb (line 1)
  0. Prompt: (top level)
status=1
?nodir/x.xsc - No such file or directory
status=1
?No keywords match - nonesuch
Command stack:
  1. File  : $XB_TMP/bad.xb (line 5)
  0. Prompt: (top level)
EOF
diff -u "$XB_TMP/bad.want" <(xb bad.xb) || fail "refusals"
exit 0
