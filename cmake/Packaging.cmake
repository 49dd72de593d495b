# SPDX-License-Identifier: MIT
# CPack: a Debian package of what cmake/Install.cmake installs, and a source tarball.
#   cmake --workflow --preset package     (build/package/dravlo_<version>-1_<arch>.deb, its
#                                          debug symbols in build/package/debug/, and
#                                          build/package/dravlo-<version>.tar.gz)
# The package preset builds dravlo dynamically linked (DRAVLO_STATIC=OFF), so that the C and
# C++ libraries and zlib come from the system with their security updates, as Debian wants it;
# a static binary would have to name them in Built-Using and would keep their old code.
set(CPACK_PACKAGE_NAME dravlo)
set(CPACK_PACKAGE_VENDOR "The DRAVLO authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "edit the Corvane configuration file as a text file")
set(CPACK_PACKAGE_DESCRIPTION
    "DRAVLO exports the binary configuration file of the Corvane communications\n\
program (version 1.51, CORVANE.CFG) to a text file of keyword lines, and\n\
imports such a text file back, changing only the settings that it names.\n\
A git kit shows the changes of a configuration as changed settings and\n\
merges two branches that changed different settings.")
# DRAVLO_CONTACT: cmake/DebianFiles.cmake.
set(CPACK_PACKAGE_CONTACT "${DRAVLO_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
# The Debian package holds what `cmake --install` writes for this build's prefix, the prefix
# that the manual page names (the package preset configures /usr), and the Debian changelog;
# see cmake/CPackProjectConfig.cmake.in.
configure_file(cmake/CPackProjectConfig.cmake.in ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

# Not a native Debian package: the upstream version and a package revision.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The git kit runs git and iconv (libc-bin, always there); bash-completion loads the completion.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "git, bash-completion")
# The binary goes in stripped as dh_strip does it; its debug symbols are kept beside the package
# in build/package/debug/usr/lib/debug/.build-id/ (cmake/debian/strip.cmake). CPack's own
# dbgsym package (CPACK_DEBIAN_DEBUGINFO_PACKAGE) is not used: CMake 3.25 writes its md5sums
# with the build directory's absolute paths, which dpkg and lintian reject.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/debian/strip.cmake")
# The packages repacked so that nothing of the build directory's file system goes in: the
# package's Installed-Size, the tarball's order (cmake/Repack.cmake).
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/Repack.cmake")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}")
# The tarball holds the files of the commit checked out, HEAD: cmake/CPackProjectConfig.cmake.in
# packs them as git archive writes them (cmake/SourceTree.cmake) instead of the source
# directory, and warns when the work tree has local changes, which stay out.

# The values reach CPack as written here.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
