# SPDX-License-Identifier: MIT
# dravlo_link_statically(<target>): with DRAVLO_STATIC, links the target statically, as a static
# PIE when DRAVLO_HARDENING asks for position independent code. A toolchain that cannot link a
# static PIE (no rcrt1.o in its C library) gets a dynamically linked PIE instead, so that the
# binary stays hardened. Sets DRAVLO_LINKED_STATICALLY to whether the target ends up static, in
# the caller's scope and as a property of the target (which picks zlib's archive for it).
include(CheckCXXSourceCompiles)

function(dravlo_link_statically target)
  set(DRAVLO_LINKED_STATICALLY OFF PARENT_SCOPE)
  if(NOT DRAVLO_STATIC)
    return()
  endif()
  if(NOT DRAVLO_HARDENING)
    target_link_options(${target} PRIVATE -static)
    set_target_properties(${target} PROPERTIES DRAVLO_LINKED_STATICALLY ON)
    set(DRAVLO_LINKED_STATICALLY ON PARENT_SCOPE)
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
  else()
    message(WARNING "The toolchain cannot link a static PIE; ${target} is linked dynamically "
                    "(set DRAVLO_HARDENING=OFF for a static binary without PIE).")
  endif()
endfunction()
