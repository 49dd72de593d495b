# SPDX-License-Identifier: MIT
# The compiler flags the build adds of its own, each only where the flags it was given leave it
# open. The given flags are CMAKE_CXX_FLAGS: the environment's CXXFLAGS at the first configure,
# or, with the distribution and package presets, the environment's CPPFLAGS and CXXFLAGS (from
# dpkg-buildflags, say). A distribution's choice wins: DEB_BUILD_OPTIONS=noopt's -O0 is not
# followed by the build type's -O2, and a _FORTIFY_SOURCE=3 of the flags, or one the compiler
# predefines (as Ubuntu's gcc does), is not cut back to 2.
#   - The build type's optimisation level (-O...) and debug information (-g...) are left out of
#     CMAKE_CXX_FLAGS_<TYPE> when the given flags set their own.
#   - With DRAVLO_HARDENING, -fstack-protector-strong is added unless the given flags choose a
#     stack protector (or none) or the compiler enables one by default; -D_FORTIFY_SOURCE=2 is
#     added unless the given flags or the compiler define or undefine _FORTIFY_SOURCE, and only
#     where the code is optimised (without, glibc warns that it does nothing).
#   - Every build leaves the source and build directories' paths out of the objects
#     (-ffile-prefix-map), so that the same source gives the same binary wherever it lies.

# dravlo_given_flags_match(<regex> <result>): whether one of the given flags matches.
function(dravlo_given_flags_match regex result)
  separate_arguments(given UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
  set(found OFF)
  foreach(flag IN LISTS given)
    if(flag MATCHES "${regex}")
      set(found ON)
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The build type's flags without the optimisation level and the debug information that the
# given flags set already; the cache keeps the preset's or the user's value.
function(dravlo_yield_build_type_flags)
  if(NOT CMAKE_BUILD_TYPE)
    return()
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  set(variable CMAKE_CXX_FLAGS_${type})
  separate_arguments(type_flags UNIX_COMMAND "${${variable}}")
  dravlo_given_flags_match("^-O" given_optimisation)
  dravlo_given_flags_match("^-g" given_debug)
  set(kept "")
  set(left_out "")
  foreach(flag IN LISTS type_flags)
    if((given_optimisation AND flag MATCHES "^-O") OR (given_debug AND flag MATCHES "^-g"))
      list(APPEND left_out "${flag}")
    else()
      list(APPEND kept "${flag}")
    endif()
  endforeach()
  if(left_out)
    list(JOIN kept " " kept)
    list(JOIN left_out " " left_out)
    message(STATUS "The given flags set their own: ${CMAKE_BUILD_TYPE}'s ${left_out} left out")
    set(${variable} "${kept}" PARENT_SCOPE)
  endif()
endfunction()

# dravlo_compiler_macros(<result>): the macros the compiler predefines with the given flags and
# the build type's, as `#define NAME VALUE` lines.
function(dravlo_compiler_macros result)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}}")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${flags} -dM -E -x c++ /dev/null
                  OUTPUT_VARIABLE macros ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not take the flags \"${flags}\": ${error}")
  endif()
  set(${result} "${macros}" PARENT_SCOPE)
endfunction()

# Adds the stack protector and _FORTIFY_SOURCE where neither the given flags nor the compiler
# choose them.
function(dravlo_add_hardening_compile_flags)
  dravlo_compiler_macros(macros)
  dravlo_given_flags_match("^-f(no-)?stack-protector" given_stack_protector)
  if(given_stack_protector OR macros MATCHES "#define __SSP(_[A-Z]+)?__ ")
    message(STATUS "Stack protector: as the flags or the compiler choose it")
  else()
    add_compile_options(-fstack-protector-strong)
  endif()
  dravlo_given_flags_match("^-U_FORTIFY_SOURCE$" given_unfortified)
  if(given_unfortified OR macros MATCHES "#define _FORTIFY_SOURCE ([0-9]*)")
    message(STATUS "_FORTIFY_SOURCE: as the flags or the compiler choose it (${CMAKE_MATCH_1})")
  elseif(macros MATCHES "#define __OPTIMIZE__ ")
    add_compile_options(-D_FORTIFY_SOURCE=2)
  endif()
endfunction()

# The source directory is "." in the objects' file names, debug information and __FILE__; a
# build directory outside it is "build".
function(dravlo_map_build_paths)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
  file(RELATIVE_PATH inside "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
  if(inside MATCHES "^\\.\\./" OR IS_ABSOLUTE "${inside}")
    add_compile_options("-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
  endif()
endfunction()
