# Run-time files of the game, beside the executable in ${PROJECT_BINARY_DIR}/game: the manifest,
# written by tools/manifest from the records below, and the game's pictures and shaders from
# game/files/ (the engine's own pictures under assets/ are embedded instead). Each record is
# "id|path|type".
set(KESTRUNE_MANIFEST_RECORDS
  "graphics/bg1.png|graphics/bg1.png|IMAGE"
  "graphics/player.png|graphics/player.png|IMAGE"
  "graphics/planet.png|graphics/planet.png|IMAGE"
  "shaders/blackHole.glsl|shaders/blackHole.glsl|TEXT"
)

add_executable(kestrune_manifest tools/manifest/main.cpp app/ManifestWriter.cpp)
target_include_directories(kestrune_manifest PRIVATE ${PROJECT_SOURCE_DIR})
kestrune_warnings(kestrune_manifest)

set(_kes_game_dir "${PROJECT_BINARY_DIR}/game")
set(_kes_manifest_args "")
foreach(record IN LISTS KESTRUNE_MANIFEST_RECORDS)
  string(REPLACE "|" ";" fields "${record}")
  list(APPEND _kes_manifest_args ${fields})
endforeach()
add_custom_command(
  OUTPUT "${_kes_game_dir}/manifest"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_kes_game_dir}"
  COMMAND kestrune_manifest "${_kes_game_dir}/manifest" ${_kes_manifest_args}
  DEPENDS kestrune_manifest "${CMAKE_CURRENT_LIST_FILE}"
  COMMENT "Writing the asset manifest"
  VERBATIM)
set(_kes_game_outputs "${_kes_game_dir}/manifest")

file(GLOB_RECURSE _kes_game_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/game/files/*")
foreach(src IN LISTS _kes_game_sources)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/game/files" "${src}")
  add_custom_command(
    OUTPUT "${_kes_game_dir}/${rel}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${_kes_game_dir}/${rel}"
    DEPENDS "${src}"
    VERBATIM)
  list(APPEND _kes_game_outputs "${_kes_game_dir}/${rel}")
endforeach()

add_custom_target(gravelorn_files ALL DEPENDS ${_kes_game_outputs})
add_dependencies(gravelorn gravelorn_files)
