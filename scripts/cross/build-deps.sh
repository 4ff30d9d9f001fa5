#!/usr/bin/env bash
# Builds the libraries the engine links, as static libraries for another system, from Debian's
# own source packages (fetched with `apt-get source`, see apt-source.sh) and GoogleTest from
# /usr/src/googletest:
#
#   scripts/cross/build-deps.sh SYSTEM        e.g. windows
#
# The result is a prefix build/deps/SYSTEM (include/, lib/, lib/pkgconfig/, lib/cmake/) that
# the toolchain file cmake/toolchains/SYSTEM.cmake points CMake at. Each library is built once:
# a stamp keyed on this recipe (these scripts, the system's settings, its toolchain file and
# patches) marks it done, so a second run returns at once and a changed recipe starts afresh.
#
# What differs between systems lives in scripts/cross/systems/SYSTEM.sh, sourced below. It sets
#   cross_triple          the --host of autotools builds
#   cross_toolchain       CMake toolchain file, relative to the repository
#   cross_packages        Debian packages the build needs (installed when missing)
#   cross_cc cross_cxx cross_ar cross_ranlib cross_strip   the compilers and tools
#   cross_cflags          flags for every C and C++ compilation
#   cross_meson_system cross_meson_cpu_family cross_meson_cpu   for Meson's cross file
#   cross_libs            (optional) the libraries to build, in order; default: all of them
#   <lib>_cmake_flags <lib>_configure_flags <lib>_meson_flags   extra flags per library
#   cairo_cflags cairo_pc_libs   extra compile flags and link libraries of a static Cairo
# and may replace any build_<lib> function below by defining its own. Patches of its own go in
# scripts/cross/patches/SYSTEM/<debian source package>/*.patch and are applied in name order.
# KESTRUNE_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
system=${1:?usage: build-deps.sh SYSTEM}
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/scripts/cross
settings=$here/systems/$system.sh
[ -f "$settings" ] || { echo "build-deps: no settings for '$system' ($settings)" >&2; exit 2; }

jobs=${KESTRUNE_JOBS:-$(nproc)}
deps=$root/build/deps
prefix=$deps/$system
work=$deps/work/$system
sources=$deps/sources
stamps=$prefix/.stamps

cross_libs=(zlib libpng freetype pixman cairo sdl2 box2d pugixml ogg vorbis googletest)
cross_cflags=""
cross_packages=()
# shellcheck source=/dev/null
source "$settings"

log() { printf 'build-deps[%s]: %s\n' "$system" "$*"; }

# --- the recipe's key -------------------------------------------------------------------------
recipe_files=("$here/build-deps.sh" "$here/apt-source.sh" "$settings" "$root/$cross_toolchain")
if [ -d "$here/patches/$system" ]; then
  while IFS= read -r f; do recipe_files+=("$f"); done < <(find "$here/patches/$system" -type f | sort)
fi
key=$(cat "${recipe_files[@]}" | sha256sum | cut -c1-16)

mkdir -p "$deps"
exec 9>"$deps/$system.lock"
flock 9

all_done=1
for lib in "${cross_libs[@]}"; do
  [ -f "$stamps/$lib.$key" ] || all_done=0
done
if [ $all_done -eq 1 ]; then
  exit 0
fi
if ! [ -f "$prefix/.key" ] || [ "$(cat "$prefix/.key")" != "$key" ]; then
  log "recipe $key: building into a fresh $prefix"
  rm -rf "$prefix" "$work"
fi
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$stamps" "$work"
echo "$key" >"$prefix/.key"

# --- packages the build needs -----------------------------------------------------------------
missing=()
for p in "${cross_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
export PKG_CONFIG_PATH=
unset PKG_CONFIG_SYSROOT_DIR

# --- helpers ----------------------------------------------------------------------------------
# Unpacks Debian's source package PACKAGE (with Debian's patches) once, and copies it into a
# fresh tree for this system, with the system's own patches applied; prints the tree.
source_tree() {
  local pkg=$1 tree=$work/src/$1
  "$here/apt-source.sh" "$deps/apt" "$sources" "$pkg" >&2
  rm -rf "$tree"
  mkdir -p "$work/src"
  cp -a "$sources/$pkg" "$tree"
  apply_system_patches "$pkg" "$tree"
  echo "$tree"
}

