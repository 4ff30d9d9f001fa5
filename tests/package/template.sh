#!/usr/bin/env bash
# A new game as a user makes one: the engine installed from BUILD_DIR into a temporary prefix,
# templates/new-game configured and built outside the tree against that package (with the strict
# warnings a game may use), the same source built through pkg-config, and the template as a
# subproject configured without the engine's tests, benchmarks or game. The built game then runs
# under the X display: its window shows the box, the arrow key moves it, Escape ends it with 0.
# Usage: template.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
work=$(mktemp -d /tmp/kestrune-template-XXXXXX)
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "install"
timeout 120 cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
for f in include/kestrune/Kestrune.h include/kestrune/engine/Engine.h lib/cmake/Kestrune/KestruneConfig.cmake \
         lib/pkgconfig/kestrune.pc bin/kestrune_manifest; do
  [ -e "$work/prefix/$f" ] || fail "$f was not installed"
done
# No generic folder at the top of the include path.
extra=$(ls "$work/prefix/include" | grep -v '^kestrune$' || true)
[ -z "$extra" ] || fail "include/ holds more than kestrune/: $extra"

step "configure and build the template against the package"
cp -r "$src/templates/new-game" "$work/new-game"
timeout 120 cmake -S "$work/new-game" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wshadow -Werror" >"$work/configure.log" \
  || { cat "$work/configure.log"; fail "configure"; }
timeout 240 cmake --build "$work/build" >"$work/build.log" || { cat "$work/build.log"; fail "build"; }
[ -f "$work/build/manifest" ] && [ -f "$work/build/graphics/box.png" ] || fail "the game's files are not beside it"

step "build the same source through pkg-config"
flags=$(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs kestrune) || fail "pkg-config"
timeout 240 c++ -std=c++20 "$work/new-game/main.cpp" -o "$work/new_game_pc" $flags || fail "pkg-config build"

step "the engine as a subproject builds only itself"
mkdir -p "$work/sub"
cat >"$work/sub/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Sub LANGUAGES C CXX)
add_subdirectory("$src" kestrune)
add_executable(sub_game "$work/new-game/main.cpp")
target_link_libraries(sub_game PRIVATE Kestrune::app)
CMAKE
timeout 120 cmake -S "$work/sub" -B "$work/sub/build" -G Ninja >"$work/sub.log" 2>&1 || { cat "$work/sub.log"; fail "subproject configure"; }
targets=$(cmake --build "$work/sub/build" --target help)
for t in gravelorn engine_tests program_tests kestrune_bench; do
  if grep -qw "$t" <<<"$targets"; then fail "the subproject configured $t"; fi
done

step "run it from another folder"
cd "$work"
"$work/build/new_game" >"$work/game.out" 2>&1 &
game_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^New game$' | head -1) || fail "no window"
pixel() {  # pixel X Y: the window's colour there as rrggbb
  import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | head -1
}
wait_for() {  # wait_for X Y COLOUR: polls for up to 20 s
  for _ in $(seq 100); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.2
  done
  fail "pixel $1,$2 is $(pixel "$1" "$2"), not $3"
}
wait_for 320 240 "#F0A030"   # the box, from files/graphics/box.png
wait_for 2 470 "#203040"     # the background
timeout 10 xdotool windowfocus --sync "$window"
timeout 10 xdotool keydown Right
sleep 1
timeout 10 xdotool keyup Right
wait_for 320 240 "#203040"   # the box has moved away
timeout 10 xdotool key Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { cat "$work/game.out"; fail "the game ended with $status"; }
if grep -q "Error\|not found" "$work/game.out"; then cat "$work/game.out"; fail "the game reported an error"; fi
echo "template: installed, built three ways and ran"
