#!/usr/bin/env bash
# One check of the tree `cmake --install` installs, run by ctest (the Debian packages have
# tests/package):
#   check_install.sh CHECK BUILD_DIR SOURCE_DIR CMAKE
# Everything it writes goes to a temporary folder of its own, removed when it ends, so the
# checks can run side by side.
set -euo pipefail
check=$1 build=$2 source=$3 cmake=$4

# name|window title|width|height|x|y|point size, from the programs' settings as
# tests/fixtures/programs.tsv writes them out (columns found by their names).
mapfile -t PROGRAMS < <(awk -F '\t' '
    NR == 1 { for (i = 1; i <= NF; i++) column[$i] = i; next }
    { print $column["name"] "|" $column["title"] "|" $column["width"] "|" $column["height"] "|" \
        $column["x"] "|" $column["y"] "|" $column["point_size"] }' \
    "$source/tests/fixtures/programs.tsv")
[ "${#PROGRAMS[@]}" -eq 3 ] || { echo "no three programs in tests/fixtures/programs.tsv" >&2; exit 1; }
# Terminal commands: a binary and a man page, no window, desktop entry, icon or metainfo.
COMMANDS=(torvenne-steps)
PACKAGE=torvenne-lines
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/install-check.XXXXXX")
cleanup() {
    [ -z "${program_pid:-}" ] || kill "$program_pid" 2>/dev/null || true
    stop_xvfb 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Installs the build tree into $work/prefix, as `cmake --install` does for a user.
install_tree() {
    prefix=$work/prefix
    "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
        { cat "$work/install.log" >&2; exit 1; }
}

# Every installed file is where a shell, man and a desktop menu look for it.
check_layout() {
    install_tree
    local entry name title
    for entry in "${PROGRAMS[@]}"; do
        IFS='|' read -r name title _ <<<"$entry"
        # An install rule that forgets a program, or loses its execute bit.
        [ -x "$prefix/bin/$name" ] || fail "bin/$name is not an installed program"
        # Another program installed under this name (only its settings tell them apart).
        grep -qaF "$title" "$prefix/bin/$name" || fail "bin/$name is not $name"
        # Man pages outside share/man/man1 are not found by man(1).
        [ -f "$prefix/share/man/man1/$name.1" ] || fail "no share/man/man1/$name.1"
        # Desktop entries outside share/applications never reach a menu.
        [ -f "$prefix/share/applications/$name.desktop" ] ||
            fail "no share/applications/$name.desktop"
        # Icons outside the hicolor theme, and metainfo outside share/metainfo, are not
        # found by menus and software centres.
        [ -f "$prefix/share/icons/hicolor/scalable/apps/$name.svg" ] ||
            fail "no share/icons/hicolor/scalable/apps/$name.svg"
        [ -f "$prefix/share/metainfo/org.torvenne.$name.metainfo.xml" ] ||
            fail "no share/metainfo/org.torvenne.$name.metainfo.xml"
    done
    for name in "${COMMANDS[@]}"; do
        [ -x "$prefix/bin/$name" ] || fail "bin/$name is not an installed program"
        grep -qaF "usage: $name " "$prefix/bin/$name" || fail "bin/$name is not $name"
        [ -f "$prefix/share/man/man1/$name.1" ] || fail "no share/man/man1/$name.1"
    done
    # The licence, as it is: the terms the programs are used under go with them.
    cmp -s "$source/LICENSE" "$prefix/share/doc/$PACKAGE/LICENSE" ||
        fail "share/doc/$PACKAGE/LICENSE is not the tree's LICENSE"
    # Stray files (build leftovers, sources, a man page installed twice, debian/'s copyright
    # and changelog, which are debhelper's to install).
    local count
    count=$(find "$prefix" -type f | wc -l)
    [ "$count" -eq 18 ] || fail "$count files installed, not 18: $(find "$prefix" -type f)"
}

# The installed programs start from the prefix on a private Xvfb with their own window, and a
# right click ends them with status 1.
check_programs() {
    install_tree
    . "$source/scripts/xvfb.sh"
    start_xvfb 1024x768x24
    local entry name title width height x y window geometry status wm_class
    for entry in "${PROGRAMS[@]}"; do
        IFS='|' read -r name title width height x y _ <<<"$entry"
        # Run from a folder of its own so nothing can be picked up from the build tree.
        (cd "$work" && exec "$prefix/bin/$name") >"$work/$name.out" 2>&1 &
        program_pid=$!
        # An installed binary that cannot load its libraries, or opens a wrong window.
        if ! window=$(wait_for_window "$title" "$program_pid" 2>/dev/null); then
            fail "installed $name opened no window titled \"$title\": $(cat "$work/$name.out")"
            kill "$program_pid" 2>/dev/null || true
            wait "$program_pid" 2>/dev/null || true
            program_pid=
            continue
        fi
        geometry=$(xwininfo -id "$window" | awk '
            /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
            /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
        # The installed program is started with other settings than the built one.
        [ "$geometry" = "${width}x${height}+${x}+${y}" ] ||
            fail "$name window is $geometry, not ${width}x${height}+${x}+${y}"
        # A desktop entry's StartupWMClass must match the window's WM_CLASS, or a dock
        # shows the running program apart from its launcher; a window without one needs none.
        wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS([^)]*) = "\([^"]*\)".*/\1/p')
        if [ -z "$wm_class" ]; then
            ! grep -q '^StartupWMClass=' "$prefix/share/applications/$name.desktop" ||
                fail "$name.desktop names a StartupWMClass, the window has no WM_CLASS"
        else
            grep -qx "StartupWMClass=$wm_class" "$prefix/share/applications/$name.desktop" ||
                fail "$name.desktop lacks StartupWMClass=$wm_class, the window's WM_CLASS"
        fi
        xdotool mousemove --window "$window" 50 50 click 3
        status=0
        wait "$program_pid" || status=$?
        program_pid=
        # A right click must end the program, with the status the man page gives.
        [ "$status" -eq 1 ] || fail "installed $name ended with status $status, not 1"
        # The programs print nothing in normal use.
        [ ! -s "$work/$name.out" ] || fail "$name printed: $(cat "$work/$name.out")"
    done
    # The installed command runs with no display and prints the textbook line's decisions.
    local p status=0
    p=$(cd "$work" && env -u DISPLAY "$prefix/bin/torvenne-steps" line 20 10 30 18 --csv \
        2>"$work/steps.err" | cut -d, -f2 | tr '\n' ' ') || status=$?
    [ "$status" -eq 0 ] || fail "installed torvenne-steps ended with status $status"
    [ "$p" = "p  6 2 -2 14 10 6 2 -2 14 10 " ] ||
        fail "installed torvenne-steps printed p = $p: $(cat "$work/steps.err")"
    [ ! -s "$work/steps.err" ] || fail "torvenne-steps said: $(cat "$work/steps.err")"
}

