#!/usr/bin/env bash
# The program starts and says who it is.
out=$("$XAMBER" </dev/null 2>&1)
case "$out" in *"Xamber 7.0.197"*) exit 0 ;; esac
echo "unexpected output: $out"; exit 1
