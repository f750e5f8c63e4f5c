# Shared by the run and test commands: installing what the build needs and
# managing a private X server. Source it; do not run it.

# The comparison with OpenGL (pixelpipe-reference) needs EGL's surfaceless
# platform and Mesa's software rasteriser, no X server.
REFERENCE_PACKAGES="libegl-dev libegl-mesa0 libopengl-dev libgl1-mesa-dri"
BUILD_PACKAGES="cmake make g++ libgtest-dev libbenchmark-dev libpng-dev libgif-dev freeglut3-dev libgl1-mesa-dev libx11-dev liblua5.4-dev $REFERENCE_PACKAGES"
TEST_PACKAGES="xvfb xauth xdotool x11-apps python3 clang libclang-rt-dev"
# The web page and its browser tests. npm comes with some builds of nodejs
# and is a package of its own in Debian's.
WEB_PACKAGES="emscripten nodejs dpkg-dev debian-archive-keyring"
WEB_TEST_PACKAGES="chromium python3"

ensure_web_packages() {
    ensure_packages $WEB_PACKAGES "$@"
    command -v npm >/dev/null || ensure_packages npm
}

# npm ci in DIR, from its package-lock.json: npm_ci DIR WHAT. On failure
# npm's own error stays on the screen and one line says what to check. No
# package may download a browser: the tests use Debian's chromium.
npm_ci() {
    local dir=$1 what=$2
    (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) || {
        echo "npm ci could not install $what from $dir/package-lock.json (its error" \
            "is above); check that the npm registry $(npm config get registry 2>/dev/null) is reachable" \
            "from this machine (a proxy is set with npm config set proxy), then run this again" >&2
        exit 1
    }
}

# The browser tests' driver, playwright-core, into tests/web/node_modules.
install_web_test_modules() {
    npm_ci "$ROOT/tests/web" "the browser tests' modules"
}

# Builds the web page into build-web/web with Debian's emscripten, offline.
# Its optimiser needs the acorn module of Debian's node modules. The native
# pixelpipe-check (in build/, as build_tree builds it) packs the built-in
# exercises, so it is built first.
build_web() {
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$ROOT/build" -j "$(nproc)" --target pixelpipe-check
    fetch_lua_source "$ROOT/build-web/lua"
    install_editor_packages "$ROOT/src/web"
    emcmake cmake -S "$ROOT" -B "$ROOT/build-web" -DCMAKE_BUILD_TYPE=Release \
        -DPIXELPIPE_LUA_SOURCE="$ROOT/build-web/lua/source" \
        -DPIXELPIPE_CHECK_PROGRAM="$ROOT/build/pixelpipe-check" >/dev/null
    cmake --build "$ROOT/build-web" -j "$(nproc)"
}

# The npm packages the page's editor is bundled from, as package-lock.json
# pins them; installed again only when the lockfile changes.
install_editor_packages() {
    local dir=$1
    [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] && return 0
    npm_ci "$dir" "the editor's packages"
}

# The page's Lua interpreter is built from Debian's own lua5.4 source
# package, the source of the native liblua5.4-dev, so scripts behave alike in
# every front end. apt-get fetches it with a source list, state and cache of
# its own inside DIR, leaving the machine's apt setup untouched; dpkg-source
# unpacks it (with Debian's patches) into DIR/source. Fetched once per build
# folder.
LUA_SOURCE_LINE="deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"

fetch_lua_source() {
    local dir=$1
    [ -f "$dir/source/src/lua.h" ] && return 0
    rm -rf "$dir"
    mkdir -p "$dir/apt/sources.list.d" "$dir/apt/state/lists/partial" "$dir/apt/cache/archives/partial" "$dir/download"
    echo "$LUA_SOURCE_LINE" >"$dir/apt/sources.list"
    local apt=(apt-get -q -o Dir::Etc::SourceList="$dir/apt/sources.list"
        -o Dir::Etc::SourceParts="$dir/apt/sources.list.d"
        -o Dir::State="$dir/apt/state" -o Dir::Cache="$dir/apt/cache")
    echo "Fetching Debian's lua5.4 source package for the web page"
    if ! { "${apt[@]}" update && (cd "$dir/download" && "${apt[@]}" source lua5.4); } >"$dir/fetch.log" 2>&1; then
        tail -n 5 "$dir/fetch.log" >&2
        echo "could not fetch or unpack Debian's lua5.4 source package (log: $dir/fetch.log);" \
            "check that this machine reaches Debian's archive and that dpkg-dev is installed" >&2
        exit 1
    fi
    mv "$dir"/download/lua5.4-*/ "$dir/source"
}

# Installs the given Debian packages that are missing: with apt-get as root,
# otherwise prints the command to run and stops.
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
            echo "apt-get could not install: ${missing[*]} (its error is above); check that the package sources" \
                "in /etc/apt are reachable and that no other apt-get holds the lock, then run this again" >&2
            exit 1
        }
    else
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

# Configures and builds one build folder: build_tree DIR [cmake options...]
build_tree() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$ROOT/$dir" -j "$(nproc)"
}

# Starts a private Xvfb on a free display number and exports DISPLAY.
# stop_xvfb (or the EXIT trap it sets) stops it.
start_xvfb() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -noreset -screen 0 1920x1200x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    trap stop_xvfb EXIT
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}