# What a terminal command's page, formatted in $work/$name.txt, must say.
check_command_man_page() {
    local name=$1 section options option status described exits
    for section in SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
        grep -qx "$section" "$work/$name.txt" || fail "$name.1 has no $section section"
    done
    # A page that lags the command: an option its usage gives (--decimal-comma whole) and the
    # page does not.
    options=$("$prefix/bin/$name" --help | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u) || true
    [ -n "$options" ] || fail "$name --help gives no options to look for in $name.1"
    # Each section is read whole first: grep -q, stopping at its first match, would leave
    # the sed before it writing to a closed pipe, a failure under pipefail.
    described=$(sed -n '/^OPTIONS/,/^[A-Z]/p' "$work/$name.txt")
    for option in $options; do
        grep -qE -- "^ +$option( |,|\$)" <<<"$described" ||
            fail "$name.1 does not describe $option, which its usage gives"
    done
    # Bad arguments end it with status 2, a failed write with 1: both are scripts' to read.
    exits=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/$name.txt")
    for status in 0 1 2; do
        grep -qE "^ +$status " <<<"$exits" || fail "$name.1 does not give exit status $status"
    done
}

# The man pages format without a warning and have the sections a reader looks for.
check_man_pages() {
    install_tree
    local entry name title width height size page text
    for entry in "${PROGRAMS[@]}" "${COMMANDS[@]}"; do
        IFS='|' read -r name title width height _ _ size <<<"$entry"
        page=$prefix/share/man/man1/$name.1
        [ -f "$page" ] || { fail "no man page for $name"; continue; }
        # Broken or unknown macros, bad escapes, lines man cannot fit into 80 columns; the
        # text is neither hyphenated nor justified, so the checks below can search it.
        MANWIDTH=80 man --warnings --nh --nj -l "$page" >"$work/$name.txt" 2>"$work/$name.err" ||
            fail "man -l $name.1 failed"
        [ ! -s "$work/$name.err" ] || fail "man warns on $name.1: $(cat "$work/$name.err")"
        groff -man -ww -z "$page" 2>"$work/$name.groff" || fail "groff failed on $name.1"
        [ ! -s "$work/$name.groff" ] || fail "groff warns on $name.1: $(cat "$work/$name.groff")"
        # A NAME line that apropos and whatis cannot read.
        lexgrog "$page" | grep -q "\"$name - " || fail "$name.1 has no NAME line for whatis"
        text=$(tr -d '\n' <"$work/$name.txt" | tr -s ' ')
        # A page copied from another program and not updated.
        grep -q "^${name^^}(1)" "$work/$name.txt" || fail "$name.1 is not titled ${name^^}(1)"
        # A command has no window: what its page must say is its own.
        if [ -z "$title" ]; then
            check_command_man_page "$name"
            continue
        fi
        grep -qF "$title" <<<"$text" ||
            fail "$name.1 does not give the window title \"$title\""
        # A page giving another program's window size (the world is 640 x 480 in all three,
        # so only the window's own sentence tells).
        grep -qF "opens a white $width × $height window" <<<"$text" ||
            fail "$name.1 does not give the window size $width × $height"
        local section
        for section in SYNOPSIS DESCRIPTION MOUSE OPTIONS "EXIT STATUS"; do
            grep -qx "$section" "$work/$name.txt" || fail "$name.1 has no $section section"
        done
        # The exit status users see after a right click, and where the options go.
        sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/$name.txt" | grep -qE '^ +1 ' ||
            fail "$name.1 does not give exit status 1"
        grep -q GLUT <<<"$text" || fail "$name.1 does not say the options go to GLUT"
        # A close through the window manager ends the program with status 0.
        sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/$name.txt" | grep -qE '^ +0 ' ||
            fail "$name.1 does not give exit status 0"
        # GL point sizes are pixels, not world units: the squares do not scale with the
        # world, so a page giving their size in units misleads in a scaled window.
        grep -qE "squares $size pixels wide" <<<"$text" ||
            fail "$name.1 does not say its squares are $size pixels wide"
    done
}

