#!/usr/bin/env bash
# The scripts' readers of the build's settings tables: settings_test.sh LIB_SH BUILD_DIR FIXTURE
#
#   the build's own tables: each program's row holds its own settings (FIXTURE, the
#     programs' settings written out in tests/fixtures/programs.tsv) and the curve demo's rows
#     their titles and drags;
#   a table whose columns come in another order reads the same, by the header row;
#   a setting, program or table that is not there fails, saying which.
set -euo pipefail

# shellcheck source=../../scripts/lib.sh
. "$1"
build=$(cd "$2" && pwd)
fixture=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect WHAT WANT COMMAND...: the command succeeds and prints WANT.
expect() {
    local what=$1 want=$2 got
    shift 2
    got=$("$@" 2>&1) || { fail "$what: status $? ($got)" && return; }
    [ "$got" = "$want" ] || fail "$what: '$got', not '$want'"
}

# expect_error WHAT STATUS MESSAGE COMMAND...: the command fails with STATUS, saying MESSAGE.
expect_error() {
    local what=$1 want_status=$2 want=$3 got status=0
    shift 3
    got=$("$@" 2>&1) || status=$?
    [ "$status" -eq "$want_status" ] || fail "$what: status $status, not $want_status"
    [[ $got == *"$want"* ]] || fail "$what: '$got' does not say '$want'"
}

# expect_drag WHAT WANT BUILD CURVE: curve_demo_drag fills the caller's array with WANT and
# says nothing.
expect_drag() {
    local what=$1 want=$2 drag=()
    curve_demo_drag "$3" "$4" drag 2>"$work/err" || fail "$what: status $?"
    [ "${drag[*]}" = "$want" ] || fail "$what: '${drag[*]}', not '$want'"
    [ ! -s "$work/err" ] || fail "$what: said $(cat "$work/err")"
}

# The build's tables, against the values each program must have: every cell of
# tests/fixtures/programs.tsv, read by its column's name.
IFS=$'\t' read -r -a columns <"$fixture"
programs=0
while IFS=$'\t' read -r -a cells; do
    programs=$((programs + 1))
    for i in "${!columns[@]}"; do
        [ "${columns[$i]}" != name ] || continue
        expect "${cells[0]} ${columns[$i]}" "${cells[$i]}" \
            program_setting "$build" "${cells[0]}" "${columns[$i]}"
    done
done < <(tail -n +2 "$fixture")
[ "$programs" -eq 3 ] || fail "$fixture holds $programs programs, not 3"
expect "circle title" "Torvenne - CIRCLE - DEMO" table_setting "$build" curve_demo circle title
expect "ellipse title" "Torvenne - ELLIPSE - DEMO" table_setting "$build" curve_demo ellipse title
expect_drag "circle drag" "320 240 470 320" "$build" circle
expect_drag "ellipse drag" "320 240 580 370" "$build" ellipse

# The same cells with the columns in another order and a column more.
printf '%s\n' $'y\tgesture\tname\tx\textra\ttitle' \
    $'30\tpair\tmiravel\t10\t-\tThe title' $'150\trelease\tostrand\t151\t-\tAnother' \
    >"$work/programs.tsv"
expect "reordered x" 151 program_setting "$work" ostrand x
expect "reordered y" 30 program_setting "$work" miravel y
expect "reordered title" "Another" program_setting "$work" ostrand title
printf '%s\n' $'release_y\trelease_x\tname\tpress_y\tpress_x' $'4\t3\tcircle\t2\t1' \
    >"$work/curve_demo.tsv"
expect_drag "reordered drag" "1 2 3 4" "$work" circle

expect_error "unknown setting" 2 "no setting 'colour'" program_setting "$build" miravel colour
expect_error "unknown program" 1 "no settings for nobody" program_setting "$build" nobody x
expect_error "no table" 1 "no table $work/none/programs.tsv" program_setting "$work/none" miravel x
expect_error "curve drag of an unknown curve" 1 "no settings for square" \
    curve_demo_drag "$build" square drag

[ "$failures" -eq 0 ] || exit 1
echo "settings tables: every check passed"
