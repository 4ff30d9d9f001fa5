# WebAssembly for a web page, with Debian's emscripten (its own toolchain file does the compiler
# set-up). The static libraries the page links come from scripts/cross/build-deps.sh web, in
# build/deps/web unless KESTRUNE_DEPS_PREFIX says else; cmake/Web.cmake holds the program's flags.
if(EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
else()
  find_program(KESTRUNE_EMCC emcc REQUIRED)
  get_filename_component(_kes_em_root "${KESTRUNE_EMCC}" REALPATH)
  get_filename_component(_kes_em_root "${_kes_em_root}" DIRECTORY)
  include(${_kes_em_root}/cmake/Modules/Platform/Emscripten.cmake)
endif()

if(NOT KESTRUNE_DEPS_PREFIX)
  get_filename_component(KESTRUNE_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build/deps/web" ABSOLUTE)
endif()
set(KESTRUNE_DEPS_PREFIX "${KESTRUNE_DEPS_PREFIX}" CACHE PATH "Prefix of the cross-built static libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRUNE_DEPS_PREFIX)
list(APPEND CMAKE_FIND_ROOT_PATH "${KESTRUNE_DEPS_PREFIX}")

# emcc's own steps run JavaScript tools under node, which finds Debian's modules (acorn and the
# like) only there. The programs the build and the tests run are JavaScript for node: node 20's
# fetch would shadow the file reads emscripten's loader makes.
set(ENV{NODE_PATH} "/usr/share/nodejs")
find_program(KESTRUNE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs;${KESTRUNE_NODE};--no-experimental-fetch"
    CACHE STRING "" FORCE)

# pkg-config sees only the web prefix, never the build machine's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${KESTRUNE_DEPS_PREFIX}/lib/pkgconfig:${KESTRUNE_DEPS_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
