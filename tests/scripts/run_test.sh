#!/usr/bin/env bash
# scripts/run as a user meets it: run_test.sh CASE RUN_SCRIPT PROGRAMS_DIR
#
# Each case runs the real script on the programs ctest has built (TORVENNE_PROGRAMS_DIR),
# with no DISPLAY unless a row gives one. Commands the case must not reach (installing,
# building, a private Xvfb) are shadowed on PATH by stand-ins that log the call and fail, so
# the test never installs or builds anything and sees it when the script tries.
#
#   arguments      usage, --help and unknown names, before anything is installed or built
#   dead_display   an explicit display that does not exist: the program's own message and
#                  status at once, no private server
#   user_display   a live server named by -display or DISPLAY gets the window, and the
#                  program's end is the script's
#   dying_program  a program that dies on the private display ends the demo at once
#   ending         stand-ins for a program that fails at its start, during the demo or at its
#                  end: the run ends with a status and a message that say so and when, prints
#                  nothing of a demo it did not finish, and never hangs
#   demo           with no display: one screenshot per program and curve, the drag said and
#                  the screenshot's path printed last
set -euo pipefail

case_name=$1
run_script=$2
programs_dir=$(cd "$3" && pwd)
# The programs' settings, written out in tests/fixtures.
fixture=$(dirname "$run_script")/../tests/fixtures/programs.tsv

# The window title program $1 must have, from the fixture's title column.
title_of() {
    awk -F '\t' -v program="$1" '
        NR == 1 { for (i = 1; i <= NF; i++) if ($i == "title") t = i; next }
        $1 == program { print $t; found = 1 }
        END { exit !(t && found) }' "$fixture" ||
        { echo "no title for $1 in $fixture" >&2 && exit 2; }
}

work=$(mktemp -d)
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The stand-ins for commands a case must not reach.
forbid() {
    mkdir -p "$work/forbidden"
    local name
    for name in "$@"; do
        printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 97\n' "$name" "$work/forbidden.log" \
            >"$work/forbidden/$name"
        chmod +x "$work/forbidden/$name"
    done
}

# Starts scripts/run in the background with the remaining arguments under a deadline of $1
# seconds, with the display $DISPLAY_FOR_RUN (none if empty, or set and empty with
# EMPTY_DISPLAY=yes) and the programs in $PROGRAMS_FOR_RUN (default: the built ones); its
# process id is in run_pid.
start_run() {
    local deadline=$1
    shift
    local display_env=(-u DISPLAY)
    [ -z "${DISPLAY_FOR_RUN:-}" ] || display_env=(DISPLAY="$DISPLAY_FOR_RUN")
    [ "${EMPTY_DISPLAY:-}" != yes ] || display_env=(DISPLAY=)
    timeout -k 5 "$deadline" env "${display_env[@]}" PATH="$work/forbidden:$PATH" \
        TORVENNE_PROGRAMS_DIR="${PROGRAMS_FOR_RUN:-$programs_dir}" bash "$run_script" "$@" \
        >"$work/out" 2>"$work/err" &
    run_pid=$!
    run_deadline=$deadline
}

# Waits for the run started last; sets status, out and err.
finish_run() {
    status=0
    wait "$run_pid" || status=$?
    run_pid=
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    [ "$status" -ne 124 ] || fail "scripts/run $* still ran after ${run_deadline} s"
}

# Runs scripts/run to its end: the arguments of start_run.
invoke() {
    start_run "$@"
    shift
    finish_run "$@"
}

# The forbidden commands the last runs reached.
check_nothing_forbidden() {
    if [ -s "$work/forbidden.log" ]; then
        fail "scripts/run $1 called: $(cat "$work/forbidden.log")"
        : >"$work/forbidden.log"
    fi
}

expect_status() {
    [ "$status" -eq "$2" ] || fail "scripts/run $1 exited with $status, not $2; stderr: $err"
}

# $1 the arguments (for messages), $2 the stream's name, $3 its text, $4 what it must hold.
expect_in() {
    [[ $3 == *"$4"* ]] || fail "scripts/run $1: $2 lacks \"$4\": $3"
}

