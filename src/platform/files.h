// SPDX-License-Identifier: MIT
// File names from the command line and the files they lead to, in DOS terms on a POSIX file
// system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_handle.h"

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
// last component as typed, inside its directory found the same way. A name ending in '/' names a
// directory and keeps its '/'.
//
// Names in shared directories: a file found only by its case (a twin) is written only when it
// is the user's own; otherwise the name as typed is a new file. In a world-writable sticky
// directory (/tmp) a file that belongs neither to the user nor to the directory's owner is never
// taken as a twin and never written (EACCES), and another user's symbolic link there is never
// followed (EACCES), whatever fs.protected_regular and fs.protected_symlinks say.
enum class NameUse { Read, Write };
struct ResolvedName {
  std::string path;
  SysError error;  // EACCES: the name may not be used so
  // The name was looked up as a regular file (which opening does not wait for); false when
  // it is something else or was not looked at as such.
  bool regular = false;
};
ResolvedName ResolveName(const FileName& name, NameUse use);

// What a name leads to now, symbolic links followed.
struct NamedFile {
  enum class Kind {
    Missing,       // nothing under the name
    DanglingLink,  // a symbolic link that leads nowhere yet
    Regular,
    Other,        // a directory, a FIFO, a device
    Unreachable,  // the name cannot lead to a file: a part of it is no directory, it is too long
  };
  Kind kind = Kind::Missing;
  // For `Regular` and `Other`:
  std::uint64_t size = 0;
  bool writeBit = false;  // its mode lets someone write it (for root too, a file without one is
                          // read-only)
  FileIdentity identity;
  SysError error;  // for `Unreachable`: why
};
NamedFile LookUp(const std::string& path);

// ResolveName and LookUp together, the resolved name in `path`: a name that leads to a file as
// typed is looked up once.
// `Unreachable` with EACCES where ResolveName refuses the name.
NamedFile LookUpName(const FileName& name, NameUse use, std::string& path);

// What standard output writes to, in the same terms.
NamedFile LookUpStandardOutput();

}  // namespace dravlo::platform
