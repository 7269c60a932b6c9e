#!/usr/bin/env bash
# Builds and runs every test: first a release build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets
# for a bounded time. Says which stage it is in; of the tests it shows the
# failures (with their output) and the summary, the whole in DIR/ctest.log.
#   XB_TIME_SCALE  stretches every time limit of the tests (default 2: the
#                  suite runs as many tests at once as there are processors,
#                  beside whatever else the machine is doing)
set -e
cd "$(dirname "$0")"
. tools/deps.sh
xb_need_pkgs "${XB_BUILD_PKGS[@]}" "${XB_TEST_PKGS[@]}"
mkdir -p /run/lock 2>/dev/null || true
export XB_TIME_SCALE=${XB_TIME_SCALE:-2}
jobs=$(nproc)
status=0
run_suite() {
  local dir=$1; shift
  xb_build "$dir" "$@" || { status=1; return; }
  echo "Running the $(cd "$dir" && ctest -N | sed -n 's/^Total Tests: //p') tests in $dir/" \
    "($jobs at a time, time limits x$XB_TIME_SCALE)..."
  # Leaves out the lines of tests started, passed and skipped.
  (cd "$dir" && ctest --output-on-failure -j"$jobs") 2>&1 | tee "$dir/ctest.log" |
    { grep -vE '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Passed|\*\*\*Skipped) |^Test project |^$' || true; }
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
}
echo "== Release build"
run_suite build -DCMAKE_BUILD_TYPE=Release -DXB_TESTS=ON
echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-san -DCMAKE_BUILD_TYPE=Debug -DXB_SANITIZE=ON -DXB_TESTS=ON
if [ -x tests/fuzz/run.sh ]; then
  echo "== Fuzz targets"
  tests/fuzz/run.sh || status=1
fi
[ $status -eq 0 ] && echo "== All passed" || echo "== Some failed (see above)"
exit $status
