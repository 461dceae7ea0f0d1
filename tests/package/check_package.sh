#!/usr/bin/env bash
# The Debian source package built, checked and tested as Debian does it, run by ctest:
#   check_package.sh CHECK OUT SOURCE
# build makes the packages in a fresh chroot holding only build-essential and the
# Build-Depends, into OUT/built; the other checks read them there (lintian, contents,
# autopkgtest) or build again and compare (reproducible, caller_epoch). Needs root: the
# chroots are made with mmdebstrap, the test bed with autopkgtest's unshare backend: run as
# another user, each check is skipped (status 77, which ctest reports as skipped) saying so.
set -euo pipefail
check=$1 out=$2 source=$3
export LC_ALL=C.UTF-8
[ "$(id -u)" -eq 0 ] || { echo "skipped: the package checks need root, for their chroots" >&2; exit 77; }
PROGRAMS=(miravel ostrand kelvash)
COMMANDS=(torvenne-steps)
PAGE_FILES=(steps.html steps.js steps.css steps_module.js)
PAGE_DIR=usr/share/torvenne-lines-steps
# The test labels the package build runs (dh_auto_test), in sort order: the tests that need
# no display.
BUILD_TEST_LABELS=(model steps unit)
# The autopkgtests of debian/tests, each of which must run and pass against the packages.
AUTOPKGTESTS=(steps-command programs page)
# Downloaded packages are kept between runs, so each chroot does not fetch them again.
APT_CACHE=$out/apt-cache

work=$(mktemp -d "${TMPDIR:-/tmp}/package-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# This machine's Debian release and its apt sources, for the chroots and the test bed.
. /etc/os-release
SUITE=${VERSION_CODENAME:-bookworm}
SOURCES=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && SOURCES+=("$file")
done

# The source tree as it is, without its build trees, its .git or any file git ignores, as a
# tarball in $work/source.tar. Outside a git checkout everything but build/ is taken.
source_tarball() {
    if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$source" ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do
                [ -e "$source/$file" ] && printf '%s\0' "$file"
            done | tar -C "$source" --null -T - -cf "$work/source.tar"
    else
        tar -C "$source" --exclude=./build --exclude='./build-*' -cf "$work/source.tar" .
    fi
}

# Builds the packages in a fresh chroot: build_in_chroot RESULT FOLDER UMASK ENV BUILDFLAGS
# [EXTRA] unpacks the sources in FOLDER inside it, installs what debian/control asks for (and
# the packages EXTRA, comma-separated), and runs dpkg-buildpackage with umask UMASK, ENV
# (words for env before it) and flags BUILDFLAGS; the results, and the build's log as
# build.log, land in RESULT. Fails when the build does.
build_in_chroot() {
    local result=$1 folder=$2 mask=$3 environment=$4 flags=$5 extra=${6:-} build_dep=()
    [[ " $flags " == *" -B "* ]] && build_dep=(--arch-only)
    source_tarball
    rm -rf "$result"
    mkdir -p "$result" "$APT_CACHE"
    local status=0
    mmdebstrap --variant=buildd --skip=essential/unlink ${extra:+--include=$extra} \
        --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
        --setup-hook="sync-in $APT_CACHE /var/cache/apt/archives/" \
        --customize-hook="mkdir -p \"\$1$folder/torvenne-lines\"" \
        --customize-hook="tar-in $work/source.tar $folder/torvenne-lines" \
        --customize-hook="chroot \"\$1\" sh -c 'cd $folder/torvenne-lines &&
            DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q ${build_dep[*]} ./'" \
        --customize-hook="sync-out /var/cache/apt/archives $APT_CACHE" \
        --customize-hook="chroot \"\$1\" sh -c 'cd $folder/torvenne-lines && umask $mask &&
            { env $environment dpkg-buildpackage -us -uc -j${JOBS:-4} $flags
              echo \$? >../status; } >../build.log 2>&1;
            mkdir ../results; mv ../*.deb ../*.changes ../*.buildinfo ../build.log ../status \
            ../results/; mv ../*.dsc ../*.tar.* ../results/ 2>/dev/null; true'" \
        --customize-hook="sync-out $folder/results $result" \
        "$SUITE" /dev/null "${SOURCES[@]}" >"$work/mmdebstrap.log" 2>&1 ||
        { cat "$work/mmdebstrap.log" >&2; exit 1; }
    status=$(cat "$result/status")
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$result/build.log" >&2
        echo "dpkg-buildpackage ended with status $status" >&2
        exit 1
    fi
}

# A folder holding one build's packages: the .deb of each binary package by name.
deb_of() {
    local result=$1 package=$2
    local arch
    arch=$(dpkg --print-architecture)
    [ "$package" != torvenne-lines-steps ] || arch=all
    echo "$result/${package}_"*"_$arch.deb"
}

# The changelog's latest date, which dpkg-buildpackage gives the build as SOURCE_DATE_EPOCH
# when its caller gives none.
changelog_epoch() {
    dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp
}

# Every member of every .deb in RESULT carries time stamp EPOCH: the clock of the build never
# reaches the package.
check_time_stamps() {
    local result=$1 epoch=$2 deb stamps
    for deb in "$result"/*.deb; do
        stamps=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{ print $4 " " $5 }' |
            sort -u)
        [ "$stamps" = "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" ] ||
            fail "${deb##*/} has time stamps $(tr '\n' ',' <<<"$stamps") not only" \
                "$(date -u -d "@$epoch" '+%F %T') ($epoch)"
    done
}

