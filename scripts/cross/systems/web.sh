# Settings of scripts/cross/build-deps.sh for a web page: WebAssembly with Debian's emscripten,
# one thread (no -pthread anywhere), static libraries only. Sourced by the recipe; see the list of
# settings and hooks at the top of build-deps.sh. Its patches (scripts/cross/patches/web/) give
# Cairo's spline callbacks the signature they are called with (WebAssembly traps on a call
# through a function pointer of another type) and take pixman's threads dependency away.
cross_triple=wasm32-unknown-linux # the autotools' config.sub of these releases knows no emscripten
cross_toolchain=cmake/toolchains/web.cmake
cross_packages=(emscripten nodejs meson ninja-build autoconf automake libtool dpkg-dev python3)
cross_cc=emcc
cross_cxx=em++
cross_ar=emar
cross_ranlib=emranlib
cross_strip=true
# The optimisation level comes with CMake's Release flags and, for the autotools, with the flags
# below: emcc optimises again at every link, and the configure checks link hundreds of programs.
cross_cflags="-g0"
cross_meson_system=emscripten
cross_meson_cpu_family=wasm32
cross_meson_cpu=wasm32

# emcc runs its JavaScript tools under node, which finds Debian's modules only there.
export NODE_PATH=/usr/share/nodejs

# CMake's CheckTypeSize misreads WebAssembly objects (it finds "7" for int): libogg's sizes are
# given. The rest of its checks and the other libraries' work as they are.
ogg_cmake_flags=()
for v in INT16_SIZE:2 UINT16_SIZE:2 U_INT16_SIZE:2 INT32_SIZE:4 UINT32_SIZE:4 U_INT32_SIZE:4 \
  INT64_SIZE:8 SHORT_SIZE:2 INT_SIZE:4 LONG_SIZE:4 LONG_LONG_SIZE:8; do
  ogg_cmake_flags+=("-DHAVE_${v%%:*}=TRUE" "-D${v%%:*}=${v##*:}")
done

# FreeType decodes the PNG pictures of colour bitmap fonts (emoji) with libpng, as Debian's does.
freetype_cmake_flags=(-DFT_DISABLE_PNG=OFF -DFT_REQUIRE_PNG=ON)

pixman_meson_flags=(-Dmmx=disabled -Dsse2=disabled -Dssse3=disabled -Dtimers=false -Dgnuplot=false)
# Cairo: image surfaces (the engine draws into them) and PNG, no threads; the configure script
# cannot run a test program here. Its checks link unoptimised; the library is built with -O2.
# Without threads Cairo has no mutex to use: it is told to do without.
cairo_configure_flags=(--enable-pthread=no --enable-ps=no --enable-pdf=no --enable-svg=no
  --enable-script=no ax_cv_c_float_words_bigendian=no "CFLAGS=-g0 -O2 -DCAIRO_NO_MUTEX=1"
  "LDFLAGS=-L$prefix/lib -O0")
sdl2_cmake_flags=(-DSDL_THREADS=OFF -DSDL_PTHREADS=OFF)
googletest_cmake_flags=(-Dgtest_disable_pthreads=ON)

# The archive may list a zlib whose Debian part it no longer serves (a security update that
# replaced it): take the newest version that it can give.
build_zlib() {
  local src v
  # source_tree prints its tree whether or not the fetch worked: the tree tells.
  src=$(source_tree zlib 2>"$work/zlib-fetch.log") || true
  if ! [ -f "$src/zlib.h" ]; then
    for v in $(apt-cache -o "Dir::Etc::SourceList=$deps/apt/sources.list" \
      -o "Dir::Etc::SourceParts=$deps/apt/sources.list.d" -o "Dir::State::Lists=$deps/apt/lists" \
      -o "Dir::Cache=$deps/apt/cache" showsrc zlib | sed -n 's/^Version: //p' | sort -rV | uniq); do
      src=$(source_tree "zlib=$v" 2>>"$work/zlib-fetch.log") || true
      [ -f "$src/zlib.h" ] && break
    done
  fi
  [ -f "$src/zlib.h" ] || { cat "$work/zlib-fetch.log" >&2; return 1; }
  (cd "$src" && CHOST="" CFLAGS="$cross_cflags -O2" emconfigure ./configure --static --prefix="$prefix") \
    >"$work/zlib.log" 2>&1
  emmake make -C "$src" -j "$jobs" libz.a >>"$work/zlib.log" 2>&1
  emmake make -C "$src" install >>"$work/zlib.log" 2>&1
}

# WebGL 1 is emscripten's own GLES2: its headers are in emscripten's system root and emcc links
# its functions in, so the .pc file the build asks for names nothing more.
cross_libs=(zlib libpng freetype pixman cairo sdl2 box2d pugixml ogg vorbis googletest glesv2)
build_glesv2() {
  cat >"$prefix/lib/pkgconfig/glesv2.pc" <<PC
Name: glesv2
Description: WebGL 1 through emscripten's OpenGL ES 2.0 library
Version: 2.0
Libs:
Cflags:
PC
}
