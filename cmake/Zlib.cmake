# SPDX-License-Identifier: MIT
# zlib, for the CRC-32 of the check value: the target dravlo_zlib. A program linked statically
# (the default dravlo binary, DRAVLO_LINKED_STATICALLY set on it) takes zlib's archive, so that
# it still loads no shared library; every other program, and dravlo with DRAVLO_STATIC=OFF as a
# distribution builds it, takes the shared library, so that zlib's updates reach it.
find_package(ZLIB REQUIRED)

add_library(dravlo_zlib INTERFACE)
target_include_directories(dravlo_zlib INTERFACE ${ZLIB_INCLUDE_DIRS})
if(DRAVLO_STATIC)
  find_library(DRAVLO_ZLIB_ARCHIVE NAMES libz.a HINTS ${ZLIB_LIBRARY_DIRS}
               DOC "zlib's static archive, linked into the static dravlo binary")
  if(NOT DRAVLO_ZLIB_ARCHIVE)
    message(FATAL_ERROR "DRAVLO_STATIC is on, but zlib's static archive (libz.a) was not found.\n"
                        "Install it (on Debian: apt-get install zlib1g-dev), point "
                        "DRAVLO_ZLIB_ARCHIVE at it, or configure with -DDRAVLO_STATIC=OFF.")
  endif()
  target_link_libraries(dravlo_zlib INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:DRAVLO_LINKED_STATICALLY>>,${DRAVLO_ZLIB_ARCHIVE},ZLIB::ZLIB>")
else()
  target_link_libraries(dravlo_zlib INTERFACE ZLIB::ZLIB)
endif()
