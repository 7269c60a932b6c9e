# Sourced by run.sh and test.sh.

# Installs the Debian packages that are missing, quietly, and only when
# something is missing.
xb_need_pkgs() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing the packages that are missing (apt-get, a minute or two): ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null || true
  $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

# xb_build [-p] DIR [cmake options] [-- build options]: configures and
# builds in DIR, saying so first; the whole output goes to DIR/build.log,
# and with -p the build's progress lines ("[ 42%] ...") are shown too. On
# failure shows the errors and the end of the log and fails.
xb_build() {
  local progress=
  [ "$1" = -p ] && { progress=1; shift; }
  local dir=$1; shift
  local conf=() bld=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do conf+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  bld=("$@")
  mkdir -p "$dir"
  echo "Configuring in $dir/..."
  if cmake -S . -B "$dir" "${conf[@]}" >"$dir/build.log" 2>&1; then
    echo "Building in $dir/ ($(nproc) jobs, the log in $dir/build.log)..."
    if [ -n "$progress" ]; then
      cmake --build "$dir" -j"$(nproc)" "${bld[@]}" 2>&1 | tee -a "$dir/build.log" |
        { grep --line-buffered -E '^\[ *[0-9]+%\]' || true; }
      [ "${PIPESTATUS[0]}" -eq 0 ] && return 0
    else
      cmake --build "$dir" -j"$(nproc)" "${bld[@]}" >>"$dir/build.log" 2>&1 && return 0
    fi
  fi
  echo "Build in $dir failed:"
  grep -E "error|Error" "$dir/build.log" | head -20
  tail -20 "$dir/build.log"
  return 1
}

XB_BUILD_PKGS=(cmake g++ make libncurses-dev libcrypt-dev libgtest-dev libgmock-dev)
XB_TEST_PKGS=(socat tmux lrzsz clang libclang-rt-14-dev python3 openbsd-inetd bsdutils faketime strace inetutils-telnetd inetutils-telnet dnsmasq-base iputils-ping locales iproute2 util-linux passwd)
