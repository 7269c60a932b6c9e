#!/usr/bin/env bash
# The program's mode follows the name it is started under: names beginning
# with telnet, rlogin or ixsd in any mix of capitals, shorter prefixes are
# ordinary. The Internet service refuses to serve without a login.
source "$XB_TESTLIB/common.sh"
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"

run() {  # name args...: output and status of the program started as name
  local name=$1; shift
  ln -sf "$XAMBER" "$XB_TMP/$name"
  out=$(timeout 20 "$XB_TMP/$name" "$@" </dev/null 2>&1); rc=$?
}

# Ordinary names, including prefixes that are too short.
for name in xamber tel TELNE ixs rlogi my-telnet; do
  run "$name" -C "echo ordinary-\v(version)-\v(herald), exit"
  [ $rc -eq 0 ] || fail "$name: status $rc: $out"
  case "$out" in
    *"ordinary-700197-Xamber 7.0.197, 8 Feb 2000"*) ;;
    *) fail "$name: not ordinary, or not this version: $out" ;;
  esac
done

# Telnet client: the first argument is the host; a closed port on the
# loopback interface cannot be opened.
for name in telnet TeLnEt-client TELNET; do
  run "$name" 127.0.0.1 1
  [ $rc -ne 0 ] || fail "$name: a failed connection must end with an error status"
  case "$out" in *"can't open host connection"*) ;; *) fail "$name: $out" ;; esac
done

# The Internet service, by name in any case: never serves without a login.
for name in ixsd IXSD IxSdaemon; do
  run "$name" -C "echo served"
  [ $rc -eq 1 ] || fail "$name: status $rc: $out"
  case "$out" in *served*) fail "$name: served without a login: $out" ;; esac
done
exit 0
