# SPDX-License-Identifier: MIT
# dravlo_link_statically(<target> [ORDER <file>]): with DRAVLO_STATIC, links the target
# statically, as a static PIE when DRAVLO_HARDENING asks for position independent code. A
# toolchain that cannot link a static PIE (no rcrt1.o in its C library) gets a dynamically linked
# PIE instead, so that the binary stays hardened. Sets DRAVLO_LINKED_STATICALLY to whether the
# target ends up static, in the caller's scope and as a property of the target (which picks
# zlib's archive for it).
#
# A static binary is linked with lld when the toolchain links one with it
# (dravlo_find_layout_linker, called before the targets are made, decides), with the functions
# and data in sections of their own and laid out in the order of the ORDER file: what a run
# touches then lies on few pages, which saves page faults of every run (cmake/dravlo.order and
# tools/make-symbol-order.sh, which writes it). Without lld the default linker links it as before.
include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)

# The options that make the toolchain link the target statically: a static PIE or a plain
# static binary.
function(dravlo_static_link_mode out)
  if(DRAVLO_HARDENING)
    set(${out} -static-pie PARENT_SCOPE)
  else()
    set(${out} -static PARENT_SCOPE)
  endif()
endfunction()

# Sets DRAVLO_LAYOUT_LINKER (in the caller's scope) to whether lld links the static binaries; if
# so, every object is compiled with its functions and data in sections of their own, which lld
# can then place one by one.
function(dravlo_find_layout_linker)
  set(DRAVLO_LAYOUT_LINKER OFF PARENT_SCOPE)
  if(NOT DRAVLO_STATIC)
    return()
  endif()
  dravlo_static_link_mode(mode)
  if(DRAVLO_HARDENING)
    set(CMAKE_REQUIRED_FLAGS -fPIE)
  endif()
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=lld ${mode})
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("#include <string>
int main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()); }"
                            DRAVLO_HAVE_LLD_STATIC)
  if(DRAVLO_HAVE_LLD_STATIC)
    message(STATUS "The static binary is linked by lld, its code and data in the order of cmake/dravlo.order")
    add_compile_options(-ffunction-sections -fdata-sections)
    set(DRAVLO_LAYOUT_LINKER ON PARENT_SCOPE)
    # The relative relocations packed (DT_RELR): 1 KB in place of 60, which the start-up reads
    # on fewer pages. Only where the C library's start-up applies them (glibc 2.36 and later), as
    # a program whose table of pointers is right tells.
    if(DRAVLO_HARDENING)
      set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=lld ${mode} -Wl,--pack-dyn-relocs=relr)
      check_cxx_source_runs("#include <cstring>
static const char* const kNames[] = {\"one\", \"two\", \"three\"};
int main() {
  volatile int last = 2;
  return std::strcmp(kNames[last], \"three\") == 0 && kNames[0][0] == 'o' ? 0 : 1;
}" DRAVLO_HAVE_LLD_RELR)
    endif()
  else()
    message(STATUS "No lld that links a static binary (on Debian: apt-get install lld): the static "
                   "binary is linked by the default linker, its code in the compiler's order")
  endif()
endfunction()

# lld for a static target, with its sections in the order of order_file (none: lld's own order)
# and the ones nothing refers to left out. -z separate-code keeps code and data on pages of their
# own, as the default linker does.
function(dravlo_lay_out target order_file)
  if(NOT DRAVLO_LAYOUT_LINKER)
    return()
  endif()
  target_link_options(${target} PRIVATE -fuse-ld=lld LINKER:-z,separate-code LINKER:--gc-sections)
  if(DRAVLO_HAVE_LLD_RELR)
    target_link_options(${target} PRIVATE LINKER:--pack-dyn-relocs=relr)
  endif()
  if(order_file)
    target_link_options(${target} PRIVATE LINKER:--symbol-ordering-file=${order_file}
                        LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order_file})
  endif()
endfunction()

function(dravlo_link_statically target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ORDER" "")
  set(DRAVLO_LINKED_STATICALLY OFF PARENT_SCOPE)
  if(NOT DRAVLO_STATIC)
    return()
  endif()
  if(NOT DRAVLO_HARDENING)
    target_link_options(${target} PRIVATE -static)
    set_target_properties(${target} PROPERTIES DRAVLO_LINKED_STATICALLY ON)
    set(DRAVLO_LINKED_STATICALLY ON PARENT_SCOPE)
    dravlo_lay_out(${target} "${arg_ORDER}")
    return()
  endif()
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  check_cxx_source_compiles("#include <string>
int main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()); }"
                            DRAVLO_HAVE_STATIC_PIE)
  if(DRAVLO_HAVE_STATIC_PIE)
    set_target_properties(${target} PROPERTIES DRAVLO_STATIC_PIE ON DRAVLO_LINKED_STATICALLY ON)
    set(DRAVLO_LINKED_STATICALLY ON PARENT_SCOPE)
    dravlo_lay_out(${target} "${arg_ORDER}")
  else()
    message(WARNING "The toolchain cannot link a static PIE; ${target} is linked dynamically "
                    "(set DRAVLO_HARDENING=OFF for a static binary without PIE).")
  endif()
endfunction()
