# SPDX-License-Identifier: MIT
# Run by cpack after it has written the packages (CPACK_POST_BUILD_SCRIPTS): repacks each so
# that the same source gives the same package byte for byte on any machine, in any directory,
# on any file system. Their dates are SOURCE_DATE_EPOCH (cmake/CPackProjectConfig.cmake.in sets
# it) already; what else CPack takes from the build directory's file system is set here.
#
# A .deb: CPack's Installed-Size adds up the sizes of the package's directories as the file
# system reports them (4 KiB each on ext4, a few bytes on tmpfs). It is rebuilt by dpkg-deb
# (which the package build has already, beside dpkg-shlibdeps) with Installed-Size reckoned as
# dpkg-gencontrol reckons it: each file in whole KiB, one KiB for each directory; dpkg-deb sorts
# the files and makes root their owner.
#
# A .tar.gz: CPack writes the files in the order the file system lists a directory. It is
# rewritten by GNU tar in the order of the names, owned by root, dated SOURCE_DATE_EPOCH, and
# compressed by gzip without a name or a time stamp.
find_program(DRAVLO_DPKG_DEB dpkg-deb REQUIRED)

function(dravlo_installed_size tree result)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${tree}/*")
  set(kib 1)
  foreach(entry IN LISTS entries)
    file(RELATIVE_PATH name "${tree}" "${entry}")
    if(name MATCHES "^DEBIAN(/|$)")
      continue()
    endif()
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${entry}" bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  set(${result} ${kib} PARENT_SCOPE)
endfunction()

function(dravlo_repack_run)
  execute_process(${ARGN} RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Repacking failed (${error}): ${ARGN}")
  endif()
endfunction()

# Every file of <tree> dated SOURCE_DATE_EPOCH: dpkg-deb and tar only lower later dates to it,
# and what was just written or unpacked bears the clock's, which may lie before it too.
function(dravlo_date_tree tree)
  dravlo_repack_run(COMMAND find "${tree}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +)
endfunction()

function(dravlo_repack_deb package tree)
  dravlo_repack_run(COMMAND "${DRAVLO_DPKG_DEB}" --raw-extract "${package}" "${tree}")
  dravlo_installed_size("${tree}" kib)
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control
         "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  dravlo_date_tree("${tree}")
  dravlo_repack_run(COMMAND "${DRAVLO_DPKG_DEB}" --root-owner-group -Zgzip --build "${tree}"
                            "${package}" OUTPUT_QUIET)
  message(STATUS "${package}: Installed-Size ${kib} KiB, rebuilt by dpkg-deb")
endfunction()

function(dravlo_repack_tarball package tree)
  file(MAKE_DIRECTORY "${tree}")
  dravlo_repack_run(COMMAND "${DRAVLO_TAR}" -xpzf "${package}" -C "${tree}")
  file(GLOB top RELATIVE "${tree}" "${tree}/*")
  dravlo_repack_run(
    COMMAND "${DRAVLO_TAR}" --format=gnu --sort=name "--mtime=@$ENV{SOURCE_DATE_EPOCH}"
            --owner=0 --group=0 --numeric-owner -cf - -C "${tree}" ${top}
    COMMAND "${DRAVLO_GZIP_FOR_REPACK}" -9n
    OUTPUT_FILE "${package}")
  message(STATUS "${package}: rewritten in the order of the names")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/repack")
  file(REMOVE_RECURSE "${tree}")
  if(package MATCHES "\\.deb$")
    dravlo_repack_deb("${package}" "${tree}")
  elseif(package MATCHES "\\.tar\\.gz$")
    find_program(DRAVLO_TAR tar REQUIRED)
    find_program(DRAVLO_GZIP_FOR_REPACK gzip REQUIRED)
    dravlo_repack_tarball("${package}" "${tree}")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
