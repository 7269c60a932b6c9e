#!/bin/bash
# SET OPTIONS and SHOW OPTIONS for DIRECTORY, DELETE, PURGE and TYPE: what
# is shown before and after each is set, the refusals (which store
# nothing), and the commands taking the stored defaults.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"

run() {  # run NAME: NAME.xb's output (less command-stack listings) against NAME.out
  local name=$1
  HOME=$XB_TMP COLUMNS=100 LINES=30 timeout 30 "$XAMBER" "$name.xb" -Y </dev/null >"$name.raw" 2>&1
  tr -d '\r' <"$name.raw" | grep -v '^Command stack:$\|^  [0-9]*\. ' >"$name.got"
  diff -u "$name.out" "$name.got" || fail "$name: output differs"
}

umask 022
printf '1\n2\n3\n4\n' >four
printf '%s\n' 'a	tab' >tabbed
mkdir d && printf 'x' >d/f && touch -d '2001-03-05 14:03:59' d/f
echo one >x && touch x.~1~ x.~2~ x.~3~

cat >opts.xb <<'EOF'
show options
set options type /head:5
set options type /width /page
set options directory /englishdate /heading /sort:size /reverse /message:{note} /dotfiles
set options directory /since:2001-01-01
set options delete /list /heading /dotfiles /ask
set options delete /simulate
set options purge /keep:2 /list /page /noheading
set options purge /keep:40
set options purge /except:x
show options
set options type /nopage /width:6
set options directory /nomessage /noheading /nosort /brief /noxfermode /norecursive
set options delete /noask
set options purge /nopage /nolist
show options
exit
EOF
cat >opts.out <<'EOF'

 DELETE /NOASK /NODOTFILES /NOLIST /NOHEADING

 DIRECTORY /ALL /VERBOSE /NODOTFILES /BACKUP /NOHEADING /SORT:NAME /ASCENDING

 PURGE /NOASK /NODOTFILES /KEEP:0 /NOLIST /NOHEADING

 TYPE  (no options set)

?Sorry, this option can not be set
?This option can not be set
?Sorry, this option can not be set
?Please specify a number between 0 and 32
?Sorry, this option can not be set

 DELETE /ASK /DOTFILES /LIST /HEADING

 DIRECTORY /ALL /VERBOSE /ENGLISHDATE /DOTFILES /BACKUP /HEADING /SORT:SIZE /REVERSE
 /MESSAGE:{note}

 PURGE /NOASK /NODOTFILES /KEEP:2 /LIST /NOHEADING /PAGE

 TYPE  /PAGE /WIDTH:100


 DELETE /NOASK /DOTFILES /LIST /HEADING

 DIRECTORY /ALL /BRIEF /ENGLISHDATE /DOTFILES /BACKUP /NOHEADING /NORECURSIVE /NOXFERMODE /NOSORT 
 /REVERSE /NOMESSAGE

 PURGE /NOASK /NODOTFILES /KEEP:2 /NOLIST /NOHEADING /NOPAGE

 TYPE  /NOPAGE /WIDTH:6

EOF
run opts

# The commands start from the stored defaults; their own switches win.
cat >use.xb <<'EOF'
set options type /width:3
type four
type /width:8 tabbed
set options directory /englishdate /message:{note}
directory d/f
directory /isodate /nomessage d/f
set options purge /keep:2 /list
purge x
exit
EOF
{
  printf '1\n2\n3\n4\na       \n'
  printf '%10s%10s  %s  %s note\n' "$(stat -c %A d/f)" 1 ' 5-Mar-2001 14:03:59' d/f
  printf '%10s%10s  %s  %s\n' "$(stat -c %A d/f)" 1 '2001-03-05 14:03:59' d/f
  printf ' x.~1~ (DELETED)\n x.~2~ (KEPT)\n x.~3~ (KEPT)\n'
} >use.out
run use
exit 0
