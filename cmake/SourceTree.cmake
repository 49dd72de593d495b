# SPDX-License-Identifier: MIT
# dravlo_export_commit(<source-dir> <tree>): makes <tree> the files of the commit checked out in
# <source-dir> (HEAD), as git archive writes them, and nothing else. The source tarball is packed
# from it, so that it holds what was committed: never a file git does not know (a user's
# configuration with its passwords, an editor's backup, an object file), nor a local change of a
# tracked file, which is named in a warning instead.
function(dravlo_git source_dir output)
  execute_process(COMMAND "${DRAVLO_GIT}" -c core.quotePath=false ${ARGN}
                  WORKING_DIRECTORY "${source_dir}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR
      "The source tarball is made from a git commit, but git ${command} fails in ${source_dir} "
      "(${error}). Make it from a clone of the repository.")
  endif()
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

function(dravlo_export_commit source_dir tree)
  find_program(DRAVLO_GIT git)
  if(NOT DRAVLO_GIT)
    message(FATAL_ERROR "The source tarball is made from a git commit, but git is not installed.")
  endif()
  # The source directory must be the top of its own work tree: an unpacked tarball inside another
  # repository's work tree would otherwise be packed as that repository's commit.
  execute_process(COMMAND "${DRAVLO_GIT}" rev-parse --show-toplevel
                  WORKING_DIRECTORY "${source_dir}"
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${source_dir}" source_path)
  if(top)
    file(REAL_PATH "${top}" top)
  endif()
  if(NOT top STREQUAL source_path)
    message(FATAL_ERROR
      "${source_dir} is not a git clone (an unpacked source tarball, say): the source tarball is "
      "made from a commit, in a clone of the repository. The Debian package needs no clone: "
      "cpack --preset package.")
  endif()
  dravlo_git("${source_dir}" commit rev-parse --verify --short "HEAD^{commit}")
  string(STRIP "${commit}" commit)
  # A change in the work tree or the index of a tracked file stays out: the tarball is the commit.
  dravlo_git("${source_dir}" changes status --porcelain --untracked-files=no)
  if(NOT changes STREQUAL "")
    string(REGEX REPLACE "(^|\n)...([^\n]+)" "\\1  \\2" changes "${changes}")
    message(WARNING
      "The work tree differs from the commit ${commit} (HEAD) in:\n${changes}"
      "The source tarball holds the commit HEAD, not these local changes: commit them first "
      "for a tarball that has them.")
  endif()

  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}")
  # No line-end conversion of this machine's git configuration: the files as committed.
  dravlo_git("${source_dir}" ignored -c core.autocrlf=false archive --format=tar
             "--output=${tree}.tar" HEAD)
  file(ARCHIVE_EXTRACT INPUT "${tree}.tar" DESTINATION "${tree}")
  file(REMOVE "${tree}.tar")
  message(STATUS "The source tarball holds the commit ${commit}")
endfunction()
