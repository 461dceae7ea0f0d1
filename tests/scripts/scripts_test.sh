#!/usr/bin/env bash
# What every script shares (scripts/lib.sh, scripts/xvfb.sh), on the real scripts:
#   scripts_test.sh CASE SCRIPTS_DIR
#
# Commands a case must not reach are shadowed on PATH by stand-ins that log the call and fail
# (status 97), so nothing is installed or built; the log says how far each script got.
#
#   jobs        a JOBS that is no positive number ends every script at once, with status 2
#               and a message naming JOBS, before anything is installed or built
#   installed   with every package installed, no script calls apt-get or sudo: each gets as
#               far as its first build step (cmake; mmdebstrap for try-fresh, as root)
#   right_press a program already gone is not sent the right press: how and that it ended
#               before is said, and the status is its own (1 for a 0)
#   control     the package lists lib.sh reads from debian/control: each package as its
#               first alternative, without version, architecture or profile, those marked
#               <!nocheck> apart, other fields and paragraphs left out; none read, none installed
set -euo pipefail

case_name=$1
scripts_dir=$(cd "$2" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Every script a user runs; each sources lib.sh first.
SCRIPTS=(run test demo demo_web bench bench_web web try-fresh)

# The stand-ins, in $work/bin: each command named logs its arguments to $work/called and
# exits with 97.
forbid() {
    mkdir -p "$work/bin"
    local name
    for name in "$@"; do
        printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 97\n' "$name" "$work/called" \
            >"$work/bin/$name"
        chmod +x "$work/bin/$name"
    done
}

# What the stand-ins were called with since the last call, one call a line.
calls() {
    cat "$work/called" 2>/dev/null || true
    rm -f "$work/called"
}

# Runs bash with the arguments after "--", the stand-ins first on PATH, the environment
# assignments before "--" and no DISPLAY, under a deadline of 20 s; sets status, out and err.
run_with() {
    local assignments=()
    while [ "$1" != -- ]; do
        assignments+=("$1")
        shift
    done
    shift
    status=0
    timeout -k 5 20 env -u DISPLAY "${assignments[@]}" PATH="$work/bin:$PATH" bash "$@" \
        >"$work/out" 2>"$work/err" </dev/null || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    [ "$status" -ne 124 ] || fail "bash $* still ran after 20 s"
}

case_jobs() {
    forbid apt-get sudo dpkg-query cmake Xvfb mmdebstrap npm node git
    local script jobs
    for script in "${SCRIPTS[@]}"; do
        for jobs in 0 x -2 1.5 '4 ' 00; do
            run_with "JOBS=$jobs" -- "$scripts_dir/$script"
            local what="JOBS='$jobs' scripts/$script"
            [ "$status" -eq 2 ] || fail "$what exited with $status, not 2: $err"
            [[ $err == *"JOBS"*"'$jobs'"* ]] || fail "$what: stderr does not name JOBS: $err"
            [ -z "$out" ] || fail "$what printed on stdout: $out"
            local called
            called=$(calls)
            [ -z "$called" ] || fail "$what went on to call: $called"
        done
    done
    # A number of jobs passes the check, the default too.
    for jobs in JOBS=3 JOBS=12 ""; do
        run_with ${jobs:+"$jobs"} -- "$scripts_dir/run" --help
        [ "$status" -eq 0 ] || fail "${jobs:-no JOBS}: scripts/run --help exited with $status: $err"
    done
}

# A copy of the scripts, with the debian/control lib.sh reads its package lists from, in a
# git repository of its own, so that what a script writes under its tree (try-fresh's logs)
# stays in the test's folder.
copy_tree() {
    mkdir -p "$work/tree/debian"
    cp -r "$scripts_dir" "$work/tree/scripts"
    cp "$scripts_dir/../debian/control" "$work/tree/debian/control"
    git -C "$work/tree" init -q
    git -C "$work/tree" add scripts debian
    git -C "$work/tree" -c user.name=test -c user.email=test@localhost commit -qm tree
}

case_installed() {
    copy_tree
    forbid apt-get sudo cmake mmdebstrap emcc
    # apt-get and sudo are logged but succeed, so that a script that calls them shows all it
    # asks for.
    sed -i 's/^exit 97$/exit 0/' "$work/bin/apt-get" "$work/bin/sudo"
    # dpkg-query as on a machine that has every package, but $MISSING.
    cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for last; do :; done
[ "$last" != "${MISSING:-}" ] || exit 1
printf 'install ok installed'
EOF
    chmod +x "$work/bin/dpkg-query"
    local tree=$work/tree/scripts row script args first called
    # the script and its arguments | the first command it must reach
    local rows=(
        "run miravel|cmake"
        "run miravel -display :9|cmake"
        "test|cmake"
        "test quick|cmake"
        "demo $work/pictures|cmake"
        "demo_web $work/pictures|cmake"
        "bench|cmake"
        "bench_web|cmake"
        "web --build-only|cmake"
    )
    if [ "$(id -u)" -eq 0 ]; then
        rows+=("try-fresh|mmdebstrap")
    else
        echo "try-fresh needs root: its row is left out"
    fi
    for row in "${rows[@]}"; do
        IFS='|' read -r args first <<<"$row"
        read -r -a argv <<<"$args"
        script=${argv[0]}
        run_with -- "$tree/$script" "${argv[@]:1}"
        called=$(calls)
        [[ $called != *apt-get* && $called != *sudo* ]] ||
            fail "scripts/$args called apt-get or sudo with everything installed: $called"
        [[ $called == "$first "* ]] ||
            fail "scripts/$args did not get to $first first; it called: '$called'; stderr: $err"
    done
    # The stand-ins do see an install: one package missing is installed, and nothing else.
    run_with MISSING=xauth -- "$tree/run" miravel
    called=$(calls)
    [[ $called == *"apt-get"*"xauth"* ]] ||
        fail "scripts/run miravel with xauth missing did not install it: '$called'"
    [[ $called != *"apt-get"*"xvfb"* ]] ||
        fail "scripts/run miravel with only xauth missing installed more: '$called'"
}

case_right_press() {
    forbid xdotool
    local row code want_status message
    # the program's code | the status right_click_to_end gives | what it says
    local rows=(
        'exit 3|3|prog ended with status 3 before the right press'
        'exit 0|1|prog ended with status 0 before the right press'
        'kill -HUP $$|129|prog was killed by SIGHUP (status 129) before the right press'
    )
    for row in "${rows[@]}"; do
        IFS='|' read -r code want_status message <<<"$row"
        # shellcheck disable=SC2016 # expanded by the inner shell
        run_with -- -c '. "$1"; start_program sh -c "$2"; ended_within "$PROGRAM_PID" 10
            status=0; right_click_to_end prog || status=$?; exit "$status"' \
            right_press "$scripts_dir/xvfb.sh" "$code"
        [ "$status" -eq "$want_status" ] ||
            fail "a program that ran '$code': status $status, not $want_status; stderr: $err"
        # Before it, bash may say that its job was killed.
        [ "$(tail -n 1 <<<"$err")" = "$message" ] ||
            fail "a program that ran '$code' said '$err', not '$message' last"
        [ -z "$(calls)" ] || fail "a program that ran '$code' was sent the right press"
    done
}

case_control() {
    mkdir -p "$work/tree/debian"
    cat >"$work/tree/debian/control" <<'EOF'
Source: example
Maintainer: Someone <someone@example.invalid>
Build-Depends: debhelper-compat (= 13),
               cmake (>= 3.16),
               libfoo-dev [linux-any] | libfoo-legacy-dev,
               libbar-dev:native,
               libtest-dev <!nocheck>,
               libtool-dev <!nocheck !nodoc>, libdoc-dev <!nodoc>,
Build-Depends-Indep: emscripten,
 node-acorn
Standards-Version: 4.6.2
Build-Conflicts: libnever-dev

Package: example
Build-Depends: libnot-this-dev
EOF
    local row field only want got
    # field | which (plain, nocheck or all) | the packages, in order
    local rows=(
        'Build-Depends|plain|cmake libfoo-dev libbar-dev libdoc-dev'
        'Build-Depends|nocheck|libtest-dev libtool-dev'
        'Build-Depends||cmake libfoo-dev libbar-dev libtest-dev libtool-dev libdoc-dev'
        'Build-Depends-Indep||emscripten node-acorn'
    )
    for row in "${rows[@]}"; do
        IFS='|' read -r field only want <<<"$row"
        # shellcheck disable=SC2016 # expanded by the inner shell
        run_with -- -c 'ROOT=$1; eval "$(sed -n "/^control_packages()/,/^}/p" "$2")"
            control_packages "$3" "$4"' control "$work/tree" "$scripts_dir/lib.sh" "$field" \
            "$only"
        got=$(tr '\n' ' ' <<<"$out" | sed 's/ $//')
        [ "$status" -eq 0 ] || fail "$field ${only:-all}: status $status: $err"
        [ "$got" = "$want" ] || fail "$field ${only:-all}: '$got', not '$want'"
    done
    # The lists the scripts install from, read from the tree's own debian/control: the
    # tests' packages only where the tests are built.
    local program build web
    # shellcheck disable=SC2016 # expanded by the inner shell
    run_with -- -c '. "$1"; echo "${PROGRAM_PACKAGES[*]}|${BUILD_PACKAGES[*]}|${WEB_PACKAGES[*]}"' \
        control "$scripts_dir/lib.sh"
    IFS='|' read -r program build web <<<"$out"
    [[ " $program " == *" freeglut3-dev "* && " $program " == *" g++ "* ]] ||
        fail "PROGRAM_PACKAGES ($program) lacks freeglut3-dev or g++"
    [[ " $program " != *" libgtest-dev "* ]] ||
        fail "PROGRAM_PACKAGES ($program) has the tests' libgtest-dev"
    [[ " $build " == *" libgtest-dev "* && " $build " == *" freeglut3-dev "* ]] ||
        fail "BUILD_PACKAGES ($build) lacks libgtest-dev or freeglut3-dev"
    [[ " $web " == *" emscripten "* ]] || fail "WEB_PACKAGES ($web) lacks emscripten"
    # No debian/control: the scripts stop, saying so, rather than install too little.
    mkdir -p "$work/bare/scripts"
    cp "$scripts_dir/lib.sh" "$work/bare/scripts/"
    # shellcheck disable=SC2016 # expanded by the inner shell
    run_with -- -c '. "$1"' control "$work/bare/scripts/lib.sh"
    [ "$status" -eq 2 ] || fail "lib.sh without debian/control: status $status, not 2"
    [[ $err == *"debian/control"* ]] || fail "lib.sh without debian/control said '$err'"
}

"case_$case_name"
[ "$failures" -eq 0 ] || exit 1
echo "$case_name: all rows passed"
