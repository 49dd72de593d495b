# SPDX-License-Identifier: MIT
# Decides whether the tests and the benchmarks are built (DRAVLO_BUILD_TESTS,
# DRAVLO_BUILD_BENCHMARKS) from DRAVLO_TESTS / DRAVLO_BENCHMARKS (AUTO, ON or OFF) and from
# whether GoogleTest and Google Benchmark are installed. The dravlo binary needs neither.

# dravlo_optional_package(<switch> <package> <what> <debian-package> <result>)
function(dravlo_optional_package switch package what debian result)
  set(mode "${${switch}}")
  string(TOUPPER "${mode}" mode)
  if(mode STREQUAL "AUTO")
    find_package(${package} QUIET)
    if(${package}_FOUND)
      set(build ON)
      message(STATUS "${what}: ${package} found, building them")
    else()
      set(build OFF)
      message(STATUS "${what}: ${package} not found, not building them "
                     "(install ${debian} or set ${switch}=ON to be told what is missing)")
    endif()
  elseif(mode)
    find_package(${package} QUIET)
    if(NOT ${package}_FOUND)
      message(FATAL_ERROR
        "${switch} is ${${switch}}, but ${package} was not found.\n"
        "Install it (on Debian: apt-get install ${debian}), point CMAKE_PREFIX_PATH at it, or "
        "configure with -D${switch}=OFF to build only the dravlo binary.")
    endif()
    set(build ON)
  else()
    set(build OFF)
  endif()
  set(${result} ${build} PARENT_SCOPE)
endfunction()

dravlo_optional_package(DRAVLO_TESTS GTest "Tests" libgtest-dev DRAVLO_BUILD_TESTS)
dravlo_optional_package(DRAVLO_BENCHMARKS benchmark "Benchmarks" libbenchmark-dev
                        DRAVLO_BUILD_BENCHMARKS)
