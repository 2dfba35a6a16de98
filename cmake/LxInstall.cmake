# Installation: the public headers, the shared libraries with their versions, the lxkit tool,
# the run-time data (the archive library, the maker's archives, the sample data and databases),
# the CMake package Lx (find_package(Lx COMPONENTS Kit Chart Jobs), targets Lx::Kit ...) and the
# pkg-config files lx-kit, lx-chart and lx-jobs.
include(CMakePackageConfigHelpers)

set(LX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lx)
set(LX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/lx)

# Library targets and their names in the package (Lx::<name>, as the aliases of the build tree).
set(lx_exported lx_core:Core lx_host:Host lx_gfx:Gfx lx_db:Db lx_shell:Shell lx_widgets:Widgets
                LxKit:Kit LxChart:Chart LxJobs:Jobs)
# While the major version is 0 every minor version may change the binary interface.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(lx_soversion ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
else()
  set(lx_soversion ${PROJECT_VERSION_MAJOR})
endif()
set(lx_library_targets)
foreach(entry IN LISTS lx_exported)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 target)
  list(GET entry 1 name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} VERSION ${PROJECT_VERSION}
                                             SOVERSION ${lx_soversion})
  list(APPEND lx_library_targets ${target})
endforeach()

# Libraries built with the sanitizers need their run-time in every program that loads them.
if(LX_SANITIZE)
  target_link_options(lx_core INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()

install(TARGETS ${lx_library_targets} EXPORT LxTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${LX_INSTALL_INCLUDEDIR})
# The archive library is loaded at run time by its plain file name beside LxKit: no version.
install(TARGETS LxArchive LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS lxkit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Public headers: every header of the libraries but the private ones (*_p.h), in their folders.
foreach(part platform kit chart jobs)
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${part}/*.h)
  foreach(header IN LISTS headers)
    if(NOT header MATCHES "_p\\.h$")
      get_filename_component(folder ${header} DIRECTORY)
      install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${LX_INSTALL_INCLUDEDIR}/${folder})
    endif()
  endforeach()
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/kit/include/kit/lxkit_export.h DESTINATION ${LX_INSTALL_INCLUDEDIR}/kit)
install(FILES ${PROJECT_BINARY_DIR}/chart/include/chart/lxchart_export.h DESTINATION ${LX_INSTALL_INCLUDEDIR}/chart)
install(FILES ${PROJECT_BINARY_DIR}/jobs/include/jobs/lxjobs_export.h DESTINATION ${LX_INSTALL_INCLUDEDIR}/jobs)

# Run-time data, found by the libraries and lxkit relative to their own files.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/archives/ DESTINATION ${LX_INSTALL_DATADIR}/archives
        FILES_MATCHING PATTERN "*.sqlite")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/catalogue ${PROJECT_SOURCE_DIR}/data/climate
                  ${PROJECT_SOURCE_DIR}/data/forms ${PROJECT_SOURCE_DIR}/data/layers
        DESTINATION ${LX_INSTALL_DATADIR}/data)
install(FILES ${CMAKE_BINARY_DIR}/data/layers.db ${CMAKE_BINARY_DIR}/data/config.db
              ${CMAKE_BINARY_DIR}/data/report_templates.db ${CMAKE_BINARY_DIR}/data/report_data.db
        DESTINATION ${LX_INSTALL_DATADIR}/samples)

# The CMake package.
install(EXPORT LxTargets NAMESPACE Lx:: DESTINATION ${LX_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/LxConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/LxConfig.cmake
                              INSTALL_DESTINATION ${LX_INSTALL_CMAKEDIR})
# 0.x: a minor version may break the interface, so only the same minor version is compatible.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LxConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/LxConfig.cmake ${PROJECT_BINARY_DIR}/LxConfigVersion.cmake
        DESTINATION ${LX_INSTALL_CMAKEDIR})

# pkg-config: relocatable (paths from the .pc file's own folder), one file per component with the
# platform libraries its public headers use.
set(lx_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH lx_pc_to_prefix ${CMAKE_INSTALL_PREFIX}/${lx_pc_dir} ${CMAKE_INSTALL_PREFIX})
set(lx_pc_sanitize "")
if(LX_SANITIZE)
  set(lx_pc_sanitize " -fsanitize=address,undefined")
endif()
function(lx_pkgconfig file name description libs)
  set(LX_PC_NAME "${name}")
  set(LX_PC_DESCRIPTION "${description}")
  set(LX_PC_LIBS "${libs}${lx_pc_sanitize}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/lx.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${file}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${file}.pc DESTINATION ${lx_pc_dir})
endfunction()
set(lx_pc_platform "-llx_widgets -llx_gfx -llx_shell -llx_db -llx_host -llx_core")
lx_pkgconfig(lx-kit "Lx Kit" "Procedure library, lists, layers, reports, controls and archives of Lx"
             "-lLxKit ${lx_pc_platform}")
lx_pkgconfig(lx-chart "Lx Chart" "The XY chart control of Lx" "-lLxChart -llx_gfx -llx_host -llx_core")
lx_pkgconfig(lx-jobs "Lx Jobs" "The job browser control of Lx" "-lLxJobs -llx_host -llx_core")
