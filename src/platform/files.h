// File names from the command line and the files they lead to, in DOS terms on a POSIX file
// system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravlo::platform {

// A file name from the command line: as typed (cut to 80) and upper-cased (as shown).
struct FileName {
  std::string typed;
  std::string shown;
};

// DOS names ignore case. An existing file is found whatever the case of its letters: the
// upper-cased name first, then the name as typed, then, component by component, an entry of its
// directory that upper-cases to the same. A file that does not exist yet gets the upper-cased
// last component in its (found) directory.
std::string ResolveName(const FileName& name);

// The size of a regular file; nothing for a name that does not exist or is no regular file.
std::optional<std::uint64_t> RegularFileSize(const std::string& path);

}  // namespace dravlo::platform
