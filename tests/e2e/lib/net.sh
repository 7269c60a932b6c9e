# Helpers of the connection tests (source after common.sh).
NETPEER="$XB_TESTLIB/netpeer.py"
command -v python3 >/dev/null || { echo "python3 is needed for the network peers"; exit 77; }

# peer MODE ARGS...: starts a peer of netpeer.py in the background (its pid
# is in PEERPID; every peer ends by itself).
peer() { python3 "$NETPEER" "$@" & PEERPID=$!; }

# free_port: a TCP port of 127.0.0.1 that nothing listens on now.
free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }

# xbrun FILE [ARGS...]: runs the command file FILE with the program in
# XB_TMP (its home there too); output (carriage returns removed) in OUT.
xbrun() {
  local f=$1; shift
  OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" timeout 60 "$XAMBER" "$f" -Y "$@" </dev/null 2>&1 | tr -d '\r')
}

has() {  # text pattern what
  printf '%s\n' "$1" | grep -Eq -- "$2" || fail "$3: no /$2/ in:
$1"
}
hasnt() {
  printf '%s\n' "$1" | grep -Eq -- "$2" && fail "$3: /$2/ in:
$1"
  return 0
}

# netns_ok: 0 when a network namespace can be made here (unshare -n).
netns_ok() { unshare -n true 2>/dev/null; }

# xbfifo ARGS...: starts the program reading its commands from the fifo
# XB_TMP/cmds (written through descriptor 3), its output in XB_TMP/xb.out;
# XBPID is its pid. xbsay TEXT sends one command line.
xbfifo() {
  rm -f "$XB_TMP/cmds"
  mkfifo "$XB_TMP/cmds"
  (cd "$XB_TMP" && HOME="$XB_TMP" exec timeout 60 "$XAMBER" -Y "$@" <"$XB_TMP/cmds" >"$XB_TMP/xb.out" 2>&1) &
  XBPID=$!
  exec 3>"$XB_TMP/cmds"
}
xbsay() { printf '%s\n' "$1" >&3; }
