# SPDX-License-Identifier: MIT
# The files Debian wants in /usr/share/doc/dravlo: the copyright file in the machine-readable
# format (for every install; it holds the licence), the upstream changelog as changelog.gz, and
# the Debian changelog (component "debian", which only the package installs). The copyright
# file and the Debian changelog name DRAVLO_CONTACT, the package's Maintainer.

# The default names no person; whoever builds a package for others sets their own, for example
#   cmake --preset package -DDRAVLO_CONTACT="Jane Doe <jane@example.org>"
set(contact_default "DRAVLO maintainers <maintainers@dravlo.invalid>")
set(DRAVLO_CONTACT "${contact_default}" CACHE STRING "Maintainer of the packages, as Name <address>")
# Build directories configured before the contact had an address keep the old default in their
# cache: it gives way to the new one.
if(DRAVLO_CONTACT STREQUAL "The DRAVLO authors")
  set_property(CACHE DRAVLO_CONTACT PROPERTY VALUE "${contact_default}")
endif()
if(NOT DRAVLO_CONTACT MATCHES "^[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "DRAVLO_CONTACT must read Name <address>, not \"${DRAVLO_CONTACT}\".")
endif()
# Upstream version and package revision; cmake/Packaging.cmake gives CPack the same revision.
set(DRAVLO_DEBIAN_REVISION 1)
set(DRAVLO_DEBIAN_VERSION "${PROJECT_VERSION}-${DRAVLO_DEBIAN_REVISION}")

# The release date as a changelog trailer wants it: "Sun, 20 Dec 2026 00:00:00 +0000".
function(dravlo_rfc2822_date iso result)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "DRAVLO_RELEASE_DATE must read YYYY-MM-DD, not \"${iso}\".")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  # Day of the week by Sakamoto's method, 0 for Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  set(${result} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
dravlo_rfc2822_date("${DRAVLO_RELEASE_DATE}" DRAVLO_RELEASE_DATE_RFC2822)

# The release date's midnight UTC in seconds since 1970, the packages' dates when the environment
# sets no SOURCE_DATE_EPOCH (cmake/CPackProjectConfig.cmake.in). Days from the civil date by
# Hinnant's method, the year counted from March.
function(dravlo_epoch_of_date iso result)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" ignored "${iso}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(year ${CMAKE_MATCH_1})
  set(shift 9)
  if(month GREATER 2)
    set(shift -3)
  else()
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * (${month} + ${shift}) + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "${days} * 86400")
  set(${result} ${seconds} PARENT_SCOPE)
endfunction()
dravlo_epoch_of_date("${DRAVLO_RELEASE_DATE}" DRAVLO_RELEASE_EPOCH)

find_program(DRAVLO_GZIP gzip REQUIRED)
# gzip -9n: the best compression, no name or time stamp inside, as Debian wants it.
function(dravlo_gzip file)
  execute_process(COMMAND "${DRAVLO_GZIP}" -9nkf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endfunction()

# The licence's text, indented as the copyright format wants it (an empty line becomes " .").
file(STRINGS LICENSE licence_lines)
# The permission notice starts at "Permission is hereby granted"; the copyright line above it is
# the copyright file's own field.
set(permission_lines "")
set(in_permission OFF)
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^Permission is hereby granted")
    set(in_permission ON)
  endif()
  if(in_permission)
    list(APPEND permission_lines "${line}")
  endif()
endforeach()
set(DRAVLO_LICENSE_TEXT "")
foreach(line IN LISTS permission_lines)
  if(line STREQUAL "")
    string(APPEND DRAVLO_LICENSE_TEXT " .\n")
  else()
    string(APPEND DRAVLO_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" DRAVLO_LICENSE_TEXT "${DRAVLO_LICENSE_TEXT}")

set(debian_dir "${PROJECT_BINARY_DIR}/debian")
configure_file(cmake/debian/copyright.in "${debian_dir}/copyright" @ONLY)
configure_file(cmake/debian/changelog.Debian.in "${debian_dir}/changelog.Debian" @ONLY)
# The Debian changelog keeps an entry for every package revision, newest first: a new version
# or release date in CMakeLists.txt needs its entry there before anything is built.
file(STRINGS "${debian_dir}/changelog.Debian" debian_entries REGEX "^(dravlo \\(| -- )")
list(GET debian_entries 0 newest_entry)
list(GET debian_entries 1 newest_trailer)
string(REGEX REPLACE "^dravlo \\(([^)]*)\\) .*" "\\1" newest_version "${newest_entry}")
string(REGEX REPLACE "^ -- .*  " "" newest_date "${newest_trailer}")
if(NOT newest_version STREQUAL DRAVLO_DEBIAN_VERSION
   OR NOT newest_date STREQUAL DRAVLO_RELEASE_DATE_RFC2822)
  message(FATAL_ERROR
    "cmake/debian/changelog.Debian.in must open with the entry of ${DRAVLO_DEBIAN_VERSION} "
    "dated ${DRAVLO_RELEASE_DATE_RFC2822}, not \"${newest_entry}\" of \"${newest_trailer}\".")
endif()
dravlo_gzip("${debian_dir}/changelog.Debian")
configure_file(CHANGELOG.md "${debian_dir}/changelog" COPYONLY)
dravlo_gzip("${debian_dir}/changelog")

install(FILES "${debian_dir}/copyright" "${debian_dir}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES "${debian_dir}/changelog.Debian.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
