# Helpers sourced by the end-to-end tests.
# A private scratch directory, removed when the test ends.
XB_TMP=$(mktemp -d /tmp/xbtest.XXXXXX)
trap 'rm -rf "$XB_TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