# The upstream tarball of PACKAGE with only the named patches of Debian's series applied: for
# packages whose Debian patches also rework the build system, which the tarball ships generated.
pristine_tree() {
  local pkg=$1 tree=$work/src/$1
  shift
  "$here/apt-source.sh" "$deps/apt" "$sources" "$pkg" >&2
  rm -rf "$tree" "$tree.x"
  mkdir -p "$tree.x"
  local orig
  orig=$(find "$sources/$pkg.files" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -n 1)
  tar -xf "$orig" -C "$tree.x"
  mv "$tree.x"/* "$tree"
  rm -rf "$tree.x"
  local p
  for p in "$@"; do
    patch -s -p1 -d "$tree" <"$sources/$pkg/debian/patches/$p"
  done
  apply_system_patches "$pkg" "$tree"
  echo "$tree"
}

apply_system_patches() {
  local dir=$here/patches/$system/$1 p
  [ -d "$dir" ] || return 0
  for p in "$dir"/*.patch; do
    [ -f "$p" ] || continue
    patch -s -p1 -d "$2" <"$p"
  done
}

cmake_lib() {
  local name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$work/build/$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$root/$cross_toolchain" -DKESTRUNE_DEPS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cross_cflags" -DCMAKE_CXX_FLAGS="$cross_cflags" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$work/$name.log" 2>&1
  cmake --build "$work/build/$name" -j "$jobs" >>"$work/$name.log" 2>&1
  cmake --install "$work/build/$name" >>"$work/$name.log" 2>&1
}

configure_env() {
  env CC="$cross_cc" CXX="$cross_cxx" AR="$cross_ar" RANLIB="$cross_ranlib" STRIP="$cross_strip" \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@"
}

meson_cross_file() {
  local f=$work/meson-cross.ini
  cat >"$f" <<INI
[binaries]
c = '$cross_cc'
cpp = '$cross_cxx'
ar = '$cross_ar'
strip = '$cross_strip'
pkg-config = 'pkg-config'
${cross_windres:+windres = '$cross_windres'}

[built-in options]
c_args = [$(printf "'%s'," $cross_cflags)]
pkg_config_path = '$PKG_CONFIG_LIBDIR'

[properties]
pkg_config_libdir = '$PKG_CONFIG_LIBDIR'

[host_machine]
system = '$cross_meson_system'
cpu_family = '$cross_meson_cpu_family'
cpu = '$cross_meson_cpu'
endian = 'little'
INI
  echo "$f"
}

# Writes a .pc file for a library installed without one.
write_pc() {
  local name=$1 desc=$2 version=$3 libs=$4 requires=$5
  cat >"$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $desc
Version: $version
Requires: $requires
Libs: -L\${libdir} $libs
Cflags: -I\${includedir}
PC
}

# A consumer of a static prefix needs the private dependencies too, also when it does not ask
# pkg-config for --static (CMake's pkg_check_modules does not): they are made public.
publish_private_deps() {
  local pc
  for pc in "$prefix"/lib/pkgconfig/*.pc "$prefix"/share/pkgconfig/*.pc; do
    [ -f "$pc" ] || continue
    python3 - "$pc" <<'PY'
import re, sys
path = sys.argv[1]
fields, lines = {}, []
for line in open(path).read().splitlines():
    m = re.match(r'^(Requires|Libs)(\.private)?:\s*(.*)$', line)
    if m:
        fields.setdefault(m.group(1), []).append(m.group(3).strip())
    else:
        lines.append(line)
for name in ('Requires', 'Libs'):
    if name in fields:
        joined = ', '.join(v for v in fields[name] if v) if name == 'Requires' \
            else ' '.join(v for v in fields[name] if v)
        lines.append(f'{name}: {joined}')
open(path, 'w').write('\n'.join(lines) + '\n')
PY
  done
}

# --- the libraries ----------------------------------------------------------------------------
build_zlib() {
  local src
  src=$(source_tree zlib)
  cmake_lib zlib "$src"
  # zlib's CMake build names the static archive libzlibstatic.a on some systems.
  [ -f "$prefix/lib/libz.a" ] || cp "$prefix/lib/libzlibstatic.a" "$prefix/lib/libz.a"
  rm -f "$prefix"/lib/libz.dll.a "$prefix"/lib/libzlib.dll.a "$prefix"/bin/*zlib*.dll
}

build_libpng() {
  local src
  src=$(source_tree libpng1.6)
  cmake_lib libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=ON -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    ${libpng_cmake_flags[@]+"${libpng_cmake_flags[@]}"}
}

build_freetype() {
  local src
  src=$(source_tree freetype)
  # With libpng: colour bitmap fonts (CBDT, as Noto Color Emoji) keep their pictures as PNG.
  cmake_lib freetype "$src" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
    ${freetype_cmake_flags[@]+"${freetype_cmake_flags[@]}"}
}

build_pixman() {
  local src cross
  src=$(source_tree pixman)
  cross=$(meson_cross_file)
  meson setup "$work/build/pixman" "$src" --cross-file "$cross" --prefix "$prefix" --libdir lib \
    --buildtype release -Ddefault_library=static -Dtests=disabled \
    -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled \
    ${pixman_meson_flags[@]+"${pixman_meson_flags[@]}"} >"$work/pixman.log" 2>&1
  meson compile -C "$work/build/pixman" -j "$jobs" >>"$work/pixman.log" 2>&1
  meson install -C "$work/build/pixman" >>"$work/pixman.log" 2>&1
}

# Cairo 1.16 from its release tarball, whose configure script is generated already, with
# Debian's fixes to Cairo's own sources (not its build-system patches, which would need the
# autotools to run again). Only the library (src/) is built: the tests, perf tools and
# utilities need a host environment of their own.
cairo_debian_patches=(
  git-pdf-add-missing-flush.patch
  ft-Use-FT_Done_MM_Var-instead-of-free-when-available-in-c.patch
  Fix-mask-usage-in-image-compositor.patch
  Minor-cleanups.patch
)
build_cairo() {
  local src
  src=$(pristine_tree cairo "${cairo_debian_patches[@]}")
  (cd "$src" && configure_env CFLAGS="$cross_cflags ${cairo_cflags:-}" ./configure \
    --host="$cross_triple" --prefix="$prefix" --libdir="$prefix/lib" \
    --enable-static --disable-shared --disable-dependency-tracking --disable-gtk-doc \
    --enable-ft=yes --enable-fc=no --enable-png=yes --enable-xlib=no --enable-xlib-xrender=no \
    --enable-xcb=no --enable-gobject=no --enable-trace=no --enable-interpreter=no \
    --enable-full-testing=no --enable-valgrind=no --enable-symbol-lookup=no \
    ${cairo_configure_flags[@]+"${cairo_configure_flags[@]}"}) >"$work/cairo.log" 2>&1
  make -C "$src/src" -j "$jobs" >>"$work/cairo.log" 2>&1
  make -C "$src/src" install >>"$work/cairo.log" 2>&1
  if [ -n "${cairo_pc_libs:-}" ] || [ -n "${cairo_cflags:-}" ]; then
    local pc
    for pc in "$prefix"/lib/pkgconfig/cairo*.pc; do
      sed -i -E "s|^Libs: (.*)$|Libs: \1 ${cairo_pc_libs:-}|; s|^Cflags: (.*)$|Cflags: \1 ${cairo_cflags:-}|" "$pc"
    done
  fi
}

build_sdl2() {
  local src
  src=$(source_tree libsdl2)
  cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    ${sdl2_cmake_flags[@]+"${sdl2_cmake_flags[@]}"}
}

build_box2d() {
  local src
  src=$(source_tree box2d)
  cmake_lib box2d "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF ${box2d_cmake_flags[@]+"${box2d_cmake_flags[@]}"}
}

build_pugixml() {
  local src
  src=$(source_tree pugixml)
  cmake_lib pugixml "$src" -DPUGIXML_BUILD_TESTS=OFF \
    ${pugixml_cmake_flags[@]+"${pugixml_cmake_flags[@]}"}
}

build_ogg() {
  local src
  src=$(source_tree libogg)
  cmake_lib ogg "$src" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF \
    ${ogg_cmake_flags[@]+"${ogg_cmake_flags[@]}"}
}

build_vorbis() {
  local src
  src=$(source_tree libvorbis)
  cmake_lib vorbis "$src" -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF \
    ${vorbis_cmake_flags[@]+"${vorbis_cmake_flags[@]}"}
}

build_googletest() {
  cmake_lib googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    ${googletest_cmake_flags[@]+"${googletest_cmake_flags[@]}"}
}

# The settings file may replace any of the functions above; source it again now that they exist.
# shellcheck source=/dev/null
source "$settings"

current=
on_exit() {
  local status=$?
  if [ $status -ne 0 ] && [ -n "$current" ]; then
    log "$current failed; the end of $work/$current.log:" >&2
    tail -n 30 "$work/$current.log" >&2 || true
  fi
}
trap on_exit EXIT

for lib in "${cross_libs[@]}"; do
  [ -f "$stamps/$lib.$key" ] && continue
  log "$lib"
  start=$SECONDS
  current=$lib
  "build_$lib"
  current=
  publish_private_deps
  touch "$stamps/$lib.$key"
  log "$lib done in $((SECONDS - start)) s"
done
log "all built in $prefix"