expect_empty() {
    [ -z "$3" ] || fail "scripts/run $1 printed on $2: $3"
}

# A display number no server has: no lock, no socket (the abstract one included) and no TCP
# port.
dead_display() {
    local n port
    for ((n = 700 + RANDOM % 200; ; n++)); do
        port=$(printf '%04X' $((6000 + n)))
        [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] &&
            ! grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix &&
            ! awk '{ print $2 }' /proc/net/tcp /proc/net/tcp6 2>/dev/null |
            grep -q ":$port\$" && break
    done
    echo "$n"
}

case_arguments() {
    forbid apt-get sudo cmake Xvfb
    local row args want_status stdout_has stderr_has
    # arguments # status # stdout holds # stderr holds (empty: that stream must be empty)
    local rows=(
        "#2##usage: scripts/run miravel|ostrand|kelvash"
        "foo#2##unknown program 'foo'; the programs are miravel ostrand kelvash (and curve_demo circle|ellipse|dda)"
        "curve_demo#2##curve_demo draws a circle, an ellipse or a DDA line (circle|ellipse|dda), not ''"
        "curve_demo square#2##curve_demo draws a circle, an ellipse or a DDA line (circle|ellipse|dda), not 'square'"
        "Miravel -display :0#2##unknown program 'Miravel'"
        "--help#0#usage: scripts/run miravel|ostrand|kelvash#"
        "--help#0#scripts/run curve_demo circle|ellipse#"
        "--help#0#JOBS=N#"
        "-h#0#usage: scripts/run miravel|ostrand|kelvash#"
    )
    for row in "${rows[@]}"; do
        IFS='#' read -r args want_status stdout_has stderr_has <<<"$row"
        read -r -a argv <<<"$args"
        invoke 10 "${argv[@]}"
        expect_status "'$args'" "$want_status"
        if [ -n "$stdout_has" ]; then expect_in "'$args'" stdout "$out" "$stdout_has"; else
            expect_empty "'$args'" stdout "$out"
        fi
        if [ -n "$stderr_has" ]; then expect_in "'$args'" stderr "$err" "$stderr_has"; else
            expect_empty "'$args'" stderr "$err"
        fi
        check_nothing_forbidden "'$args'"
    done
}

case_dead_display() {
    forbid apt-get sudo cmake Xvfb
    local n row display args message
    n=$(dead_display)
    # DISPLAY for the run | arguments | freeglut's message
    local rows=(
        "|kelvash -display :$n|failed to open display ':$n'"
        "|miravel -geometry 300x200+5+5 -display :$n|failed to open display ':$n'"
        ":$n|ostrand|failed to open display ':$n'"
        "|ostrand -display|-display parameter must be followed by display name"
    )
    for row in "${rows[@]}"; do
        IFS='|' read -r display args message <<<"$row"
        read -r -a argv <<<"$args"
        DISPLAY_FOR_RUN=$display invoke 10 "${argv[@]}"
        expect_status "'$args' (DISPLAY '$display')" 1
        expect_in "'$args' (DISPLAY '$display')" stderr "$err" "$message"
        expect_empty "'$args' (DISPLAY '$display')" stdout "$out"
        check_nothing_forbidden "'$args' (DISPLAY '$display')"
    done
}

