# The web build (cmake/toolchains/web.cmake): WebAssembly on WebGL 1 in one thread. Included
# before any target; at the end of the top directory it gives the game its page and every other
# program the flags of a node program that reads the real file system.

# C++ exceptions carry the engine's errors; emscripten's default aborts on the first throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Threads give the game nothing here: the band workers run on the one thread, and no library is
# built with -pthread (which would ask the page for cross-origin isolation).

# The game's page: its shell, its run-time files packed into a preloaded file system image, WebGL 1.
set(KESTRUNE_WEB_PAGE_OPTIONS
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sEXIT_RUNTIME=0
  # Debian's emcc crashes in its HTML minifier.
  -sMINIFY_HTML=0
  "--shell-file=${PROJECT_SOURCE_DIR}/web/shell.html")
# Programs for node (tests, the manifest writer): the host's files as they are, and main's
# result as the exit status.
set(KESTRUNE_WEB_NODE_OPTIONS -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "--pre-js=${PROJECT_SOURCE_DIR}/web/node-env.js")
# The test suites run through env(1) with their variables, then node.
set(KESTRUNE_TEST_RUNNER ${KESTRUNE_NODE} --no-experimental-fetch)

# Makes a target a page (name.html beside name.js, name.wasm and name.data) with the files of
# the folder `files` (absolute), at the root of its file system.
function(kestrune_web_page target files)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" KESTRUNE_WEB_PAGE ON)
  target_link_options(${target} PRIVATE ${KESTRUNE_WEB_PAGE_OPTIONS} "--preload-file=${files}@/")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html)
endfunction()

function(_kestrune_web_programs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(page ${target} KESTRUNE_WEB_PAGE)
    if(type STREQUAL "EXECUTABLE" AND NOT page)
      target_link_options(${target} PRIVATE ${KESTRUNE_WEB_NODE_OPTIONS})
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node-env.js)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kestrune_web_programs(${sub})
  endforeach()
endfunction()

function(_kestrune_web_finish)
  # The page, in a folder of its own, preloads the game's run-time files from build/game.
  set_target_properties(gravelorn PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/page)
  kestrune_web_page(gravelorn "${PROJECT_BINARY_DIR}/game")
  _kestrune_web_programs(${PROJECT_SOURCE_DIR})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _kestrune_web_finish)
