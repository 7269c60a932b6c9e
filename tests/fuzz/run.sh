#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) apart from the main build, and runs each for
# a bounded time. Exits non-zero when a target crashes.
#   XB_FUZZ_DIR   build directory (default build-fuzz in the checkout)
#   XB_FUZZ_SECS  seconds per target (default 6)
#   XB_FUZZ_SEED  libFuzzer seed (default 1, so that runs repeat; 0 is random)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dir=${XB_FUZZ_DIR:-$root/build-fuzz}
secs=${XB_FUZZ_SECS:-6}
command -v clang++ >/dev/null || { echo "fuzz: clang++ not found, skipped"; exit 0; }
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O1"
cmake -S "$root" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DXB_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" >"$dir.log" 2>&1 &&
  cmake --build "$dir" -j"$(nproc)" --target xbcore >>"$dir.log" 2>&1 ||
  { echo "fuzz: building the library failed (see $dir.log)"; tail -20 "$dir.log"; exit 1; }
libs="-lcrypt -lncurses -lutil"
[ -e /usr/lib/x86_64-linux-gnu/libtinfo.so ] && libs="$libs -ltinfo"
[ -e /usr/lib/x86_64-linux-gnu/libresolv.so ] && libs="$libs -lresolv"
# One target: build it, then run it for its time. Its report goes to
# $dir/$name.report; the result is its exit status.
one() {
  local src=$1 name bin corpus dict
  name=$(basename "$src" .cpp)
  bin="$dir/$name"
  if ! clang++ -std=c++20 $flags -fsanitize=fuzzer -I"$root/src" "$src" \
       "$dir/libxbcore.a" $libs -o "$bin" >"$dir/$name.build.log" 2>&1; then
    { echo "fuzz: building $name failed (see $dir/$name.build.log)"; tail -20 "$dir/$name.build.log"; } >"$dir/$name.report"
    return 1
  fi
  corpus="$dir/corpus-$name"
  mkdir -p "$corpus"
  [ -d "$here/corpus/$name" ] && cp -n "$here/corpus/$name"/* "$corpus"/ 2>/dev/null
  dict=()
  [ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
  if ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
     "$bin" "${dict[@]}" -seed="${XB_FUZZ_SEED:-1}" -max_total_time="$secs" -timeout=10 -max_len=12000 \
       -print_final_stats=0 "$corpus" >"$dir/$name.out" 2>&1; then
    echo "fuzz: $name ok ($(grep -c . "$dir/$name.out" 2>/dev/null) lines of output)" >"$dir/$name.report"
  else
    { echo "fuzz: $name FAILED"; tail -40 "$dir/$name.out"; } >"$dir/$name.report"
    return 1
  fi
}

# The targets run side by side, as many at once as there are processors.
status=0
jobs=$(nproc)
running=0
for src in "$here"/fuzz_*.cpp; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  one "$src" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for src in "$here"/fuzz_*.cpp; do
  cat "$dir/$(basename "$src" .cpp).report" 2>/dev/null
done
exit $status
