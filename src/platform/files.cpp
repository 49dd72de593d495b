// SPDX-License-Identifier: MIT
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "text/strings.h"

namespace dravlo::platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& directory, std::string_view entry) {
  if (directory.empty()) return std::string(entry);
  if (directory.back() == '/') return directory + std::string(entry);
  return directory + "/" + std::string(entry);
}

// The entry of `directory` whose upper-cased name equals `upperEntry`; the smallest such name
// when several do, so the choice does not depend on the directory's order.
std::optional<std::string> FindIgnoringCase(const std::string& directory,
                                            const std::string& upperEntry) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (text::UpperName(name) != upperEntry) continue;
    if (!found || name < *found) found = std::string(name);
  }
  closedir(dir);
  return found;
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Resolve(const std::string& typed) {
  if (typed.empty()) return typed;
  if (Exists(typed)) return typed;
  if (const std::string upper = text::UpperName(typed); Exists(upper)) return upper;

  std::vector<std::string_view> parts = Components(typed);
  std::string directory = typed.front() == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string upper = text::UpperName(parts[i]);
    std::string candidate = Join(directory, parts[i]);
    if (Exists(candidate)) {
      directory = candidate;
    } else if (Exists(Join(directory, upper))) {
      directory = Join(directory, upper);
    } else if (auto found = FindIgnoringCase(directory, upper)) {
      directory = Join(directory, *found);
    } else if (i + 1 == parts.size()) {
      return candidate;  // a new file, created under its name as typed
    } else {
      return typed;
    }
  }
  return directory;
}

NamedFile Described(const struct stat& info) {
  NamedFile file;
  file.kind = S_ISREG(info.st_mode) ? NamedFile::Kind::Regular : NamedFile::Kind::Other;
  file.size = static_cast<std::uint64_t>(info.st_size);
  file.writeBit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  file.identity = IdentityOf(info);
  return file;
}

}  // namespace

std::string ResolveName(const FileName& name) {
  std::string resolved = Resolve(name.typed);
  // A directory's name stays one: `sub/` never becomes the file `sub`.
  if (name.typed.ends_with('/') && !resolved.ends_with('/')) resolved.push_back('/');
  return resolved;
}

NamedFile LookUp(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return Described(info);
  NamedFile file;
  if (errno != ENOENT) {
    file.kind = NamedFile::Kind::Unreachable;
    file.error = {errno};
  } else if (struct stat link{}; lstat(path.c_str(), &link) == 0) {
    file.kind = NamedFile::Kind::DanglingLink;
  }
  return file;
}

NamedFile LookUpName(const FileName& name, std::string& path) {
  // A name that exists as typed is what ResolveName gives back for it.
  if (struct stat info{}; !name.typed.empty() && stat(name.typed.c_str(), &info) == 0) {
    path = name.typed;
    return Described(info);
  }
  path = ResolveName(name);
  return LookUp(path);
}

NamedFile LookUpStandardOutput() {
  struct stat info {};
  if (fstat(kStandardOutput, &info) == 0) return Described(info);
  NamedFile file;
  file.kind = NamedFile::Kind::Unreachable;
  file.error = {errno};
  return file;
}

}  // namespace dravlo::platform