case_user_display() {
    # The user's server, started before Xvfb is shadowed for the script.
    . "$(dirname "$run_script")/xvfb.sh"
    start_xvfb 800x600x24
    local user=$DISPLAY
    unset DISPLAY
    forbid apt-get sudo cmake Xvfb
    local row display args title window
    # DISPLAY for the run | arguments | the window's title
    local rows=(
        "|kelvash -display $user|$(title_of kelvash)"
        "$user|miravel|$(title_of miravel)"
    )
    for row in "${rows[@]}"; do
        IFS='|' read -r display args title <<<"$row"
        read -r -a argv <<<"$args"
        DISPLAY_FOR_RUN=$display start_run 30 "${argv[@]}"
        # The window comes up on the user's server, and a right press there ends the run with
        # the program's status. The press waits until the window is mapped: one sent to a
        # window that exists but is not yet viewable reaches nobody (seen on a loaded machine:
        # the program then ran on until the run's deadline).
        window=$(DISPLAY=$user wait_for_window "$title" "$run_pid" 2>/dev/null || true)
        if [ -n "$window" ]; then
            DISPLAY=$user xdotool mousemove --window "$window" 50 50 click 3
        else
            fail "scripts/run $args (DISPLAY '$display') opened no window on $user"
        fi
        finish_run "${argv[@]}"
        expect_status "'$args' (DISPLAY '$display')" 1
        expect_empty "'$args' (DISPLAY '$display')" stderr "$err"
        expect_empty "'$args' (DISPLAY '$display')" stdout "$out"
        check_nothing_forbidden "'$args' (DISPLAY '$display')"
    done
}

case_dying_program() {
    forbid apt-get sudo cmake
    # Xvfb refuses an indirect GL context, so the program dies before its window is mapped.
    invoke 10 miravel -indirect
    expect_status "'miravel -indirect'" 1
    expect_in "'miravel -indirect'" stderr "$err" "Unable to create OpenGL"
    [[ $err != *"no window"* ]] || fail "scripts/run blamed the window: $err"
    expect_empty "'miravel -indirect'" stdout "$out"
    check_nothing_forbidden "'miravel -indirect'"
}

# Writes a stand-in for miravel into folder $1: a script that runs the shell code $2, with
# REAL naming the built miravel, and TITLE its window's title.
write_stand_in() {
    mkdir -p "$1"
    {
        echo '#!/usr/bin/env bash'
        echo "REAL='$programs_dir/miravel' TITLE='$(title_of miravel)'"
        echo "$2"
    } >"$1/miravel"
    chmod +x "$1/miravel"
    # scripts/run reads the window's title from the build's table of settings.
    cp "$programs_dir/programs.tsv" "$1/"
}

case_ending() {
    forbid apt-get sudo cmake
    local row what body want_status stderr_has stdout_is last folder n=0
    # What the stand-in does # its code # the run's status # stderr holds # stdout is (shot:
    # the drag and the screenshot's path, empty, or any). The demo's drag ends at (550, 410)
    # on the screen: window pixel (540, 380) of a window at (10, 30).
    local rows=(
        'crashes after the right press#"$REAL" "$@"; ulimit -c 0; kill -SEGV $$#139#miravel was killed by SIGSEGV (status 139) after the right press#shot'
        'ignores the right press, and TERM#"$REAL" "$@"; trap "" TERM; exec sleep 300#1#miravel did not end within 10 s of the right press#shot'
        'ends with 0 at the right press#"$REAL" "$@"; exit 0#1#miravel ended with status 0 after the right press, not with status 1#shot'
        'fails at once with its own status#echo "stand-in: cannot start" >&2; exit 3#3#stand-in: cannot start#empty'
        'ends with 0 at once#exit 0#1#miravel ended by itself#empty'
        'is killed at once#ulimit -c 0; kill -SEGV $$#139#miravel was killed by SIGSEGV (status 139)#empty'
        'dies once its window is up#"$REAL" "$@" & until xwininfo -name "$TITLE" >/dev/null 2>&1; do sleep 0.05; done; kill -KILL $!; exit 3#3#miravel ended with status 3#empty'
        'dies while the drag draws#"$REAL" "$@" & until [ "$(xdotool getmouselocation | cut -d" " -f1-2)" = "x:550 y:410" ]; do sleep 0.02; done; kill -KILL $!; exit 3#3#miravel ended with status 3 during the demo drag#empty'
        'is killed while the drag draws#"$REAL" "$@" & until [ "$(xdotool getmouselocation | cut -d" " -f1-2)" = "x:550 y:410" ]; do sleep 0.02; done; kill -KILL $!; ulimit -c 0; kill -SEGV $$#139#miravel was killed by SIGSEGV (status 139) during the demo drag#empty'
    )
    for row in "${rows[@]}"; do
        IFS='#' read -r what body want_status stderr_has stdout_is <<<"$row"
        n=$((n + 1))
        folder=$work/stand-in-$n
        write_stand_in "$folder" "$body"
        PROGRAMS_FOR_RUN=$folder invoke 40 miravel
        what="miravel (a stand-in that $what)"
        expect_status "$what" "$want_status"
        [ -z "$stderr_has" ] || expect_in "$what" stderr "$err" "$stderr_has"
        case $stdout_is in
        empty) expect_empty "$what" stdout "$out" ;;
        shot)
            last=$(tail -n 1 <<<"$out")
            [ "$last" = "$folder/miravel.png" ] ||
                fail "scripts/run $what printed '$out', not the screenshot's path last"
            ;;
        esac
        check_nothing_forbidden "$what"
    done
}