# The desktop entries validate and start the installed programs, outside a terminal.
check_desktop_entries() {
    install_tree
    local entry name file exec icon metainfo value wanted
    declare -A named
    for entry in "${PROGRAMS[@]}"; do
        IFS='|' read -r name _ <<<"$entry"
        file=$prefix/share/applications/$name.desktop
        [ -f "$file" ] || { fail "no desktop entry for $name"; continue; }
        # Errors, warnings and hints alike: a menu may drop or duplicate such an entry.
        desktop-file-validate "$file" >"$work/validate" 2>&1 || fail "$name.desktop is invalid"
        [ ! -s "$work/validate" ] || fail "$name.desktop: $(cat "$work/validate")"
        # An entry that starts another program, or one that is not installed.
        exec=$(sed -n 's/^Exec=//p' "$file")
        [ "${exec%% *}" = "$name" ] || fail "$name.desktop runs \"$exec\", not $name"
        [ -x "$prefix/bin/${exec%% *}" ] || fail "$name.desktop runs a program not installed"
        # A terminal window opening beside a graphical program.
        grep -qx 'Terminal=false' "$file" || fail "$name.desktop does not say Terminal=false"
        grep -qx 'Type=Application' "$file" || fail "$name.desktop is not an application"
        # A menu shows a blank where an entry names no icon, or one the theme lacks.
        icon=$(sed -n 's/^Icon=//p' "$file")
        [ -n "$icon" ] || fail "$name.desktop names no icon"
        [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
            fail "$name.desktop names icon \"$icon\", not installed in the hicolor theme"
        # Nothing on screen says how to quit: the menu's tooltip has to.
        grep -qiE '^Comment=.*right[- ]click' "$file" ||
            fail "$name.desktop's comment does not say a right click quits"
        # A menu name other than the software centre's, or another program's: two entries
        # of one name in the menu.
        metainfo=$prefix/share/metainfo/org.torvenne.$name.metainfo.xml
        value=$(sed -n 's/^Name=//p' "$file")
        wanted=$(sed -n 's|^ *<name>\(.*\)</name>$|\1|p' "$metainfo")
        if [ -z "$wanted" ] || [ "$value" != "$wanted" ]; then
            fail "$name.desktop is named \"$value\", its metainfo \"$wanted\""
        fi
        [ -z "${named[$value]:-}" ] ||
            fail "$name.desktop and ${named[$value]}.desktop are both named \"$value\""
        named[$value]=$name
        # Categories other than the metainfo's: the entry leaves the menu the software centre
        # (and the README) files it under.
        value=$(sed -n 's/^Categories=//p' "$file")
        wanted=$(sed -n 's|^ *<category>\(.*\)</category>$|\1;|p' "$metainfo" | tr -d '\n')
        if [ -z "$wanted" ] || [ "$value" != "$wanted" ]; then
            fail "$name.desktop has Categories=$value, its metainfo $wanted"
        fi
    done
}

# Renders each icon as a menu would and reads the picture back: white with green squares,
# in the program's own look (a thin line, a thick one, separate squares).
check_icons() {
    install_tree
    local entry name icon green components
    declare -A area
    for entry in "${PROGRAMS[@]}"; do
        IFS='|' read -r name _ <<<"$entry"
        icon=$prefix/share/icons/hicolor/scalable/apps/$name.svg
        # An SVG a renderer rejects is a blank in every menu.
        rsvg-convert -w 64 -h 64 -b white "$icon" -o "$work/$name.png" 2>"$work/$name.err" ||
            { fail "$name.svg does not render: $(cat "$work/$name.err")"; continue; }
        # The program's green, as a mask: pure enough green pixels white, the rest black.
        convert "$work/$name.png" -alpha off -fx 'g > 0.6 && r < 0.4 && b < 0.4 ? 1 : 0' \
            -threshold 50% "$work/$name.mask.png"
        green=$(convert "$work/$name.mask.png" -format '%[fx:round(mean * w * h)]' info:)
        area[$name]=$green
        # An icon in another colour, or with no line at all.
        [ "$green" -ge 40 ] || fail "$name.svg shows $green green pixels"
        # A background other than the programs' white.
        local white
        white=$(convert "$work/$name.png" -alpha off -fuzz 2% -fill black +opaque white \
            -fill white -opaque white -format '%[fx:mean]' info:)
        awk -v w="$white" 'BEGIN { exit !(w >= 0.6) }' ||
            fail "$name.svg is not mostly white ($white)"
        # Separate green blobs: one for a solid line, several for kelvash's dashes.
        components=$(convert "$work/$name.mask.png" -define connected-components:verbose=true \
            -connected-components 8 null: | awk 'NR > 1 && $NF ~ /gray\(255\)|white/' | wc -l)
        case $name in
        kelvash)
            [ "$components" -ge 3 ] ||
                fail "kelvash.svg shows $components green shapes, not a row of separate squares"
            # kelvash pushes each square about 50 units right and less than one down: its row
            # is nearly level whatever the drag's slant, not a diagonal.
            local extent
            extent=$(convert "$work/$name.mask.png" -trim -format '%w %h' info:)
            awk -v e="$extent" 'BEGIN { split(e, s, " "); exit !(3 * s[2] <= s[1]) }' ||
                fail "kelvash.svg's squares span $extent (width height), not a nearly level row"
            ;;
        *) [ "$components" -eq 1 ] ||
            fail "$name.svg shows $components green shapes, not one solid line" ;;
        esac
    done
    # ostrand's squares are 10 pixels to miravel's 4: its line is much the heavier.
    [ "${area[ostrand]:-0}" -ge $((2 * ${area[miravel]:-0})) ] ||
        fail "ostrand.svg (${area[ostrand]:-0} green pixels) is not thicker than miravel.svg (${area[miravel]:-0})"
}

