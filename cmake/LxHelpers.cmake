# Shared build settings for Lx targets.

# Warnings and Qt hygiene for a target of our own code.
function(lx_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wimplicit-fallthrough)
  if(LX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_FOREACH QT_NO_CAST_FROM_ASCII
                                               QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)
endfunction()

# Headers install under include/lx, keeping their folders: hosts write #include "kit/..." as Lx's
# own sources do.
set(LX_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/lx)

# The public include folders of a library: the source tree (and its generated headers) when
# built, include/lx when installed.
function(lx_target_includes target)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:${LX_INSTALL_INCLUDEDIR}> ${ARGN})
endfunction()

# A module of the platform: a shared library with its own alias. Shared, not static: the
# components (LxKit, LxChart, LxJobs) and the tool all use the same platform state (the current
# locale, message service, event log, database engine), which must exist once per process.
function(lx_add_module target alias)
  cmake_parse_arguments(M "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} SHARED ${M_SOURCES})
  add_library(${alias} ALIAS ${target})
  lx_target_includes(${target})
  target_link_libraries(${target} PUBLIC ${M_PUBLIC_LIBS} PRIVATE ${M_PRIVATE_LIBS})
  lx_target_defaults(${target})
endfunction()

# A Qt Test executable registered with CTest, run headless under a pinned environment; built from
# name.cpp, or from SOURCE (one source built twice) with compile DEFINITIONS.
function(lx_add_test name)
  cmake_parse_arguments(T "" "SOURCE" "LIBS;DEFINITIONS" ${ARGN})
  if(NOT T_SOURCE)
    set(T_SOURCE ${name}.cpp)
  endif()
  add_executable(${name} ${T_SOURCE})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  if(T_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  endif()
  lx_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LX_LOCALE=it_IT;TZ=Europe/Rome;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
    TIMEOUT 300)
endfunction()

# A sample database built at build time from Jet-dialect SQL scripts (run in order in one
# transaction each) by the lxkit tool: ${CMAKE_BINARY_DIR}/data/<name>.db, built by target
# sample_<name>.
function(lx_add_sample_db name)
  cmake_parse_arguments(S "" "PASSWORD" "SCRIPTS" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/data/${name}.db)
  set(pw "")
  if(S_PASSWORD)
    set(pw --password ${S_PASSWORD})
  endif()
  set(cmds COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
           COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
           COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:lxkit> db --create ${out} ${pw})
  foreach(script IN LISTS S_SCRIPTS)
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:lxkit> db ${out} ${pw} --run ${script})
  endforeach()
  add_custom_command(OUTPUT ${out} ${cmds} DEPENDS lxkit ${S_SCRIPTS} VERBATIM
                     COMMENT "Building sample database ${name}.db")
  add_custom_target(sample_${name} ALL DEPENDS ${out})
endfunction()
