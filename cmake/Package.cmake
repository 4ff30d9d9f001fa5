# The engine as a package for other games: one include prefix, install rules, a CMake package
# and a pkg-config file.
#
# Every header of the engine is reached as "kestrune/<folder>/...". In the build tree that
# prefix is a generated folder of symbolic links (${PROJECT_BINARY_DIR}/include/kestrune/engine
# -> engine/ and so on), so the sources are compiled against the same names that an installed
# game uses; installed, the headers live under include/kestrune/. No generic folder name such as
# engine/ or platform/ reaches a user's include path.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KESTRUNE_HEADER_FOLDERS platform physics engine app)
set(KESTRUNE_INCLUDE_DIR "${PROJECT_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${KESTRUNE_INCLUDE_DIR}/kestrune")
foreach(folder IN LISTS KESTRUNE_HEADER_FOLDERS)
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${KESTRUNE_INCLUDE_DIR}/kestrune/${folder}" SYMBOLIC)
endforeach()
# The one header a game can start from.
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/app/Kestrune.h" "${KESTRUNE_INCLUDE_DIR}/kestrune/Kestrune.h" SYMBOLIC)

# The libraries of the engine, in link order, with the names they have in the package.
set(KESTRUNE_PACKAGE_TARGETS
  kestrune_app kestrune_engine kestrune_physics kestrune_platform_gl kestrune_platform_audio kestrune_platform)

function(kestrune_package)
  foreach(target IN LISTS KESTRUNE_PACKAGE_TARGETS)
    string(REGEX REPLACE "^kestrune_" "" short ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${short})
    # The package's names, also for a game that adds the engine as a subproject.
    add_library(Kestrune::${short} ALIAS ${target})
  endforeach()
  # Set by the top level: the include path of the platform core, which every layer links.
  target_include_directories(kestrune_platform PUBLIC
    $<BUILD_INTERFACE:${KESTRUNE_INCLUDE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(kestrune_platform PUBLIC cxx_std_20)

  # A system's stand-in for a wrapped library that the libraries link privately (the Windows
  # build's GLES2 headers) goes into the export set with them.
  set(system_targets "")
  if(TARGET kestrune_gles2_headers)
    list(APPEND system_targets kestrune_gles2_headers)
  endif()
  install(TARGETS ${KESTRUNE_PACKAGE_TARGETS} kestrune_manifest ${system_targets} EXPORT KestruneTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_target_properties(kestrune_manifest PROPERTIES EXPORT_NAME manifest)
  foreach(folder IN LISTS KESTRUNE_HEADER_FOLDERS)
    # platform/os/<system>/ holds one system's implementation, not interface.
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrune/${folder}
      FILES_MATCHING PATTERN "*.h" REGEX "/os/[^/]+/" EXCLUDE)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/app/Kestrune.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrune)

  set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Kestrune)
  install(EXPORT KestruneTargets NAMESPACE Kestrune:: DESTINATION ${cmake_dir})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KestruneConfig.cmake.in
    ${PROJECT_BINARY_DIR}/KestruneConfig.cmake INSTALL_DESTINATION ${cmake_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/KestruneConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/KestruneConfig.cmake ${PROJECT_BINARY_DIR}/KestruneConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/KestruneGameFiles.cmake DESTINATION ${cmake_dir})

  set(KESTRUNE_PC_OS_REQUIRES "")
  if(KESTRUNE_OS STREQUAL "linux")
    set(KESTRUNE_PC_OS_REQUIRES " x11")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/kestrune.pc.in ${PROJECT_BINARY_DIR}/kestrune.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/kestrune.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
