# SPDX-License-Identifier: MIT
# What `cmake --install` and the packages put where: the binary, its manual page (with the
# version and the documentation's installed place filled in, gzip-compressed), the
# documentation with the examples, the copyright file and the changelog, the git kit, and the
# bash completion.
include(GNUInstallDirs)

install(TARGETS dravlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

include(cmake/DebianFiles.cmake)

# The manual page names the installed documentation, so it is written for this prefix.
set(DRAVLO_DOC_DIR "${CMAKE_INSTALL_FULL_DOCDIR}")
configure_file(docs/dravlo.1 ${PROJECT_BINARY_DIR}/dravlo.1 @ONLY)
dravlo_gzip(${PROJECT_BINARY_DIR}/dravlo.1)
install(FILES ${PROJECT_BINARY_DIR}/dravlo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md docs/KEYWORDS.md docs/GUARANTEES.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(PROGRAMS contrib/git/dravlo-textconv DESTINATION ${CMAKE_INSTALL_DOCDIR}/contrib/git)
install(FILES contrib/git/gitattributes DESTINATION ${CMAKE_INSTALL_DOCDIR}/contrib/git)

install(FILES contrib/bash-completion/dravlo
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
