// SPDX-License-Identifier: MIT
// File names from the command line and the files they lead to, in DOS terms on a POSIX file
// system.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace dravlo::platform {

// A file name from the command line, whole: as typed, as the console shows it, and upper-cased
// in the code page (as the export writes it into the text file's head).
struct FileName {
  std::string typed;
  std::string shown;
  std::string upper;
};

// An existing file is found by the name as typed first, then upper-cased, then, component by
// component, by an entry of its directory that upper-cases to the same (the smallest such name
// when several do). Names are upper-cased in the code page, but a UTF-8 name beyond ASCII only
// in its ASCII letters, so that `bär` never finds `bår`. A file that does not exist yet keeps its
// last component as typed, inside its directory found the same way.
std::string ResolveName(const FileName& name);

// What a name leads to now, symbolic links followed.
struct NamedFile {
  enum class Kind {
    Missing,       // nothing under the name
    DanglingLink,  // a symbolic link that leads nowhere yet
    Regular,
    Other,  // a directory, a FIFO, a device
  };
  Kind kind;
  struct stat info {};  // for `Regular` and `Other`
};
NamedFile LookUp(const std::string& path);

}  // namespace dravlo::platform
