#!/bin/bash
# DELETE and PURGE run from command files by the real program: simulation,
# listing, headings and summaries, selection, directories (never what they
# hold), the quiet failure, and PURGE's groups of numbered backups made by
# cp --backup=numbered, kept by number (a.~10~ is newer than a.~9~).
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"

run() {  # run NAME: NAME.xb's output (less command-stack listings) against NAME.out
  local name=$1
  HOME=$XB_TMP timeout 30 "$XAMBER" "$name.xb" -Y </dev/null >"$name.raw" 2>&1
  tr -d '\r' <"$name.raw" | grep -v '^Command stack:$\|^  [0-9]*\. ' >"$name.got"
  diff -u "$name.out" "$name.got" || fail "$name: output differs"
}
present() { for f; do [ -e "$f" ] || fail "$f is gone"; done; }
absent() { for f; do [ -e "$f" ] && fail "$f is still there"; done; return 0; }

# ---- DELETE ----
mkdir del && cd del || fail "no del"
head -c 10 /dev/zero >a.tmp
head -c 20 /dev/zero >b.tmp
head -c 5 /dev/zero >c.dat
echo keep >.dot.tmp
mkdir sub && echo inside >sub/file
touch -d '2001-01-01' c.dat
cat >sim.xb <<'EOF'
delete /simulate /heading *.tmp
delete /list sub
echo status=\v(status)
delete /quiet nosuchfile
echo status=\v(status)
delete nosuchfile
delete
set options delete /simulate
exit
EOF
cat >sim.out <<'EOF'
Deleting *.tmp... (SIMULATION)

 a.tmp (SELECTED)
 b.tmp (SELECTED)

2 files would be deleted, 30 bytes would be freed (maybe)
 sub (FAILED: directory)
status=0
status=1
?Not a deletable file: nosuchfile
?A file specification is required
?Sorry, this option can not be set
EOF
run sim
present a.tmp b.tmp sub/file .dot.tmp

cat >sel.xb <<'EOF'
delete /list /smaller-than:15 *.tmp
delete /heading /before:2010-01-01 *
delete /noheading /dotfiles .dot*
echo status=\v(status)
exit
EOF
cat >sel.out <<'EOF'
 a.tmp (OK)
 b.tmp (SKIPPED)
Deleting *...

1 file deleted, 5 bytes freed
status=0
EOF
run sel
absent a.tmp c.dat .dot.tmp
present b.tmp sub/file

cat >opts.xb <<'EOF'
set options delete /list /heading
delete b.tmp
exit
EOF
cat >opts.out <<'EOF'
Deleting b.tmp...

 b.tmp (OK)

1 file deleted, 20 bytes freed
EOF
run opts
absent b.tmp
cd .. || fail "no scratch directory"

# ---- PURGE ----
mkdir pur && cd pur || fail "no pur"
echo data >src
for _ in $(seq 1 11); do cp --backup=numbered src x; done
[ -e x.~10~ ] && [ ! -e x.~11~ ] || fail "cp did not make x.~1~ to x.~10~"
cat >keep2.xb <<'EOF'
purge /keep:2 /simulate /heading x
purge /keep:2 x
echo status=\v(status)
exit
EOF
{
  echo 'Purging x.~[1-9]*~, keeping 2... (SIMULATION)'
  for i in $(seq 1 8); do echo " x.~$i~ (SELECTED)"; done
  echo ' x.~9~ (KEPT)'
  echo ' x.~10~ (KEPT)'
  echo 'Files purged: 8 (not really)'
  echo 'status=0'
} >keep2.out
run keep2
present x x.~9~ x.~10~
absent x.~1~ x.~2~ x.~8~

rm -f x*
touch a a.~1~ a.~2~ b b.~1~
cat >groups.xb <<'EOF'
purge /keep:1 /list
purge /keep:3 /list a
purge /keep:33
purge /noheading
set options purge /noheading /keep:1
show options
exit
EOF
cat >groups.out <<'EOF'
 a.~1~ (DELETED)
 a.~2~ (KEPT)
 b.~*~ (KEPT)
 Matches = 1: Not enough to purge.
?Please specify a number between 0 and 32
?Not implemented yet - "/noheading"

 DELETE /NOASK /NODOTFILES /NOLIST /NOHEADING

 DIRECTORY /ALL /VERBOSE /NODOTFILES /BACKUP /NOHEADING /SORT:NAME /ASCENDING

 PURGE /NOASK /NODOTFILES /KEEP:1 /NOLIST /NOHEADING

 TYPE  (no options set)

EOF
run groups
absent a.~1~
present a a.~2~ b.~1~

# The default keeps none: every backup goes, recursively with /RECURSIVE.
mkdir deep && touch deep/z deep/z.~1~ c.~3~
cat >all.xb <<'EOF'
purge /list /heading
purge /recursive
exit
EOF
cat >all.out <<'EOF'
Purging *.~[1-9]*~, keeping 0...
 a.~2~ (OK)
 b.~1~ (OK)
 c.~3~ (OK)
Files purged: 3
EOF
run all
absent a.~2~ b.~1~ c.~3~ deep/z.~1~
present a b deep/z
exit 0
