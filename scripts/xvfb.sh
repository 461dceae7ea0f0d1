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
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}

# Runs a program in the background on the display; its process id is in PROGRAM_PID.
start_program() {
    "$@" &
    PROGRAM_PID=$!
}

# Ends the program started last if it still runs.
stop_program() {
    [ -n "${PROGRAM_PID:-}" ] || return 0
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=
}

# A left-button drag through XTest in window $1 from ($2, $3) to ($4, $5), window pixels.
drag_in() {
    xdotool mousemove --window "$1" "$2" "$3" mousedown 1 mousemove --window "$1" "$4" "$5" \
        mouseup 1
}

# Ends the program started last with a right click, the way it is meant to end, and says so
# on stderr unless it ends with status 1.
right_click_to_end() {
    xdotool click 3
    local status=0
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=
    [ "$status" -eq 1 ] || echo "$1 ended with status $status, not 1" >&2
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
# cannot be read, as when its program has died.
wait_for_still_picture() {
    local window=$1 out=$2 previous="" current tries=0
    while [ $tries -lt 100 ]; do
        import -window "$window" "$out" || return 1
        current=$(md5sum <"$out")
        [ "$current" = "$previous" ] && return 0
        previous=$current
        tries=$((tries + 1))
        sleep 0.3
    done
}
