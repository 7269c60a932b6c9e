#!/usr/bin/env bash
# Builds a release xamber and starts it with the options given.
set -e
cd "$(dirname "$0")"
. tools/deps.sh
xb_need_pkgs "${XB_BUILD_PKGS[@]}"
xb_build -p build -DCMAKE_BUILD_TYPE=Release -DXB_TESTS=OFF -- --target xamber
exec build/xamber "$@"
