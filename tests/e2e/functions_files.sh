#!/bin/bash
# File and system functions against the file system: \ffiles, \frfiles,
# \fdirectories and \frdirectories over a fixture tree (counts and names
# compared with find), \fnextfile to its end, \fsize (of a 3 GiB file
# too), \fdate and \fpermissions compared with stat and date, the failures
# of missing files and devices, \fpathname, \fdirname and \fbasename;
# \fcommand and \frawcommand through /bin/sh, an output over the value
# limit, and both refused under NOPUSH.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"
export SHELL=/bin/sh

T=$(cd "$XB_TMP" && pwd -P)
mkdir -p "$T/tree/sub/deeper" "$T/tree/sub2" "$T/tree/.hid"
for f in a.txt b.txt c.log .dot.txt sub/d.txt sub/deeper/e.txt sub/deeper/f.log .hid/g.txt; do
  printf 'content of %s\n' "$f" >"$T/tree/$f"
done
printf '%05000d' 0 >"$T/tree/big.bin"
chmod 640 "$T/tree/a.txt"
touch -d '2001-02-03 04:05:06' "$T/tree/b.txt"

# find's names, without dot files or anything under a dot directory.
found() { find "$@" ! -path '*/.*' | sort; }
want_files=$(cd "$T" && found tree -maxdepth 1 -type f -name '*.txt')
want_rfiles=$(cd "$T" && found tree -type f -name '*.txt')
want_dirs=$(cd "$T" && found tree -mindepth 1 -maxdepth 1 -type d)
want_rdirs=$(cd "$T" && found tree -mindepth 1 -type d)

