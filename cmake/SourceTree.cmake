# SPDX-License-Identifier: MIT
# dravlo_copy_tracked_files(<source-dir> <tree>): makes <tree> a copy of the files that git
# tracks in <source-dir>, as they are in the work tree, and nothing else. The source tarball is
# packed from it, so a file that git does not know (a user's configuration with its passwords,
# an editor's backup, an object file) can never go into a release.
function(dravlo_copy_tracked_files source_dir tree)
  find_program(DRAVLO_GIT git)
  if(NOT DRAVLO_GIT)
    message(FATAL_ERROR "The source tarball is made from the files git tracks, but git is not installed.")
  endif()
  # core.quotePath=false leaves non-ASCII names as they are; a name git still quotes (one with a
  # control character, a quote or a backslash) is refused below rather than guessed at.
  execute_process(
    COMMAND "${DRAVLO_GIT}" -c core.quotePath=false ls-files --cached
    WORKING_DIRECTORY "${source_dir}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE error
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR
      "The source tarball is made from the files git tracks, but ${source_dir} is not a git "
      "work tree (${error}). Make it from a clone of the repository.")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" files "${listing}")
  if(NOT files)
    message(FATAL_ERROR "git tracks no files in ${source_dir}.")
  endif()

  file(REMOVE_RECURSE "${tree}")
  foreach(file IN LISTS files)
    if(file STREQUAL "")
      continue()
    endif()
    if(file MATCHES "^\"" OR file MATCHES "\\\\;")
      message(FATAL_ERROR "The tracked file ${file} has a name the source tarball does not take.")
    endif()
    if(NOT EXISTS "${source_dir}/${file}" AND NOT IS_SYMLINK "${source_dir}/${file}")
      message(FATAL_ERROR
        "${file} is tracked by git but missing from the work tree: restore it (git checkout -- "
        "${file}) or remove it from git before making the source tarball.")
    endif()
    get_filename_component(directory "${file}" DIRECTORY)
    file(COPY "${source_dir}/${file}" DESTINATION "${tree}/${directory}")
  endforeach()
endfunction()
