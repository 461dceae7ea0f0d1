# A private virtual display for the scripts, and waiting on what a window shows.

# Starts Xvfb on a free display number and exports DISPLAY; $1 is the screen, WxHxD.
start_xvfb() {
    local numberFile
    numberFile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$numberFile" >/dev/null 2>&1 &
    XVFB_PID=$!
    local tries=0
    until [ -s "$numberFile" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start" >&2
            exit 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$numberFile")"
    rm -f "$numberFile"
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] || return 0
    end_process "$XVFB_PID"
    XVFB_PID=
}

# Waits up to $2 seconds for process $1 to end; fails if it still runs then.
ended_within() {
    local tries=$(($2 * 20))
    while kill -0 "$1" 2>/dev/null; do
        [ $tries -gt 0 ] || return 1
        tries=$((tries - 1))
        sleep 0.05
    done
}

# Ends process $1 and reaps it: asked first, killed if it is still there after 5 s.
end_process() {
    kill "$1" 2>/dev/null || true
    ended_within "$1" 5 || kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# What exit status $2 of program $1 says, for messages: a status or the signal that killed it.
describe_end() {
    if [ "$2" -gt 128 ] && kill -l "$(($2 - 128))" >/dev/null 2>&1; then
        echo "$1 was killed by SIG$(kill -l "$(($2 - 128))") (status $2)"
    else
        echo "$1 ended with status $2"
    fi
}

# Runs a program in the background on the display; its process id is in PROGRAM_PID.
start_program() {
    "$@" &
    PROGRAM_PID=$!
}

# Ends the program started last if it still runs.
stop_program() {
    [ -n "${PROGRAM_PID:-}" ] || return 0
    end_process "$PROGRAM_PID"
    PROGRAM_PID=
}

# A left-button drag through XTest in window $1 from ($2, $3) to ($4, $5), window pixels.
drag_in() {
    xdotool mousemove --window "$1" "$2" "$3" mousedown 1 mousemove --window "$1" "$4" "$5" \
        mouseup 1
}

# The longest a program may take to end after the right press, in seconds.
END_LIMIT=10

# Ends the program started last, named $1, with a right click, the way it is meant to end.
# Fails, saying why on stderr, unless it then ends with status 1 within END_LIMIT: with its
# own status if that is another failure, else with 1 (and a program still running is
# stopped). A program already gone is not pressed: it ended before, and that is said.
right_click_to_end() {
    local status=0
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
        wait "$PROGRAM_PID" || status=$?
        PROGRAM_PID=
        echo "$(describe_end "$1" "$status") before the right press" >&2
        [ "$status" -ne 0 ] || status=1
        return "$status"
    fi
    xdotool click 3
    if ! ended_within "$PROGRAM_PID" "$END_LIMIT"; then
        echo "$1 did not end within $END_LIMIT s of the right press" >&2
        stop_program
        return 1
    fi
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=
    [ "$status" -ne 1 ] || return 0
    echo "$(describe_end "$1" "$status") after the right press, not with status 1" >&2
    [ "$status" -ne 0 ] || status=1
    return "$status"
}

# Prints the id of the viewable window with this exact title, waiting up to 20 s for it; with a
# process id as $2, gives up at once and quietly when that process has ended, since the
# process has said why itself.
wait_for_window() {
    local id tries=0
    while [ $tries -lt 400 ]; do
        if [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null; then
            return 1
        fi
        id=$(xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ { print $4 }')
        if [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'; then
            echo "$id"
            return 0
        fi
        tries=$((tries + 1))
        sleep 0.05
    done
    echo "no window titled \"$1\" appeared" >&2
    return 1
}

# Saves the window's picture to $2 once it has stopped changing: the segment is drawn point
# by point, so the screenshot waits for the last one (at most 30 s). Fails when the window
# cannot be read, as when its program has died: import then waits for a click choosing
# another window, so it gets a limit too.
wait_for_still_picture() {
    local window=$1 out=$2 previous="" current tries=0
    while [ $tries -lt 100 ]; do
        timeout 10 import -window "$window" "$out" || return 1
        current=$(md5sum <"$out")
        [ "$current" = "$previous" ] && return 0
        previous=$current
        tries=$((tries + 1))
        sleep 0.3
    done
    echo "the window's picture did not stop changing within 30 s" >&2
    return 1
}
