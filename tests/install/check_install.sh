#!/usr/bin/env bash
# One check of the installed tree or the Debian package, run by ctest:
#   check_install.sh CHECK BUILD_DIR SOURCE_DIR CMAKE CPACK VERSION
# Everything it writes goes to a temporary folder of its own, removed when it ends, so the
# checks can run side by side.
set -euo pipefail
check=$1 build=$2 source=$3 cmake=$4 cpack=$5 version=$6

# name|window title|width|height|x|y|point size, as the programs' settings give them.
PROGRAMS=(
    "miravel|Torvenne - MIRAVEL - SECTION 3|640|480|10|30|4"
    "ostrand|Torvenne - OSTRAND - SECTION 3|600|300|150|150|10"
    "kelvash|Torvenne - KELVASH - SECTION 3|600|300|150|150|10"
)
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
        [ -f "$prefix/share/man/man1/$name.1.gz" ] || fail "no share/man/man1/$name.1.gz"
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
        [ -f "$prefix/share/man/man1/$name.1.gz" ] || fail "no share/man/man1/$name.1.gz"
    done
    local doc
    for doc in copyright changelog.gz; do
        [ -f "$prefix/share/doc/$PACKAGE/$doc" ] || fail "no share/doc/$PACKAGE/$doc"
    done
    # Stray files (build leftovers, sources, a man page also installed uncompressed).
    local count
    count=$(find "$prefix" -type f | wc -l)
    [ "$count" -eq 19 ] || fail "$count files installed, not 19: $(find "$prefix" -type f)"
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
    local name=$1 section options option status
    for section in SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
        grep -qx "$section" "$work/$name.txt" || fail "$name.1 has no $section section"
    done
    # A page that lags the command: an option its usage gives and the page does not.
    options=$("$prefix/bin/$name" --help | grep -oE -- '--[a-z]+' | sort -u) || true
    [ -n "$options" ] || fail "$name --help gives no options to look for in $name.1"
    for option in $options; do
        sed -n '/^OPTIONS/,/^[A-Z]/p' "$work/$name.txt" | grep -qE -- "^ +$option( |,|\$)" ||
            fail "$name.1 does not describe $option, which its usage gives"
    done
    # Bad arguments end it with status 2, a failed write with 1: both are scripts' to read.
    for status in 0 1 2; do
        sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/$name.txt" | grep -qE "^ +$status " ||
            fail "$name.1 does not give exit status $status"
    done
}

# The man pages format without a warning and have the sections a reader looks for.
check_man_pages() {
    install_tree
    local entry name title width height size page text
    for entry in "${PROGRAMS[@]}" "${COMMANDS[@]}"; do
        IFS='|' read -r name title width height _ _ size <<<"$entry"
        page=$prefix/share/man/man1/$name.1.gz
        [ -f "$page" ] || { fail "no man page for $name"; continue; }
        # A page that is not gzip data, or was compressed below the highest level or with
        # a time stamp, which makes every build's package differ.
        gzip -t "$page" 2>/dev/null || fail "$name.1.gz is not gzip data"
        cmp -s "$page" <(zcat "$page" | gzip -9n) ||
            fail "$name.1.gz is not what gzip -9n makes of the page"
        # Broken or unknown macros, bad escapes, lines man cannot fit into 80 columns; the
        # text is neither hyphenated nor justified, so the checks below can search it.
        MANWIDTH=80 man --warnings --nh --nj -l "$page" >"$work/$name.txt" 2>"$work/$name.err" ||
            fail "man -l $name.1 failed"
        [ ! -s "$work/$name.err" ] || fail "man warns on $name.1: $(cat "$work/$name.err")"
        zcat "$page" | groff -man -ww -z 2>"$work/$name.groff" || fail "groff failed on $name.1"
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
        [ -n "$wanted" ] && [ "$value" = "$wanted" ] ||
            fail "$name.desktop is named \"$value\", its metainfo \"$wanted\""
        [ -z "${named[$value]:-}" ] ||
            fail "$name.desktop and ${named[$value]}.desktop are both named \"$value\""
        named[$value]=$name
        # Categories other than the metainfo's: the entry leaves the menu the software centre
        # (and the README) files it under.
        value=$(sed -n 's/^Categories=//p' "$file")
        wanted=$(sed -n 's|^ *<category>\(.*\)</category>$|\1;|p' "$metainfo" | tr -d '\n')
        [ -n "$wanted" ] && [ "$value" = "$wanted" ] ||
            fail "$name.desktop has Categories=$value, its metainfo $wanted"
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
            ./usr/share/applications/ ./usr/share/icons/ ./usr/share/icons/hicolor/ \
            ./usr/share/icons/hicolor/scalable/ ./usr/share/icons/hicolor/scalable/apps/ \
            ./usr/share/metainfo/ ./usr/share/doc/ "./usr/share/doc/$PACKAGE/" \
            "./usr/share/doc/$PACKAGE/copyright" "./usr/share/doc/$PACKAGE/changelog.gz"
        for entry in "${PROGRAMS[@]}"; do
            IFS='|' read -r name _ <<<"$entry"
            printf '%s\n' "./usr/bin/$name" "./usr/share/man/man1/$name.1.gz" \
                "./usr/share/applications/$name.desktop" \
                "./usr/share/icons/hicolor/scalable/apps/$name.svg" \
                "./usr/share/metainfo/org.torvenne.$name.metainfo.xml"
        done
        for name in "${COMMANDS[@]}"; do
            printf '%s\n' "./usr/bin/$name" "./usr/share/man/man1/$name.1.gz"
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
    for entry in "${PROGRAMS[@]}" "${COMMANDS[@]}"; do
        IFS='|' read -r name _ <<<"$entry"
        if readelf -d "$work/root/usr/bin/$name" | grep -qE 'RPATH|RUNPATH'; then
            fail "the packaged $name carries a run path: $(readelf -d "$work/root/usr/bin/$name" | grep PATH)"
        fi
    done
    # The copyright file is machine-readable and carries LICENSE's grant word for word.
    local copyright=$work/root/usr/share/doc/$PACKAGE/copyright
    head -n 1 "$copyright" | grep -qx \
        'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    grep -qx 'Files: \*' "$copyright" || fail "the copyright file covers no files"
    # The text of the stand-alone License paragraph, unindented, " ." lines made blank.
    awk 'on { print } prev == "" && /^License: Expat$/ { on = 1 } { prev = $0 }' "$copyright" |
        sed 's/^ //; s/^\.$//' >"$work/grant"
    sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" >"$work/licence"
    diff "$work/licence" "$work/grant" >"$work/grant.diff" ||
        fail "the copyright file's licence differs from LICENSE: $(cat "$work/grant.diff")"
    # A changelog whose latest entry is not this version: dpkg and lintian read it.
    zcat "$work/root/usr/share/doc/$PACKAGE/changelog.gz" >"$work/changelog"
    value=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$value" = "$version" ] || fail "the changelog's latest version is $value, not $version"
    value=$(dpkg-parsechangelog -l "$work/changelog" -S Source)
    [ "$value" = "$PACKAGE" ] || fail "the changelog is for $value, not $PACKAGE"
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
        [ "${shot##*/}" = "$name.png" ] && [ -f "$source/docs/${shot##*/}" ] ||
            fail "$name metainfo's screenshot $shot is not docs/$name.png"
    done
    # The tree as a whole: a launchable desktop entry that is not installed, for one.
    appstreamcli validate-tree --pedantic --no-net "$prefix" >"$work/tree" 2>&1 ||
        fail "the installed tree does not validate: $(cat "$work/tree")"
    ! grep -qE '^ *[EWIP]: ' "$work/tree" || fail "the installed tree: $(cat "$work/tree")"
}

