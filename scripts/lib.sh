# Shared by the scripts: where the tree is, how many jobs to run, and installing Debian
# packages a machine lacks.
#
# JOBS=N: how many compile jobs a build, and how many tests a ctest run, may run at once; one
# per core by default. Every script that builds or tests honours it.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

JOBS=${JOBS:-$(nproc)}
[[ $JOBS =~ ^[1-9][0-9]*$ ]] || {
    echo "JOBS must be a positive number of jobs, not '$JOBS'" >&2
    exit 2
}
export JOBS

# Installs the named Debian packages that are not installed yet; does nothing when all are.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq \
        -o DPkg::Lock::Timeout=600 >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}" >&2
}

# The packages debian/control's source paragraph names in field $1 (Build-Depends or
# Build-Depends-Indep), one a line, each as its first alternative without version,
# architecture or profile; with $2 "plain", only those every build needs; with "nocheck",
# only those marked <!nocheck>, which only building the tests needs. debhelper's own are left
# out: the scripts build with CMake alone.
control_packages() {
    awk -v field="$1" -v only="${2:-}" '
        /^$/ { exit }
        /^[^ \t]/ { on = (index($0, field ":") == 1); sub(/^[^:]*:/, "") }
        on { text = text " " $0 }
        END {
            count = split(text, items, ",")
            for (i = 1; i <= count; i++) {
                item = items[i]
                sub(/\|.*/, "", item)
                nocheck = (item ~ /<[^>]*!nocheck[^>]*>/)
                gsub(/\([^)]*\)|\[[^]]*\]|<[^>]*>|:[a-z]+/, "", item)
                gsub(/[ \t]/, "", item)
                if (item == "" || item ~ /^debhelper/) continue
                if (only == "plain" && nocheck || only == "nocheck" && !nocheck) continue
                print item
            }
        }' "$ROOT/debian/control"
}

# What building a program needs: the Debian packages' Build-Depends, but for the tests', and
# a compiler and make (build-essential, which Build-Depends leave out). What building the
# programs with their tests needs adds the tests' Build-Depends, and for the scripts' other
# trees clang, and Google Benchmark for bench/.
mapfile -t PROGRAM_PACKAGES < <(control_packages Build-Depends plain)
[ "${#PROGRAM_PACKAGES[@]}" -gt 0 ] || {
    echo "no Build-Depends read from $ROOT/debian/control" >&2
    exit 2
}
PROGRAM_PACKAGES+=(make g++)
mapfile -t TEST_BUILD_PACKAGES < <(control_packages Build-Depends nocheck)
BUILD_PACKAGES=("${PROGRAM_PACKAGES[@]}" "${TEST_BUILD_PACKAGES[@]}" clang pkg-config
    libbenchmark-dev)
# What running them on a private virtual display needs.
DISPLAY_PACKAGES=(xvfb xauth libgl1-mesa-dri x11-utils xdotool imagemagick)
# What the install and package checks need: the packages themselves build in chroots that
# mmdebstrap makes, and autopkgtest tests them in one of its own (its unshare backend maps
# users with uidmap's newuidmap).
PACKAGING_PACKAGES=(dpkg-dev man-db groff-base desktop-file-utils lintian appstream
    librsvg2-bin imagemagick mmdebstrap autopkgtest uidmap)
# What the sanitizer and memcheck runs need.
HARDENING_PACKAGES=(libasan8 libubsan1 valgrind libc6-dbg)
# What the end-to-end suite under a window manager needs.
WINDOW_MANAGER_PACKAGES=(openbox wmctrl)

# Configures and builds one tree in $1 with the remaining arguments given to CMake.
build_tree() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

# What building the browser site needs: the page package's Build-Depends-Indep (Debian's
# Emscripten, whose JavaScript helpers need Debian's acorn), CMake and make; serving it adds
# Python for the server.
mapfile -t WEB_BUILD_PACKAGES < <(control_packages Build-Depends-Indep)
WEB_BUILD_PACKAGES+=(cmake make)
WEB_PACKAGES=("${WEB_BUILD_PACKAGES[@]}" python3)
# What the browser tests add: Debian's Chromium, driven through npm's puppeteer-core, and
# poppler's pdftotext and pdftoppm to read back what the page prints.
WEB_TEST_PACKAGES=(chromium poppler-utils)

