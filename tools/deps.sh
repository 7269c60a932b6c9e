# Sourced by run.sh and test.sh: installs the Debian packages that are
# missing, quietly, and only when something is missing.
xb_need_pkgs() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null || true
  $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}
XB_BUILD_PKGS=(cmake g++ make libncurses-dev libcrypt-dev libgtest-dev libgmock-dev)
XB_TEST_PKGS=(socat tmux lrzsz clang libclang-rt-14-dev python3 openbsd-inetd)
