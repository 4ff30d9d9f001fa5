# kestrune_game_files(<target> <folder> [DESTINATION <dir>] [RECORDS <id>|<path>|<type> ...])
#
# A game's run-time files: every file under <folder> is copied beside <target>'s executable (or
# into DESTINATION), and the asset "manifest" that the engine reads at start is written there by
# the manifest tool. Without RECORDS each file is listed under its path below <folder>, as id
# and as path, with a type from its extension: .png .jpg .jpeg .bmp .gif IMAGE, .ttf .otf FONT,
# .wav .ogg SOUND, .mp3 MUSIC, .txt .glsl .xml .json .csv .oel .tmx TEXT, anything else BINARY.
# RECORDS lists the entries instead ("id|path|type", path relative to the executable's folder).
#
# The program finds the manifest in its working directory, or beside its executable when the
# working directory has none, so both "cd build/game && ./mygame" and "build/game/mygame" work.
function(kestrune_game_files target folder)
  cmake_parse_arguments(ARG "" "DESTINATION" "RECORDS" ${ARGN})
  get_filename_component(folder "${folder}" ABSOLUTE)
  if(ARG_DESTINATION)
    set(dest "${ARG_DESTINATION}")
  else()
    get_target_property(dest ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT dest)
      if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
        set(dest "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
      else()
        get_target_property(dest ${target} BINARY_DIR)
      endif()
    endif()
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*")
  set(outputs "")
  set(records ${ARG_RECORDS})
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel "${folder}" "${src}")
    add_custom_command(
      OUTPUT "${dest}/${rel}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${dest}/${rel}"
      DEPENDS "${src}"
      VERBATIM)
    list(APPEND outputs "${dest}/${rel}")
    if(NOT ARG_RECORDS)
      _kestrune_asset_type("${rel}" type)
      list(APPEND records "${rel}|${rel}|${type}")
    endif()
  endforeach()

  set(manifest_args "")
  foreach(record IN LISTS records)
    string(REPLACE "|" ";" fields "${record}")
    list(LENGTH fields count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "kestrune_game_files: \"${record}\" is not id|path|type")
    endif()
    list(APPEND manifest_args ${fields})
  endforeach()
  # The records are part of the command line, so a changed list writes the manifest again.
  add_custom_command(
    OUTPUT "${dest}/manifest"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dest}"
    COMMAND Kestrune::manifest "${dest}/manifest" ${manifest_args}
    DEPENDS Kestrune::manifest
    COMMENT "Writing the asset manifest of ${target}"
    VERBATIM)
  list(APPEND outputs "${dest}/manifest")
  add_custom_target(${target}_files ALL DEPENDS ${outputs})
  add_dependencies(${target} ${target}_files)
endfunction()

function(_kestrune_asset_type file var)
  string(REGEX MATCH "\\.[^./]*$" ext "${file}")
  string(TOLOWER "${ext}" ext)
  if(ext MATCHES "^\\.(png|jpg|jpeg|bmp|gif)$")
    set(${var} IMAGE PARENT_SCOPE)
  elseif(ext MATCHES "^\\.(ttf|otf)$")
    set(${var} FONT PARENT_SCOPE)
  elseif(ext MATCHES "^\\.(wav|ogg)$")
    set(${var} SOUND PARENT_SCOPE)
  elseif(ext STREQUAL ".mp3")
    set(${var} MUSIC PARENT_SCOPE)
  elseif(ext MATCHES "^\\.(txt|glsl|xml|json|csv|oel|tmx)$")
    set(${var} TEXT PARENT_SCOPE)
  else()
    set(${var} BINARY PARENT_SCOPE)
  endif()
endfunction()
