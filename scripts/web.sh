#!/usr/bin/env bash
# The web build: Gravelorn as a WebAssembly page on WebGL 1 (emscripten), in build/web/page.
#
#   scripts/web.sh build         installs what is missing, builds the libraries once
#                                (build/deps/web) and the page
#   scripts/web.sh serve [PORT]  builds, then serves the page on http://127.0.0.1:PORT/ (8080)
#   scripts/web.sh test          builds, then runs the web tests: the logic suites as WebAssembly
#                                under node and the page's tests in headless Chromium (these
#                                compare with the native release build, which must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-build}
shift || true

# The browser and the tools of the page's tests; the recipe installs emscripten and node itself.
# npm comes with some builds of node (NodeSource's) and is a package of its own in Debian's.
web_packages=(nodejs chromium imagemagick xdotool)
command -v npm >/dev/null || web_packages+=(npm)
scripts/deps.sh "${web_packages[@]}"
KESTRUNE_JOBS=${KESTRUNE_JOBS:-$(nproc)} scripts/cross/build-deps.sh web

# puppeteer-core, as the lockfile pins it, in a folder of the build; installed again only when
# the lockfile changes. It drives the machine's Chromium and downloads no browser of its own.
node_dir=build/web-node
lock=tests/web/package-lock.json
if ! cmp -s "$lock" "$node_dir/package-lock.json" 2>/dev/null || ! [ -d "$node_dir/node_modules" ]; then
  rm -rf "$node_dir"
  mkdir -p "$node_dir"
  cp tests/web/package.json "$lock" "$node_dir/"
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 timeout 600 npm ci --no-audit --no-fund --loglevel=error)
fi

export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "${KESTRUNE_JOBS:-$(nproc)}"

case $what in
  build) ;;
  serve)
    port=${1:-8080}
    echo "Gravelorn: http://127.0.0.1:$port/gravelorn.html (Ctrl+C ends)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/page
    ;;
  test)
    ctest --preset web -j "${KESTRUNE_JOBS:-$(nproc)}"
    ;;
  *)
    echo "usage: scripts/web.sh [build|serve [PORT]|test]" >&2
    exit 2
    ;;
esac
