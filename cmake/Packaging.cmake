# SPDX-License-Identifier: MIT
# CPack: a Debian package of what cmake/Install.cmake installs, and a source tarball.
#   cmake --workflow --preset package     (build/package/dravlo_<version>_<arch>.deb and
#                                          build/package/dravlo-<version>.tar.gz)
set(CPACK_PACKAGE_NAME dravlo)
set(CPACK_PACKAGE_VENDOR "The DRAVLO authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "export the Corvane configuration file to an editable text file and import it back")
set(CPACK_PACKAGE_DESCRIPTION
    "DRAVLO turns the binary configuration file of the Corvane communications program\n\
(version 1.51, CORVANE.CFG) into a text file of keyword lines, and imports such a text file\n\
back, changing only the settings that the text names. Comes with a git textconv filter that\n\
shows a configuration's changes as changed settings.")
set(DRAVLO_CONTACT "The DRAVLO authors" CACHE STRING "Maintainer of the packages (Name <mail>)")
set(CPACK_PACKAGE_CONTACT "${DRAVLO_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
# The Debian package holds exactly what `cmake --install` writes for this build's prefix, the
# prefix that the manual page names (the package preset configures /usr); see
# cmake/CPackProjectConfig.cmake.in.
configure_file(cmake/CPackProjectConfig.cmake.in ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the binary links (none for the static binary).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The git kit runs git and iconv (libc-bin, always there); bash-completion loads the completion.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "git, bash-completion")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}")
# The tarball holds exactly the files git tracks: cmake/CPackProjectConfig.cmake.in packs a
# copy of them (cmake/SourceTree.cmake) instead of the source directory.
# The values reach CPack as written here.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