# Builds the package as the README says (a Release tree, then cpack) into folder $1 (default
# $work/release), and keeps the verbose build log in $work/release.log; the package's path is
# in deb.
build_release_package() {
    release=${1:-$work/release}
    {
        "$cmake" -S "$source" -B "$release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            -DBUILD_BENCHMARKS=OFF &&
            "$cmake" --build "$release" --verbose -j "${JOBS:-4}" &&
            (cd "$release" && "$cpack" -G DEB)
    } >"$work/release.log" 2>&1 || { tail -n 40 "$work/release.log" >&2; exit 1; }
    deb=$(echo "$release"/*.deb)
    [ -f "$deb" ] || { echo "no package in $release" >&2; exit 1; }
}

# lintian, as the README's packager runs it, finds nothing at all to report.
check_lintian() {
    build_release_package
    local status=0
    lintian --pedantic -I -E "$deb" >"$work/lintian" 2>&1 || status=$?
    # lintian's own warning about being run as root is about the caller, not the package.
    grep -vx 'running with root privileges is not recommended!' "$work/lintian" \
        >"$work/tags" || true
    [ "$status" -eq 0 ] || fail "lintian exited with status $status"
    [ ! -s "$work/tags" ] || fail "lintian reports: $(cat "$work/tags")"
}

# The Release build compiles and links the programs with the hardening flags dpkg-buildflags
# gives, and the binaries show them.
check_hardening() {
    build_release_package
    # The hardening flags: what hardening=+all adds to the flags of hardening=-all.
    local kind
    for kind in CPPFLAGS CXXFLAGS LDFLAGS; do
        DEB_BUILD_MAINT_OPTIONS=hardening=-all dpkg-buildflags --get $kind | tr ' ' '\n' |
            sort -u >"$work/$kind.off"
        DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $kind | tr ' ' '\n' |
            sort -u | comm -23 - "$work/$kind.off" >"$work/$kind.on"
    done
    # A dpkg-buildflags that gives none would make the checks below pass on anything.
    [ -s "$work/CPPFLAGS.on" ] && [ -s "$work/CXXFLAGS.on" ] && [ -s "$work/LDFLAGS.on" ] ||
        { fail "dpkg-buildflags gives no hardening flags"; return; }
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

# Two package builds of these sources in different folders, one after the other, give the
# same bytes: the archive's time stamps come from the commit, not from the clock.
check_reproducible() {
    build_release_package "$work/one/release"
    local first=$deb
    build_release_package "$work/two/in/another/folder/release"
    local sums
    sums=$(sha256sum "$first" "$deb" | awk '{ print $1 }')
    echo "SHA-256 of the two packages:" $sums
    [ "$(uniq <<<"$sums" | wc -l)" -eq 1 ] || {
        dpkg-deb --fsys-tarfile "$first" | tar -tv --full-time >"$work/first.contents"
        dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$work/second.contents"
        fail "two builds of one commit give different packages; their files:" \
            "$(diff "$work/first.contents" "$work/second.contents" | head -n 6)"
    }
}

case "$check" in
layout | programs | man_pages | desktop_entries | deb_package | icons | metainfo | lintian | \
    hardening | reproducible)
    "check_$check"
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "install $check: all checks passed"