# Each package of RESULT has the same bytes as the one of the same name in OTHER.
check_same_packages() {
    local result=$1 other=$2 deb
    for deb in "$result"/*.deb; do
        if ! cmp -s "$deb" "$other/${deb##*/}"; then
            fail "${deb##*/} differs between two builds:" \
                "$(diff <(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time) \
                    <(dpkg-deb --fsys-tarfile "$other/${deb##*/}" | tar -tv --full-time) |
                    head -n 6)"
        fi
    done
}

# The packages built from the sources in a fresh chroot, the tests that need no display
# run by dh_auto_test; and then the time stamps they carry: the changelog's date, as this
# build has no .git and its caller gave no SOURCE_DATE_EPOCH.
check_build() {
    local start=$SECONDS
    build_in_chroot "$out/built" /build/one 022 "-u SOURCE_DATE_EPOCH" ""
    echo "built in a fresh chroot in $((SECONDS - start)) s:" "$out"/built/*.deb
    grep -E '^[0-9]+% tests passed' "$out/built/build.log" ||
        fail "the build ran no tests: $(grep -n 'dh_auto_test' "$out/built/build.log")"
    # Which labels ran, from ctest's summary ("steps = 0.91 sec*proc (46 tests)"): a build
    # that leaves a label out still says "100% tests passed".
    local ran
    ran=$(sed -n '/^Label Time Summary:/,/^$/s/^\([a-z0-9_]*\) *= .*(\([0-9]*\) tests*)$/\1 \2/p' \
        "$out/built/build.log")
    local label
    for label in "${BUILD_TEST_LABELS[@]}"; do
        grep -qE "^$label [1-9]" <<<"$ran" ||
            fail "the build ran no tests labelled $label; it ran: $(paste -sd, <<<"$ran")"
    done
    [ "$(cut -d' ' -f1 <<<"$ran" | sort | tr '\n' ' ')" = "${BUILD_TEST_LABELS[*]} " ] ||
        fail "the build ran the labels $(cut -d' ' -f1 <<<"$ran" | paste -sd' '), not" \
            "${BUILD_TEST_LABELS[*]}"
    check_time_stamps "$out/built" "$(changelog_epoch)"
}

# lintian, pedantic and with every tag shown, has nothing to say on the source and the
# binaries; overrides are in debian/*.lintian-overrides, each with its reason.
check_lintian() {
    local status=0
    lintian --pedantic -I -E "$out"/built/*.changes >"$work/lintian" 2>&1 || status=$?
    # lintian's own warning about being run as root is about the caller, not the package.
    grep -vx 'running with root privileges is not recommended!' "$work/lintian" \
        >"$work/tags" || true
    [ "$status" -eq 0 ] || fail "lintian exited with status $status"
    [ ! -s "$work/tags" ] || fail "lintian reports: $(cat "$work/tags")"
    # A build that made no source package or no page package would leave lintian less to see.
    grep -q '\.dsc$' <(sed -n '/^Files:/,$p' "$out"/built/*.changes) ||
        fail "the .changes carries no source package"
}

# The files of the two packages, exactly; what the programs' package depends on; what its
# binaries are; its copyright and changelog.
check_contents() {
    local programs page name
    programs=$(deb_of "$out/built" torvenne-lines)
    page=$(deb_of "$out/built" torvenne-lines-steps)
    if [ ! -f "$programs" ] || [ ! -f "$page" ]; then
        fail "no packages in $out/built"
        return
    fi
    # A program, page or menu entry left out, or files put under /usr/local or a build path.
    {
        for name in "${PROGRAMS[@]}"; do
            printf '%s\n' "usr/bin/$name" "usr/share/man/man1/$name.1.gz" \
                "usr/share/applications/$name.desktop" \
                "usr/share/icons/hicolor/scalable/apps/$name.svg" \
                "usr/share/metainfo/org.torvenne.$name.metainfo.xml"
        done
        for name in "${COMMANDS[@]}"; do
            printf '%s\n' "usr/bin/$name" "usr/share/man/man1/$name.1.gz"
        done
        printf '%s\n' usr/share/doc/torvenne-lines/copyright \
            usr/share/doc/torvenne-lines/changelog.gz \
            usr/share/lintian/overrides/torvenne-lines
    } | sort >"$work/expected.programs"
    {
        for name in "${PAGE_FILES[@]}"; do echo "$PAGE_DIR/$name"; done
        printf '%s\n' usr/share/applications/torvenne-lines-steps.desktop \
            usr/share/icons/hicolor/scalable/apps/torvenne-lines-steps.svg \
            usr/share/metainfo/org.torvenne.steps.metainfo.xml \
            usr/share/doc/torvenne-lines-steps/copyright \
            usr/share/doc/torvenne-lines-steps/changelog.gz \
            usr/share/lintian/overrides/torvenne-lines-steps
    } | sort >"$work/expected.page"
    local deb kind
    for kind in programs page; do
        deb=${!kind}
        dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort \
            >"$work/contents.$kind"
        diff "$work/expected.$kind" "$work/contents.$kind" >"$work/diff.$kind" ||
            fail "${deb##*/} holds other files than it should: $(cat "$work/diff.$kind")"
    done
    [ "$(dpkg-deb -f "$page" Architecture)" = all ] || fail "the page's package is not for all"
    # A library the programs link with no package behind it: the package would install and
    # the programs would then not start.
    local depends
    depends=$(dpkg-deb -f "$programs" Depends)
    grep -qE '(^|[ ,|])libglut[0-9.]+( |,|$)' <<<"$depends" ||
        fail "Depends ($depends) names no freeglut runtime"
    grep -qE '(^|[ ,|])libglu1(-mesa)?( |,|$)' <<<"$depends" ||
        fail "Depends ($depends) names no GLU runtime"
    grep -qE '(^|[ ,|])(libopengl0|libgl1|libglx0)( |,|$)' <<<"$depends" ||
        fail "Depends ($depends) names no GL runtime"
    # The page's entry opens the page through xdg-open, in a browser the package recommends
    # (every browser provides www-browser).
    grep -qE '(^|[ ,])xdg-utils( |,|$)' <<<"$(dpkg-deb -f "$page" Depends)" ||
        fail "the page's package does not depend on xdg-utils"
    local recommends
    recommends=$(dpkg-deb -f "$page" Recommends)
    grep -qE '(^|[ ,|])www-browser( |,|\||$)' <<<"$recommends" ||
        fail "the page's package recommends no browser (Recommends: $recommends)"
    dpkg-deb -x "$programs" "$work/root"
    dpkg-deb -x "$page" "$work/root"
    # The menu entry opens the installed page's own file:// address.
    local url
    url=$(sed -n 's/^Exec=xdg-open //p' "$work/root/usr/share/applications/torvenne-lines-steps.desktop")
    [ "$url" = "file:///$PAGE_DIR/steps.html" ] ||
        fail "the page's desktop entry opens \"$url\", not file:///$PAGE_DIR/steps.html"
    # Each menu entry opens its window alone: Terminal=true would open a terminal beside it.
    local entry_file terminal
    for entry_file in "$work"/root/usr/share/applications/*.desktop; do
        terminal=$(sed -n 's/^Terminal=//p' "$entry_file")
        [ "$terminal" = false ] ||
            fail "${entry_file##*/} has Terminal=$terminal, not false: a terminal opens beside it"
    done
    # The page's entry and metainfo validate, and with the programs' a software centre reads
    # the installed tree whole: a launchable or an icon that is not installed, for one.
    local entry=$work/root/usr/share/applications/torvenne-lines-steps.desktop
    desktop-file-validate "$entry" >"$work/validate" 2>&1 || fail "the page's desktop entry is invalid"
    [ ! -s "$work/validate" ] || fail "the page's desktop entry: $(cat "$work/validate")"
    [ -f "$work/root/usr/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$entry").svg" ] ||
        fail "the page's desktop entry names an icon the package does not install"
    appstreamcli validate-tree --pedantic --no-net "$work/root" >"$work/tree" 2>&1 ||
        fail "the packages' files do not validate: $(cat "$work/tree")"
    ! grep -qE '^ *[EWIP]: ' "$work/tree" || fail "the packages' files: $(cat "$work/tree")"
    for name in "${PROGRAMS[@]}" "${COMMANDS[@]}"; do
        local binary=$work/root/usr/bin/$name
        [ -f "$binary" ] || continue
        # Debug symbols and the compiler's notes belong in the -dbgsym package; a run path
        # would look for libraries in the build tree.
        ! readelf -SW "$binary" | grep -qE ' \.(symtab|comment|debug_info) ' ||
            fail "the packaged $name is not stripped"
        ! readelf -d "$binary" | grep -qE 'RPATH|RUNPATH' || fail "the packaged $name has a run path"
        # Hardened as hardening=+all gives it: PIE, relro, bound at start.
        readelf -dW "$binary" | grep -qE 'FLAGS_1.*PIE' || fail "the packaged $name is not PIE"
        readelf -lW "$binary" | grep -q GNU_RELRO || fail "the packaged $name has no relro"
        readelf -dW "$binary" | grep -qE '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' ||
            fail "the packaged $name is not bound at start"
    done
    # Man pages compressed at the highest level without a time stamp.
    for name in "${PROGRAMS[@]}" "${COMMANDS[@]}"; do
        local page_file=$work/root/usr/share/man/man1/$name.1.gz
        [ -f "$page_file" ] || continue
        cmp -s "$page_file" <(zcat "$page_file" | gzip -9n) ||
            fail "$name.1.gz is not what gzip -9n makes of the page"
    done
    # The copyright file is machine-readable and carries LICENSE's grant word for word.
    local copyright=$work/root/usr/share/doc/torvenne-lines/copyright
    head -n 1 "$copyright" | grep -qx \
        'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    awk 'on { print } prev == "" && /^License: Expat$/ { on = 1 } { prev = $0 }' "$copyright" |
        sed 's/^ //; s/^\.$//' >"$work/grant"
    sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" >"$work/licence"
    diff "$work/licence" "$work/grant" >"$work/grant.diff" ||
        fail "the copyright file's licence differs from LICENSE: $(cat "$work/grant.diff")"
    # The package's version is the project's, as CMake and the changelog give it.
    local version
    version=$(sed -n 's/^project([a-z_]* VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
    local field value
    for deb in "$programs" "$page"; do
        for field in Package Maintainer Description; do
            [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "${deb##*/} has no $field"
        done
        value=$(dpkg-deb -f "$deb" Version)
        [ "$value" = "$version" ] || fail "${deb##*/} has version $value, not the project's $version"
    done
    value=$(dpkg-deb -f "$programs" Section)
    [ "$value" = graphics ] || fail "the programs' package is in section $value, not graphics"
    # A changelog whose latest entry is not this version: dpkg and lintian read it.
    zcat "$work/root/usr/share/doc/torvenne-lines/changelog.gz" >"$work/changelog"
    value=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$value" = "$version" ] || fail "the changelog's latest version is $value, not $version"
    value=$(dpkg-parsechangelog -l "$work/changelog" -S Source)
    [ "$value" = torvenne-lines ] || fail "the changelog is for $value, not torvenne-lines"
}

# A second build, in another folder, with another umask, time zone and locale, and a day
# later by the clock the build sees, gives the same bytes as the first.
check_reproducible() {
    build_in_chroot "$work/two" /srv/another/folder 002 \
        "-u SOURCE_DATE_EPOCH TZ=Etc/GMT-14 LANG=C faketime tomorrow" "" faketime
    check_time_stamps "$work/two" "$(changelog_epoch)"
    check_same_packages "$out/built" "$work/two"
    sha256sum "$out"/built/*.deb "$work"/two/*.deb | sed "s|$work/||; s|$out/||"
}

# A caller's SOURCE_DATE_EPOCH is the packages' time stamp, and two builds with it give the
# same bytes. The programs' package alone, without its tests: the page's build reads the
# epoch the same way, and the first build has run the tests.
check_caller_epoch() {
    local epoch=1700000000
    build_in_chroot "$work/one" /build/one 022 "SOURCE_DATE_EPOCH=$epoch DEB_BUILD_OPTIONS=nocheck" "-B"
    build_in_chroot "$work/two" /home/builder/two 027 "SOURCE_DATE_EPOCH=$epoch DEB_BUILD_OPTIONS=nocheck" "-B"
    check_time_stamps "$work/one" "$epoch"
    check_same_packages "$work/one" "$work/two"
}

# debian/tests run against the built packages in a clean test bed: a minimal chroot that
# autopkgtest installs them and the tests' dependencies into. autopkgtest's unshare backend
# needs subordinate ids for root.
check_autopkgtest() {
    local file
    # The unshare backend maps the test bed's users with newuidmap; without it, unshare waits
    # for the mapping for ever.
    command -v newuidmap >/dev/null || { echo "FAIL: no newuidmap (package uidmap)" >&2; exit 1; }
    # It needs a user namespace too, which the kernel refuses inside a chroot (where
    # scripts/try-fresh runs the tests): said and skipped there, rather than waited for.
    unshare --user --map-root-user true 2>/dev/null || {
        echo "skipped: no user namespace can be made here (a chroot?), which autopkgtest's" \
            "unshare test bed needs" >&2
        exit 77
    }
    for file in /etc/subuid /etc/subgid; do
        grep -q '^root:' "$file" 2>/dev/null || echo 'root:100000:65536' >>"$file"
    done
    mmdebstrap --variant=apt "$SUITE" "$work/testbed.tar" "${SOURCES[@]}" \
        >"$work/mmdebstrap.log" 2>&1 || { cat "$work/mmdebstrap.log" >&2; exit 1; }
    local status=0
    autopkgtest -U "$out"/built/*.changes --output-dir "$work/autopkgtest" -- \
        unshare --tarball "$work/testbed.tar" >"$work/autopkgtest.log" 2>&1 || status=$?
    cp "$work/autopkgtest.log" "$out/autopkgtest.log"
    sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$work/autopkgtest.log"
    [ "$status" -eq 0 ] || {
        tail -n 60 "$work/autopkgtest.log" >&2
        fail "autopkgtest ended with status $status"
    }
    # Which tests ran, from the summary ("page PASS"): one left out of debian/tests/control
    # leaves the others passing and the status 0.
    local summary expected name
    summary=$(sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$work/autopkgtest.log" |
        awk 'NR > 1 { print $1, $2 }')
    expected=$(for name in "${AUTOPKGTESTS[@]}"; do echo "$name PASS"; done)
    [ "$(sort <<<"$summary")" = "$(sort <<<"$expected")" ] ||
        fail "autopkgtest ran $(paste -sd, <<<"$summary"), not $(paste -sd, <<<"$expected")"
}

case "$check" in
build | lintian | contents | reproducible | caller_epoch | autopkgtest)
    "check_$check"
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "package $check: all checks passed"