cat >"$XB_TMP/list.xb" <<'EOF'
echo files \ffiles(tree/*.txt,&f) \&f[0]
echo rfiles \frfiles(tree/*.txt,\&r[])
echo dirs \fdirectories(tree/*,&d)
echo rdirs \frdirectories(tree/*,&e)
echo none \ffiles(tree/*.none,&n) \fdim(&n)
echo empty \ffiles()
echo [\ffiles(tree/*.txt,f)]
exit 0
EOF
{
  echo "files $(echo "$want_files" | wc -l) $(echo "$want_files" | wc -l)"
  echo "rfiles $(echo "$want_rfiles" | wc -l)"
  echo "dirs $(echo "$want_dirs" | wc -l)"
  echo "rdirs $(echo "$want_rdirs" | wc -l)"
  echo "none 0 0"
  echo "empty 0"
  echo '?<ERROR:ARG_BAD_ARRAY:\ffiles()>'
} >"$XB_TMP/list.out"
run_script list 0

# The names themselves, in the array and through \fnextfile. Lines are
# sorted before comparing: the order is the expansion's.
for fn in ffiles:files frfiles:rfiles fdirectories:dirs frdirectories:rdirs; do
  f=${fn%%:*}
  var=want_${fn#*:}
  want=${!var}
  n=$(echo "$want" | wc -l)
  case $f in ffiles|frfiles) pat='tree/*.txt' ;; *) pat='tree/*' ;; esac
  {
    echo "echo \\$f($pat,&z)"
    for i in $(seq 1 "$n"); do echo "echo \\&z[$i]"; done
    echo "echo \\$f($pat)"
    for i in $(seq 1 "$n"); do echo "echo \\fnextfile()"; done
    echo 'echo [\fnextfile()]'
    echo 'echo [\fnextfile()]'
    echo 'exit 0'
  } >"$XB_TMP/n_$f.xb"
  xbcmd -Y "n_$f.xb"
  got=$(cd "$T" && HOME="$T" timeout 30 "${XBARGV[@]}" </dev/null | tr -d '\r')
  lines() { sed -n "$1" <<<"$got"; }
  [ "$(lines 1p)" = "$n" ] || fail "$f: count $(lines 1p), wanted $n"
  [ "$(lines "2,$((n + 1))p" | sed -e 's|^\./||' -e 's|/$||' | sort)" = "$want" ] || fail "$f: array names differ: $(lines "2,$((n + 1))p")"
  [ "$(lines "$((n + 2))p")" = "$n" ] || fail "$f: second count"
  [ "$(lines "$((n + 3)),$((2 * n + 2))p" | sed -e 's|^\./||' -e 's|/$||' | sort)" = "$want" ] || fail "$f: \\fnextfile names differ"
  [ "$(lines "$((2 * n + 3)),\$p")" = "$(printf '[]\n[]')" ] || fail "$f: \\fnextfile after the end"
done

# --- single files
cat >"$XB_TMP/single.xb" <<'EOF'
echo [\fsize(tree/big.bin)] [\fsize(tree/a.txt)] [\fsize(/dev/null)]
echo [\fdate(tree/b.txt)] [\fdate(tree/a.txt)]
echo [\fpermissions(tree/a.txt)] [\fpermissions(tree/c.log)]
echo [\fpathname(tree/sub/d.txt)] [\fpathname(tree/sub)]
echo [\fdirname(tree/sub/d.txt)] [\fdirname(tree/sub)] [\fdirname(tree/sub/)]
echo [\fbasename(/tmp/a/b.txt)] [\fbasename(b.txt)] [\fbasename(~/x/y.z)] [\fbasename(/tmp/a/)]
echo [\fsize(tree/nosuch)]
echo [\fsize(/dev/zero)]
echo [\fsize(tree/sub)]
echo [\fpermissions(tree/nosuch)]
echo [\fdate(tree/nosuch)]
echo [\fsize()]
exit 0
EOF
{
  echo "[$(stat -c %s "$T/tree/big.bin")] [$(stat -c %s "$T/tree/a.txt")] [0]"
  echo "[$(date -r "$T/tree/b.txt" '+%Y%m%d %H:%M:%S')] [$(date -r "$T/tree/a.txt" '+%Y%m%d %H:%M:%S')]"
  echo "[$(stat -c %A "$T/tree/a.txt")] [$(stat -c %A "$T/tree/c.log")]"
  echo "[$T/tree/sub/d.txt] [$T/tree/sub]"
  echo "[$T/tree/sub/] [$T/tree/sub] [$T/tree/sub]"
  echo "[b.txt] [b.txt] [y.z] []"
  echo '?<ERROR:FILE_NOT_FOUND:\fsize()>'
  echo '?<ERROR:FILE_NOT_READABLE:\fsize()>'
  echo '?<ERROR:FILE_NOT_READABLE:\fsize()>'
  echo '?<ERROR:FILE_NOT_FOUND:\fpermissions()>'
  echo '?<ERROR:FILE_NOT_FOUND:\fdate()>'
  echo '?<ERROR:MISSING_ARG:\fsize()>'
} >"$XB_TMP/single.out"
[ "$(date -r "$T/tree/b.txt" '+%Y%m%d %H:%M:%S')" = "20010203 04:05:06" ] || fail "fixture date not set"
run_script single 0

# --- a file of 3 GiB (sparse): its size and what scripts compute from it
if truncate -s 3G "$T/huge.bin" 2>/dev/null; then
  cat >"$XB_TMP/huge.xb" <<'EOF'
echo [\fsize(huge.bin)] [\feval(\fsize(huge.bin)/1024)] [\fsize(huge.bin)]
if > \fsize(huge.bin) 1000 echo larger than 1000
if < \fsize(huge.bin) 3221225473 echo smaller than 3221225473
exit 0
EOF
  printf '%s\n' "[3221225472] [3145728] [3221225472]" "larger than 1000" "smaller than 3221225473" >"$XB_TMP/huge.out"
  run_script huge 0
  rm -f "$T/huge.bin"
else
  echo "no sparse file of 3 GiB here: its case is left out"
fi

# --- commands through the shell
long=$(printf '%10238s' '' | tr ' ' x)
cat >"$XB_TMP/cmd.xb" <<'EOF'
echo [\fcommand(echo hi)] [\frawcommand(echo hi)]
echo [\fcommand(printf 'a\13\10b\13\10\13\10\10')] [\fcommand(true)]
echo [\fcommand(echo one; echo two)] [\fcommand(echo \v(cmdlevel))]
echo \fcommand(printf %10238s '' | tr ' ' x)
echo [\fcommand(printf %10239s '' | tr ' ' x)]
echo [\frawcommand(printf %10237s '' | tr ' ' x; echo; echo)]
echo [\fcommand(exit 3)] done
exit 0
EOF
{
  echo '[hi] [hi'
  echo ']'
  printf '[a\r\nb] []\n'
  echo '[one'
  echo 'two] [1]'
  echo "$long"
  echo '?<ERROR:RESULT_TOO_LONG:\fcommand()>'
  echo '?<ERROR:RESULT_TOO_LONG:\frawcommand()>'
  echo '[] done'
} >"$XB_TMP/cmd.out"
# The CRs inside the output are kept; run_script drops every CR, so does this.
tr -d '\r' <"$XB_TMP/cmd.out" >"$XB_TMP/cmd.tmp" && mv "$XB_TMP/cmd.tmp" "$XB_TMP/cmd.out"
run_script cmd 0

cat >"$XB_TMP/nopush.xb" <<'EOF'
echo [\fcommand(echo hi)]
echo [\frawcommand(echo hi)]
exit 0
EOF
printf '%s\n' '?<ERROR:RESULT_TOO_LONG:\fcommand()>' '?<ERROR:RESULT_TOO_LONG:\frawcommand()>' >"$XB_TMP/nopush.out"
XB_NOPUSH=1 run_script nopush 0
exit 0
