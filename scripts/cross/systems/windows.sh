# Settings of scripts/cross/build-deps.sh for 64-bit Windows (mingw-w64, posix threads).
# Sourced by the recipe; see the list of settings and hooks at the top of build-deps.sh.
cross_triple=x86_64-w64-mingw32
cross_toolchain=cmake/toolchains/windows.cmake
cross_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev meson autoconf automake libtool dpkg-dev)
cross_cc=$cross_triple-gcc-posix
cross_cxx=$cross_triple-g++-posix
cross_ar=$cross_triple-gcc-ar-posix
cross_ranlib=$cross_triple-gcc-ranlib-posix
cross_strip=$cross_triple-strip
cross_windres=$cross_triple-windres
cross_cflags="-O2 -g0"
cross_meson_system=windows
cross_meson_cpu_family=x86_64
cross_meson_cpu=x86_64

# Debian ships a Windows zlib; its import library libz.dll.a would win over libz.a at link
# time, so only the static archive and the headers are copied into the prefix.
build_zlib() {
  local from=/usr/$cross_triple
  install -m 644 "$from/include/zlib.h" "$from/include/zconf.h" "$prefix/include/"
  install -m 644 "$from/lib/libz.a" "$prefix/lib/"
  write_pc zlib "zlib" "1.2.13" "-lz" ""
}

sdl2_cmake_flags=(-DSDL_DIRECTX=ON -DSDL_RENDER_D3D=OFF -DSDL_OPENGLES=ON)
# A static Cairo must not mark its functions dllimport, and it draws through GDI.
cairo_cflags="-DCAIRO_WIN32_STATIC_BUILD"
cairo_configure_flags=(--enable-win32=yes --enable-win32-font=yes)
# Cairo builds itself with _FORTIFY_SOURCE, whose checked functions mingw-w64 keeps in libssp.
cairo_pc_libs="-lgdi32 -lmsimg32 -lssp"
