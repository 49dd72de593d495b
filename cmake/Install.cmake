# SPDX-License-Identifier: MIT
# What `cmake --install` and the packages put where: the binary, its manual page (with the
# version and the documentation's installed place filled in, gzip-compressed), the
# documentation with the examples, the copyright file and the changelog, the git kit
# (share/dravlo/git), and the bash completion.
include(GNUInstallDirs)

install(TARGETS dravlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

include(cmake/DebianFiles.cmake)

# The manual page names the installed documentation, so it is written for this prefix.
set(DRAVLO_DOC_DIR "${CMAKE_INSTALL_FULL_DOCDIR}")
set(DRAVLO_GIT_KIT_DIR "${CMAKE_INSTALL_FULL_DATADIR}/dravlo/git")
configure_file(docs/dravlo.1.in ${PROJECT_BINARY_DIR}/dravlo.1 @ONLY)
dravlo_gzip(${PROJECT_BINARY_DIR}/dravlo.1)
install(FILES ${PROJECT_BINARY_DIR}/dravlo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The documentation lies in one directory when installed: the README's links into docs/ lead to
# the pages beside it, and its link to the changelog to changelog.gz.
file(READ README.md readme)
string(REPLACE "[docs/" "[" readme "${readme}")
string(REPLACE "](docs/" "](" readme "${readme}")
string(REPLACE "](CHANGELOG.md)" "](changelog.gz)" readme "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/doc/README.md "${readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
install(FILES ${PROJECT_BINARY_DIR}/doc/README.md docs/REFERENCE.md docs/KEYWORDS.md
              docs/GUARANTEES.md docs/BUILDING.md docs/PERFORMANCE.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
include(cmake/GitKit.cmake)

install(FILES contrib/bash-completion/dravlo
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