# The AppStream metainfo validates, alone and with the installed tree, and points at the
# installed desktop entry and program and at the README's screenshots.
check_metainfo() {
    install_tree
    local entry name file shot
    for entry in "${PROGRAMS[@]}"; do
        IFS='|' read -r name _ <<<"$entry"
        file=$prefix/share/metainfo/org.torvenne.$name.metainfo.xml
        [ -f "$file" ] || { fail "no metainfo for $name"; continue; }
        # Errors, warnings, infos and pedantic hints alike: a software centre may drop or
        # mangle a component that has any.
        appstreamcli validate --pedantic --no-net "$file" >"$work/validate" 2>&1 ||
            fail "$name metainfo is invalid: $(cat "$work/validate")"
        ! grep -qE '^ *[EWIP]: ' "$work/validate" ||
            fail "$name metainfo: $(cat "$work/validate")"
        # A component a software centre cannot start, or that names another program.
        grep -qF "<launchable type=\"desktop-id\">$name.desktop</launchable>" "$file" ||
            fail "$name metainfo does not launch $name.desktop"
        grep -qF "<binary>$name</binary>" "$file" || fail "$name metainfo does not provide $name"
        # Screenshots that are not the README's pictures of this program.
        shot=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$file")
        [ -n "$shot" ] || fail "$name metainfo has no screenshot"
        if [ "${shot##*/}" != "$name.png" ] || [ ! -f "$source/docs/${shot##*/}" ]; then
            fail "$name metainfo's screenshot $shot is not docs/$name.png"
        fi
    done
    # The tree as a whole: a launchable desktop entry that is not installed, for one.
    appstreamcli validate-tree --pedantic --no-net "$prefix" >"$work/tree" 2>&1 ||
        fail "the installed tree does not validate: $(cat "$work/tree")"
    ! grep -qE '^ *[EWIP]: ' "$work/tree" || fail "the installed tree: $(cat "$work/tree")"
}