case_demo() {
    forbid apt-get sudo cmake
    local row args shot_name size drag empty_display first last green
    # arguments | the screenshot's name | window size | the drag said | DISPLAY set but empty
    local rows=(
        "miravel|miravel|640x480|miravel: dragged from (100, 100) to (540, 380) in window pixels|"
        "ostrand|ostrand|600x300|ostrand: dragged from (100, 100) to (300, 160) in window pixels|"
        "kelvash|kelvash|600x300|kelvash: dragged from (100, 100) to (300, 160) in window pixels|"
        "curve_demo circle|curve_demo-circle|640x480|curve_demo circle: dragged from (320, 240) to (470, 320) in window pixels|"
        "curve_demo ellipse|curve_demo-ellipse|640x480|curve_demo ellipse: dragged from (320, 240) to (580, 370) in window pixels|"
        "curve_demo dda|curve_demo-dda|640x480|curve_demo dda: dragged from (120, 360) to (520, 130) in window pixels|"
        "ostrand|ostrand|600x300|ostrand: dragged from (100, 100) to (300, 160) in window pixels|yes"
    )
    for row in "${rows[@]}"; do
        IFS='|' read -r args shot_name size drag empty_display <<<"$row"
        read -r -a argv <<<"$args"
        rm -f "$programs_dir/$shot_name.png"
        EMPTY_DISPLAY=$empty_display invoke 40 "${argv[@]}"
        args="'$args'${empty_display:+ (DISPLAY empty)}"
        expect_status "$args" 0
        expect_empty "$args" stderr "$err"
        check_nothing_forbidden "$args"
        # Two lines: the drag it made, then the path of the screenshot, the window with the
        # drag's drawing.
        first=$(head -n 1 <<<"$out")
        last=$(tail -n 1 <<<"$out")
        if [ "$(wc -l <<<"$out")" -ne 2 ] || [ "$first" != "$drag" ]; then
            fail "scripts/run $args printed '$out', not the drag \"$drag\" and a path"
        fi
        if [ "$last" != "$programs_dir/$shot_name.png" ] || [ ! -s "$last" ]; then
            fail "scripts/run $args printed '$out', not the path of a screenshot last"
            continue
        fi
        [ "$(identify -format '%wx%h' "$last")" = "$size" ] ||
            fail "$args screenshot is $(identify -format '%wx%h' "$last"), not $size"
        green=$(convert "$last" -fill black +opaque '#00ff00' -fill white -opaque '#00ff00' \
            -format '%[fx:round(mean*w*h)]' info:)
        [ "$green" -gt 0 ] || fail "$args screenshot shows no green point"
    done
}

# Whatever ends the test also ends a run still going (the deadline's timeout passes the
# signal on to the script, whose own clean-up stops its program and server) and the server.
finish() {
    [ -z "${run_pid:-}" ] || kill "$run_pid" 2>/dev/null || true
    [ "$(type -t stop_xvfb)" != function ] || stop_xvfb
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
"case_$case_name"
[ "$failures" -eq 0 ] || exit 1
echo "$case_name: all rows passed"
