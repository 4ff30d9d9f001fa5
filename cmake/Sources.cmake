# kestrune_sources(VAR dir... [EXCLUDE pattern...]): every .cpp under the given folders, minus
# the paths that contain one of the patterns. New files join their layer without editing CMake.
function(kestrune_sources var)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(found "")
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE part CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND found ${part})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER found EXCLUDE REGEX "${PROJECT_SOURCE_DIR}/${pattern}")
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()