# Builds a Release tree as the README's build by hand does into $work/release, and keeps the
# verbose build log in $work/release.log.
build_release_tree() {
    release=$work/release
    {
        "$cmake" -S "$source" -B "$release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            -DBUILD_BENCHMARKS=OFF &&
            "$cmake" --build "$release" --verbose -j "${JOBS:-4}"
    } >"$work/release.log" 2>&1 || { tail -n 40 "$work/release.log" >&2; exit 1; }
}

# The Release build compiles and links the programs with the hardening flags dpkg-buildflags
# gives, and the binaries show them.
check_hardening() {
    build_release_tree
    # The hardening flags: what hardening=+all adds to the flags of hardening=-all.
    local kind
    for kind in CPPFLAGS CXXFLAGS LDFLAGS; do
        DEB_BUILD_MAINT_OPTIONS=hardening=-all dpkg-buildflags --get $kind | tr ' ' '\n' |
            sort -u >"$work/$kind.off"
        DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $kind | tr ' ' '\n' |
            sort -u | comm -23 - "$work/$kind.off" >"$work/$kind.on"
    done
    # A dpkg-buildflags that gives none would make the checks below pass on anything.
    if [ ! -s "$work/CPPFLAGS.on" ] || [ ! -s "$work/CXXFLAGS.on" ] || [ ! -s "$work/LDFLAGS.on" ]; then
        fail "dpkg-buildflags gives no hardening flags"
        return
    fi
    local source_file command flag entry name binary
    for source_file in raster/line.cpp raster/curve.cpp shell/program.cpp \
        programs/miravel/main.cpp programs/ostrand/main.cpp programs/kelvash/main.cpp \
        steps/step_table.cpp steps/steps_command.cpp steps/main.cpp; do
        command=$(grep -E -- " -c $source/$source_file\$" "$work/release.log" || true)
        [ -n "$command" ] || { fail "no compile command for $source_file"; continue; }
        while read -r flag; do
            grep -qF -- " $flag " <<<"$command " ||
                fail "$source_file is compiled without $flag"
        done < <(cat "$work/CPPFLAGS.on" "$work/CXXFLAGS.on")
    done
    for entry in "${PROGRAMS[@]}" "${COMMANDS[@]}"; do
        IFS='|' read -r name _ <<<"$entry"
        # A command is linked in its own folder into the one the programs are in.
        command=$(grep -E -- " -o (\.\./)?$name( |\$)" "$work/release.log" || true)
        [ -n "$command" ] || { fail "no link command for $name"; continue; }
        while read -r flag; do
            grep -qF -- " $flag " <<<"$command " || fail "$name is linked without $flag"
        done <"$work/LDFLAGS.on"
        # What the loader sees: a position-independent executable, relocations made
        # read-only after start, all of them bound at start.
        binary=$release/$name
        readelf -hW "$binary" | grep -qE 'Type: +DYN' || fail "$name is not position-independent"
        readelf -dW "$binary" | grep -qE 'FLAGS_1.*PIE' || fail "$name is not marked PIE"
        readelf -lW "$binary" | grep -q GNU_RELRO || fail "$name has no relro segment"
        readelf -dW "$binary" | grep -qE '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' ||
            fail "$name is not bound at start"
    done
}

case "$check" in
layout | programs | man_pages | desktop_entries | icons | metainfo | hardening)
    "check_$check"
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "install $check: all checks passed"
