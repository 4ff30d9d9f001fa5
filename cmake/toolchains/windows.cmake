# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix-threads flavour, which
# std::thread and std::mutex need). The static libraries the program links come from
# scripts/cross/build-deps.sh windows, in build/deps/windows unless KESTRUNE_DEPS_PREFIX says else.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KESTRUNE_CROSS_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KESTRUNE_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRUNE_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRUNE_CROSS_TRIPLE}-windres)
set(CMAKE_AR ${KESTRUNE_CROSS_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KESTRUNE_CROSS_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT KESTRUNE_DEPS_PREFIX)
  get_filename_component(KESTRUNE_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build/deps/windows" ABSOLUTE)
endif()
set(KESTRUNE_DEPS_PREFIX "${KESTRUNE_DEPS_PREFIX}" CACHE PATH "Prefix of the cross-built static libraries")
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRUNE_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH "${KESTRUNE_DEPS_PREFIX}" /usr/${KESTRUNE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives first: the program must import only Windows' own DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# pkg-config sees only the cross prefix, never the build machine's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${KESTRUNE_DEPS_PREFIX}/lib/pkgconfig:${KESTRUNE_DEPS_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
