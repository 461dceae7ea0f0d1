#!/usr/bin/env bash
# One check of the installed tree or the Debian package, run by ctest:
#   check_install.sh CHECK BUILD_DIR SOURCE_DIR CMAKE CPACK VERSION
# Everything it writes goes to a temporary folder of its own, removed when it ends, so the
# checks can run side by side.
set -euo pipefail
check=$1 build=$2 source=$3 cmake=$4 cpack=$5 version=$6

# name|window title|width|height|x|y, as the programs' settings give them.
PROGRAMS=(
    "miravel|Torvenne - MIRAVEL - SECTION 3|640|480|10|30"
    "ostrand|Torvenne - OSTRAND - SECTION 3|600|300|150|150"
    "kelvash|Torvenne - KELVASH - SECTION 3|600|300|150|150"
)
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
    done
    # Stray files (build leftovers, sources) installed along with the rest.
    local count
    count=$(find "$prefix" -type f | wc -l)
    [ "$count" -eq 9 ] || fail "$count files installed, not 9: $(find "$prefix" -type f)"
}

# The installed programs start from the prefix on a private Xvfb with their own window, and a
# right click ends them with status 1.
check_programs() {
    install_tree
    . "$source/scripts/xvfb.sh"
    start_xvfb 1024x768x24
    local entry name title width height x y window geometry status
    for entry in "${PROGRAMS[@]}"; do
        IFS='|' read -r name title width height x y <<<"$entry"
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
        xdotool mousemove --window "$window" 50 50 click 3
        status=0
        wait "$program_pid" || status=$?
        program_pid=
        # A right click must end the program, with the status the man page gives.
        [ "$status" -eq 1 ] || fail "installed $name ended with status $status, not 1"
        # The programs print nothing in normal use.
        [ ! -s "$work/$name.out" ] || fail "$name printed: $(cat "$work/$name.out")"
    done
}

# The man pages format without a warning and have the sections a reader looks for.
check_man_pages() {
    install_tree
    local entry name title page text
    for entry in "${PROGRAMS[@]}"; do
        IFS='|' read -r name title _ <<<"$entry"
        page=$prefix/share/man/man1/$name.1
        [ -f "$page" ] || { fail "no man page for $name"; continue; }
        # Broken or unknown macros, bad escapes, lines man cannot fit into 80 columns.
        MANWIDTH=80 man --warnings -l "$page" >"$work/$name.txt" 2>"$work/$name.err" ||
            fail "man -l $name.1 failed"
        [ ! -s "$work/$name.err" ] || fail "man warns on $name.1: $(cat "$work/$name.err")"
        groff -man -ww -z "$page" 2>"$work/$name.groff" || fail "groff failed on $name.1"
        [ ! -s "$work/$name.groff" ] || fail "groff warns on $name.1: $(cat "$work/$name.groff")"
        # A NAME line that apropos and whatis cannot read.
        lexgrog "$page" | grep -q "\"$name - " || fail "$name.1 has no NAME line for whatis"
        text=$(tr -d '\n' <"$work/$name.txt" | tr -s ' ')
        # A page copied from another program and not updated.
        grep -q "^${name^^}(1)" "$work/$name.txt" || fail "$name.1 is not titled ${name^^}(1)"
        grep -qF "$title" <<<"$text" ||
            fail "$name.1 does not give the window title \"$title\""
        local section
        for section in SYNOPSIS DESCRIPTION MOUSE OPTIONS "EXIT STATUS"; do
            grep -qx "$section" "$work/$name.txt" || fail "$name.1 has no $section section"
        done
        # The exit status users see after a right click, and where the options go.
        sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/$name.txt" | grep -qE '^ +1 ' ||
            fail "$name.1 does not give exit status 1"
        grep -q GLUT <<<"$text" || fail "$name.1 does not say the options go to GLUT"
    done
}

# The desktop entries validate and start the installed programs, outside a terminal.
check_desktop_entries() {
    install_tree
    local entry name file exec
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
    done
}

# The Debian package holds the installed tree under /usr and depends on the GL, GLU and GLUT
# runtime packages that dpkg-shlibdeps found in the binaries.
check_deb_package() {
    (cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/package") \
        >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
    local debs=("$work"/package/*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "cpack made not exactly one .deb: ${debs[*]}"
        return
    fi
    local deb=${debs[0]} field value
    # Exactly the installed tree under /usr: a program, man page or menu entry left out, or
    # files put under /usr/local or a build path.
    dpkg-deb -c "$deb" | awk '{ print $6 }' | sort >"$work/contents"
    local entry name
    {
        printf '%s\n' ./usr/ ./usr/bin/ ./usr/share/ ./usr/share/man/ ./usr/share/man/man1/ \
            ./usr/share/applications/
        for entry in "${PROGRAMS[@]}"; do
            IFS='|' read -r name _ <<<"$entry"
            printf '%s\n' "./usr/bin/$name" "./usr/share/man/man1/$name.1" \
                "./usr/share/applications/$name.desktop"
        done
    } | sort >"$work/expected"
    diff "$work/expected" "$work/contents" >"$work/contents.diff" ||
        fail "package contents differ from the installed tree: $(cat "$work/contents.diff")"
    for field in Package Maintainer Description; do
        [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the package has no $field"
    done
    # A version or section that does not follow the project.
    value=$(dpkg-deb -f "$deb" Version)
    [ "$value" = "$version" ] || fail "package version $value, not the project's $version"
    value=$(dpkg-deb -f "$deb" Section)
    [ "$value" = graphics ] || fail "package section $value, not graphics"
    # A library the programs link with no package behind it: the package would install and
    # the programs would then not start.
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -qE '(^|[ ,|])libglut[0-9.]+( |,|$)' <<<"$depends" ||
        fail "Depends ($depends) names no freeglut runtime"
    grep -qE '(^|[ ,|])libglu1(-mesa)?( |,|$)' <<<"$depends" ||
        fail "Depends ($depends) names no GLU runtime"
    grep -qE '(^|[ ,|])(libopengl0|libgl1|libglx0)( |,|$)' <<<"$depends" ||
        fail "Depends ($depends) names no GL runtime"
    # A packaged binary that would look for libraries in the developer's build tree.
    dpkg-deb -x "$deb" "$work/root"
    for entry in "${PROGRAMS[@]}"; do
        IFS='|' read -r name _ <<<"$entry"
        if readelf -d "$work/root/usr/bin/$name" | grep -qE 'RPATH|RUNPATH'; then
            fail "the packaged $name carries a run path: $(readelf -d "$work/root/usr/bin/$name" | grep PATH)"
        fi
    done
}

case "$check" in
layout | programs | man_pages | desktop_entries | deb_package) "check_$check" ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "install $check: all checks passed"