# Installs Debian's nodejs and npm only for the commands that are missing: a machine may
# have Node.js from elsewhere, and Debian's npm package would conflict with it.
ensure_node_commands() {
    ensure_node
    command -v npm >/dev/null || ensure_packages npm
}

# Node.js alone, for the checks that need no npm module.
ensure_node() {
    command -v node >/dev/null || ensure_packages nodejs
}

# Builds the three programs for the browser, with the pages, into $1/site (CMake's tree in
# $1/cmake); further arguments go to CMake. emcc looks for acorn through NODE_PATH. CMake gets
# Emscripten's toolchain file itself: emcmake would add only that (and an emulator the build
# never runs), and print its whole command line. The browser build has no tests to leave out.
# WEB_TARGET=NAME builds that target alone (steps_module: the step page's module).
build_web_site() {
    local dir=$1 node_path="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" toolchain
    shift
    toolchain="$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake"
    NODE_PATH=$node_path cmake -S "$ROOT" -B "$dir/cmake" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=OFF -DWEB_SITE_DIR="$dir/site" "$@" \
        >/dev/null
    NODE_PATH=$node_path cmake --build "$dir/cmake" -j "$JOBS" ${WEB_TARGET:+--target "$WEB_TARGET"} \
        >/dev/null
}

# Installs the browser tests' npm packages from their lockfile into $1/node_modules, unless
# the same lockfile is installed there already.
ensure_web_test_modules() {
    local dir=$1
    mkdir -p "$dir"
    if ! cmp -s "$ROOT/tests/web/package-lock.json" "$dir/package-lock.json" ||
        [ ! -d "$dir/node_modules" ]; then
        cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$dir/"
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >&2)
    fi
}

# The fonts of a desktop with more than a fresh machine's, which the browser tests install
# too: the printing checks run under them as well as without them (tests/web/font_set), as
# Chromium prints with what it finds, and Liberation Sans, which Chromium recommends, breaks
# the handout's lines elsewhere than DejaVu Sans.
WEB_FONT_PACKAGES=(fonts-dejavu-extra fonts-lato fonts-lyx fonts-font-awesome fonts-urw-base35
    fonts-liberation fonts-liberation2)
WEB_TEST_PACKAGES+=("${WEB_FONT_PACKAGES[@]}")

# One cell of a settings table the build writes from the programs' settings (build tree $1,
# table $2: programs or curve_demo), found by the names in its header row: $3 the row's
# name (its cell under "name"), $4 the column's name. Fails, saying so, where the table has
# no such row or column.
table_setting() {
    [ -r "$1/$2.tsv" ] || { echo "no table $1/$2.tsv: not a configured build tree" >&2 && return 1; }
    awk -F '\t' -v row="$3" -v name="$4" '
        NR == 1 {
            for (i = 1; i <= NF; i++) {
                if ($i == "name") key = i
                if ($i == name) column = i
            }
            next
        }
        key && column && $key == row { print $column; found = 1 }
        END { exit !(key && column) ? 2 : !found }' "$1/$2.tsv" || {
        local status=$?
        if [ "$status" -eq 2 ]; then
            echo "no setting '$4' in $1/$2.tsv" >&2
        else
            echo "no settings for $3 in $1/$2.tsv" >&2
        fi
        return "$status"
    }
}

# One of a program's settings (programs.tsv in build tree $1): $2 the program, $3 title,
# width, height, x, y, point_size, placement, dash_spacing or gesture.
program_setting() { table_setting "$1" programs "$2" "$3"; }

# The drag the scripts show in curve_demo's window for curve $2 (circle or ellipse; build tree
# $1), into the array named $3: press x, press y, release x, release y.
curve_demo_drag() {
    local -n curve_demo_drag_into=$3
    local column
    curve_demo_drag_into=()
    for column in press_x press_y release_x release_y; do
        curve_demo_drag_into+=("$(table_setting "$1" curve_demo "$2" "$column")") || return
    done
}
