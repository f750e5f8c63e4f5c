# Shared by the run and test commands: installing what the build needs and
# managing a private X server. Source it; do not run it.

# The comparison with OpenGL (pixelpipe-reference) needs EGL's surfaceless
# platform and Mesa's software rasteriser, no X server.
REFERENCE_PACKAGES="libegl-dev libegl-mesa0 libopengl-dev libgl1-mesa-dri"
BUILD_PACKAGES="cmake make g++ libgtest-dev libbenchmark-dev libpng-dev freeglut3-dev libgl1-mesa-dev libx11-dev liblua5.4-dev $REFERENCE_PACKAGES"
TEST_PACKAGES="xvfb xauth xdotool x11-apps python3 clang libclang-rt-dev"
# The web page and its browser tests. npm comes with some builds of nodejs
# and is a package of its own in Debian's.
WEB_PACKAGES="emscripten nodejs"
WEB_TEST_PACKAGES="chromium python3"

ensure_web_packages() {
    ensure_packages $WEB_PACKAGES "$@"
    command -v npm >/dev/null || ensure_packages npm
}

# Installs the browser tests' driver (playwright-core, pinned in
# tests/web/package-lock.json) into tests/web/node_modules. The browser is
# Debian's chromium: none is downloaded.
install_web_test_modules() {
    (cd "$ROOT/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) || {
        echo "npm ci could not install the browser tests' modules from tests/web/package-lock.json (its error" \
            "is above); check that the npm registry $(npm config get registry 2>/dev/null) is reachable" \
            "from this machine (a proxy is set with npm config set proxy), then run this again" >&2
        exit 1
    }
}

# Builds the web page into build-web/web with Debian's emscripten, offline.
# Its optimiser needs the acorn module of Debian's node modules.
build_web() {
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    emcmake cmake -S "$ROOT" -B "$ROOT/build-web" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$ROOT/build-web" -j "$(nproc)"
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
