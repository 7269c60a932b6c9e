#!/bin/bash
# DIRECTORY and LS run from command files by the real program, the listing
# lines compared with what coreutils say of the same files: sorting,
# heading and totals, the two date forms, selection, directories, links,
# the array form, the brief form, the messages, and LS with and without
# external commands.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"

# run NAME: runs NAME.xb in the scratch directory and compares its output
# (less the command-stack listings after failed commands) with NAME.out.
run() {
  local name=$1
  HOME=$XB_TMP timeout 30 "$XAMBER" "$name.xb" -Y </dev/null >"$name.raw" 2>&1
  tr -d '\r' <"$name.raw" | grep -v '^Command stack:$\|^  [0-9]*\. ' >"$name.got"
  diff -u "$name.out" "$name.got" || fail "$name: output differs"
}
# line FILE [SHOWN]: the listing line coreutils give for FILE (ISO date),
# with SHOWN as the name.
line() {
  printf '%10s%10s  %s  %s\n' "$(stat -c %A "$1")" "$(stat -c %s "$1")" \
    "$(date -r "$1" '+%Y-%m-%d %H:%M:%S')" "${2:-$1}"
}

umask 022
mkdir d e
head -c 10 /dev/urandom >d/a
head -c 20 /dev/urandom >d/b
head -c 30 /dev/urandom >d/c
touch -d '2001-03-05 14:03:59' d/a d/b d/c
full=$(realpath d)

# ---- Sorting, heading, totals and the two dates ----
cat >sort.xb <<'EOF'
directory /heading /sort:size /reverse d/*
directory /sort:name /englishdate d
directory /sort:size /isodate /ascending d
echo status=\v(status)
exit
EOF
{
  printf '\nDirectory of %s/*\n\n' "$full"
  line d/c; line d/b; line d/a
  printf '\n0 directories, 3 files, 60 bytes\n\n'
  for f in a b c; do
    printf '%10s%10s  %s  %s\n' "$(stat -c %A d/$f)" "$(stat -c %s d/$f)" ' 5-Mar-2001 14:03:59' "d/$f"
  done
  line d/a; line d/b; line d/c
  echo status=0
} >sort.out
run sort

# ---- The MB and GB figures, directories, selection ----
head -c 20000 /dev/zero >e/big
mkdir e/sub
touch -d '2010-01-01 00:00:00' e/big
touch -d '2020-06-01 12:00:00' e/new.txt e/old.gz
cp e/big e/big.~1~
touch -d '2010-01-01 00:00:00' e/big.~1~
cat >select.xb <<'EOF'
directory /heading /files /sort:name e
directory /directories e
directory /larger-than:0 /sort:name e
directory /smaller-than:1 e
directory /after:2015-01-01 /files /sort:name e
directory /not-after:2015-01-01 /nobackup e
directory /except:{{*.txt}{*.gz}} /files /sort:name e
directory /xfermode /sort:name /files e/*.*
directory /message:{hi there} e/new.txt
exit
EOF
{
  printf '\nDirectory of %s\n\n' "$(realpath e)"
  line e/big; line e/big.~1~; line e/new.txt; line e/old.gz
  printf '\n0 directories, 4 files, 40000 bytes (0.04MB)\n\n'
  printf '%10s%-10s  %s  %s\n' "$(stat -c %A e/sub)" '<DIR>' "$(date -r e/sub '+%Y-%m-%d %H:%M:%S')" e/sub/
  line e/big; line e/big.~1~
  line e/new.txt; line e/old.gz
  line e/new.txt; line e/old.gz
  line e/big
  line e/big; line e/big.~1~
  echo "$(line e/big.~1~)"
  echo "$(line e/new.txt) (T)"
  echo "$(line e/old.gz) (B)"
  echo "$(line e/new.txt) hi there"
} >select.out
run select

# ---- Links, dot files, recursion, arrays, brief form ----
mkdir f f/sub
echo x >f/file
echo y >f/.hidden
echo z >f/sub/deep
ln -s file f/link
mkdir empty
# A link: the size of the link itself, the rest of what it points to.
link() {
  printf '%10s%10s  %s  %s -> file\n' "$(stat -L -c %A f/link)" "$(stat -c %s f/link)" \
    "$(date -r f/file '+%Y-%m-%d %H:%M:%S')" f/link
}
cat >more.xb <<'EOF'
directory /sort:name f/link
directory /dotfiles /files /sort:name f
directory /recursive /files /sort:name f
directory /array:&a /sort:size /reverse d
echo \&a[0] \&a[1] \&a[2] \&a[3]
directory /array:\&b[] /nosort d/b
echo \&b[0] \&b[1]
directory /array:c empty
echo status=\v(status) dim=\fdim(&c)
declare \&n[3]
directory /array:&n nomatch*
echo status=\v(status) dim=\fdim(&n)
directory /brief /heading d
exit
EOF
{
  link
  line f/.hidden; line f/file
  link
  line f/file
  link
  line f/sub/deep
  echo 3 d/c d/b d/a
  echo 1 d/b
  echo status=1 dim=0
  echo status=1 dim=0
  printf '\nDirectory of %s\n\n' "$full"
  printf ' d/a  d/b  d/c\n\n'
  printf 'Files: 3\n\n'
} >more.out
run more

# ---- Messages ----
cat >msgs.xb <<'EOF'
directory nosuchfile
directory /nosuchswitch
directory /sort d
directory /array:
directory /array:ab d
directory /after:
directory /except:
set options directory /array:a
directory empty
echo done
exit
EOF
cat >msgs.out <<'EOF'
"nosuchfile" - not found or not accessible
"/nosuchswitch" - does not match switch or name of accessible file
?This switch requires an argument
?Array name required
?Bad array name - "ab"
?Date-time required
?Pattern required
?This option can not be set
?Empty directory - "empty"
done
EOF
run msgs

# ---- LS: the listing program, or the built-in lister without one ----
cat >ls.xb <<'EOF'
ls d/a
exit
EOF
echo "LISTER d/a" >ls.out
XB_DIR="echo LISTER" run ls
line d/a >ls.out
XB_NOPUSH=1 run ls
exit 0
