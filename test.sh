#!/usr/bin/env bash
# Builds and runs every test: first a release build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets
# for a bounded time.
set -e
cd "$(dirname "$0")"
. tools/deps.sh
xb_need_pkgs "${XB_BUILD_PKGS[@]}" "${XB_TEST_PKGS[@]}"
mkdir -p /run/lock 2>/dev/null || true
jobs=$(nproc)
status=0
run_suite() {
  local dir=$1; shift
  xb_build "$dir" "$@" || { status=1; return; }
  (cd "$dir" && ctest --output-on-failure -j"$jobs") || status=1
}
run_suite build -DCMAKE_BUILD_TYPE=Release -DXB_TESTS=ON
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-san -DCMAKE_BUILD_TYPE=Debug -DXB_SANITIZE=ON -DXB_TESTS=ON
if [ -x tests/fuzz/run.sh ]; then
  tests/fuzz/run.sh || status=1
fi
exit $status
