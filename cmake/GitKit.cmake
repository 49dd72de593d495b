# SPDX-License-Identifier: MIT
# The git kit (contrib/git): the textconv filter, the merge driver, the gitattributes and a
# gitconfig snippet that names the two scripts by their full path. It is installed in
# <prefix>/share/dravlo/git, outside the documentation, so that it survives images that leave
# out /usr/share/doc; the scripts find the dravlo binary at <prefix>/bin beside it. The gitconfig
# is written when it is installed, for the prefix it is installed to (cmake --install --prefix
# included), and for the tests in the build tree, for a copy of the kit there.
set(DRAVLO_GIT_KIT_DESTINATION "${CMAKE_INSTALL_DATADIR}/dravlo/git")
set(kit_scripts contrib/git/dravlo-textconv contrib/git/dravlo-merge)

install(PROGRAMS ${kit_scripts} DESTINATION ${DRAVLO_GIT_KIT_DESTINATION})
install(FILES contrib/git/gitattributes DESTINATION ${DRAVLO_GIT_KIT_DESTINATION})
if(IS_ABSOLUTE "${DRAVLO_GIT_KIT_DESTINATION}")
  set(kit_dir_at_install "${DRAVLO_GIT_KIT_DESTINATION}")
else()
  set(kit_dir_at_install "\${CMAKE_INSTALL_PREFIX}/${DRAVLO_GIT_KIT_DESTINATION}")
endif()
install(CODE "
  set(DRAVLO_GIT_KIT_DIR \"${kit_dir_at_install}\")
  set(gitconfig \"\$ENV{DESTDIR}\${DRAVLO_GIT_KIT_DIR}/gitconfig\")
  message(STATUS \"Installing: \${gitconfig}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/contrib/git/gitconfig.in\" \"\${gitconfig}\" @ONLY)
")

# The build tree's kit, which the tests set up as a user does.
set(DRAVLO_BUILD_GIT_KIT_DIR "${PROJECT_BINARY_DIR}/git-kit")
function(dravlo_build_git_kit)
  foreach(file ${kit_scripts} contrib/git/gitattributes)
    get_filename_component(name "${file}" NAME)
    configure_file("${file}" "${DRAVLO_BUILD_GIT_KIT_DIR}/${name}" COPYONLY)
  endforeach()
  set(DRAVLO_GIT_KIT_DIR "${DRAVLO_BUILD_GIT_KIT_DIR}")
  configure_file(contrib/git/gitconfig.in "${DRAVLO_BUILD_GIT_KIT_DIR}/gitconfig" @ONLY)
endfunction()
dravlo_build_git_kit()
