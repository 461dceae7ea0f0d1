#!/usr/bin/env bash
# Every test in the tree carries a label, and each group's label selects its tests, so that
# `ctest -L GROUP` runs what it names: check_labels.sh CTEST BUILD_DIR GROUP...
set -euo pipefail
ctest=$1 build=$2
shift 2
cd "$build"

# Prints the number of tests `ctest -N` lists with the given selection.
count() {
    "$ctest" -N "$@" | sed -n 's/^Total Tests: //p'
}

failures=0
# A test added without a label is left out of every `ctest -L` run.
unlabelled=$(count -LE .)
if [ "$unlabelled" -ne 0 ]; then
    echo "FAIL: $unlabelled tests carry no label:" >&2
    "$ctest" -N -LE . | grep -E '^ *Test +#' >&2
    failures=1
fi
# A group whose label was dropped or misspelt selects nothing.
for group in "$@"; do
    [ "$(count -L "^$group\$")" -gt 0 ] || {
        echo "FAIL: ctest -L $group selects no test" >&2
        failures=1
    }
done
[ "$failures" -eq 0 ] || exit 1
echo "every test is labelled; $* each select tests"
