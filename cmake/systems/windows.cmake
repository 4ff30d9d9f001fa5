# The Windows build (cross-compiled with mingw-w64, see cmake/toolchains/windows.cmake): one
# static executable that imports only Windows' own DLLs, with the GL entry points looked up at
# run time, a GUI-subsystem program entry, and the test executables run under Wine.

# Everything static, the compiler's own run time included: nothing to ship beside the .exe.
add_link_options(-static -static-libgcc -static-libstdc++)
# The Khronos headers declare the GL functions as imported from a DLL unless told otherwise; here
# they are defined by the program's own loader (platform/os/windows/sdl).
add_compile_definitions(KHRONOS_STATIC=1)

# SDL's pkg-config file renames main to SDL_main and links SDL2main, whose WinMain would call it:
# the rename would also hit every static member function called main. The program brings its own
# entry point (WinMain) and tells SDL so (SDL_MAIN_HANDLED), so both go.
foreach(var SDL2_CFLAGS_OTHER SDL2_LDFLAGS SDL2_LIBRARIES)
  list(FILTER ${var} EXCLUDE REGEX "^(-Dmain=SDL_main|-lSDL2main|-mwindows|SDL2main)$")
endforeach()
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_COMPILE_OPTIONS ${SDL2_CFLAGS_OTHER})
get_target_property(_kes_sdl_libs PkgConfig::SDL2 INTERFACE_LINK_LIBRARIES)
list(FILTER _kes_sdl_libs EXCLUDE REGEX "SDL2main")
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_LINK_LIBRARIES ${_kes_sdl_libs})
get_target_property(_kes_sdl_opts PkgConfig::SDL2 INTERFACE_LINK_OPTIONS)
if(_kes_sdl_opts)
  list(FILTER _kes_sdl_opts EXCLUDE REGEX "^(-mwindows|-lSDL2main)$")
  set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_LINK_OPTIONS ${_kes_sdl_opts})
endif()
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)

# No GLESv2 library on Windows: only the Khronos headers (Debian's libgles-dev, which hold no
# code), and the entry points come from the context at run time.
set(_kes_khronos ${PROJECT_BINARY_DIR}/khronos/include)
foreach(dir GLES2 KHR)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (Debian's libgles-dev)")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${_kes_khronos})
endforeach()
add_library(kestrune_gles2_headers INTERFACE)
# Only the build needs them (the libraries include them privately), so an installed package
# exports the target without a path.
target_include_directories(kestrune_gles2_headers SYSTEM INTERFACE $<BUILD_INTERFACE:${_kes_khronos}>)
add_library(PkgConfig::GLES2 ALIAS kestrune_gles2_headers)

# Windows' own libraries that platform/os/windows calls.
set(KESTRUNE_OS_LIBS psapi)

# Build-time tools and the tests run under Wine (scripts/cross/wine-run.sh).
set(KESTRUNE_TEST_RUNNER ${PROJECT_SOURCE_DIR}/scripts/cross/wine-run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUNE_TEST_RUNNER})
# SDL's offscreen driver needs EGL, which Windows lacks: the GL tests use hidden windows of the
# system's own driver (under Wine, in the X display).
set(KESTRUNE_GL_TEST_DRIVER "SDL_VIDEODRIVER=windows")
# Tests whose reference comes from a Linux tool that they start (HarfBuzz's hb-shape, Python's
# fontTools): a Windows program cannot start those, so they run in the Linux build only. The
# windows test preset leaves out the same names. So is the check of the shortest-text fallback
# against the C++ library's to_chars: the fallback is exact only over a correctly rounded printf
# and strtod, which msvcrt's are not, and Windows builds use the library's to_chars itself.
set(KESTRUNE_LINUX_TOOL_TESTS
  "SystemFontsTest.PairKerningMatchesHarfBuzzInEveryFamily:SystemFontsTest.AKernTableIsReadWhereGposHasNoKerning:ShortestDouble.AgreesWithTheLibrarysToCharsOverManyValues")
