# SPDX-License-Identifier: MIT
# Run by cpack on the installed tree before it is packaged. Strips the binary as dh_strip does
# (unneeded symbols, the compiler's .comment and .note sections) after copying its debug
# symbols to <package directory>/debug/usr/lib/debug/.build-id/XX/YYYY.debug, the tree a
# packager installs or ships as a dbgsym package and where gdb looks for them by build id. The
# binary keeps a debug link to that file.
find_program(DRAVLO_OBJCOPY objcopy REQUIRED)
find_program(DRAVLO_READELF readelf REQUIRED)

function(dravlo_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${output}")
  endif()
endfunction()

set(binary "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/dravlo")
if(NOT EXISTS "${binary}")
  return()
endif()
execute_process(COMMAND env LC_ALL=C "${DRAVLO_READELF}" -n "${binary}" OUTPUT_VARIABLE notes)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${binary} has no build id to file its debug symbols under")
endif()
set(debug_dir "${CPACK_PACKAGE_DIRECTORY}/debug/usr/lib/debug/.build-id/${CMAKE_MATCH_1}")
set(debug_file "${debug_dir}/${CMAKE_MATCH_2}.debug")
file(REMOVE_RECURSE "${CPACK_PACKAGE_DIRECTORY}/debug")
file(MAKE_DIRECTORY "${debug_dir}")
dravlo_run("${DRAVLO_OBJCOPY}" --only-keep-debug --compress-debug-sections "${binary}" "${debug_file}")
file(CHMOD "${debug_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
dravlo_run("${DRAVLO_OBJCOPY}" --strip-unneeded --remove-section=.comment --remove-section=.note
           "${binary}")
dravlo_run("${DRAVLO_OBJCOPY}" "--add-gnu-debuglink=${debug_file}" "${binary}")
message(STATUS "dravlo stripped; its debug symbols are in ${debug_file}")
