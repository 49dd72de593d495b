// SPDX-License-Identifier: MIT
// The two parts of a path that the saves and the lock need: the directory that holds the file,
// and the file's own name in it.
#pragma once

#include <string>

namespace dravlo::platform {

// The directory part: "." for a bare name, "/" for a name right under the root.
inline std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The name after the last slash.
inline std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace dravlo::platform
