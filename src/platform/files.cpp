// SPDX-License-Identifier: MIT
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/path_parts.h"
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

// Whether `directory` is one that everybody may write but only owners may rename or remove in
// (world-writable and sticky, as /tmp): a name there may be anyone's plant.
bool Shared(const std::string& directory, struct stat& info) {
  return stat(directory.c_str(), &info) == 0 && (info.st_mode & S_ISVTX) != 0 &&
         (info.st_mode & S_IWOTH) != 0;
}

// Whether the entry `path` may be taken for the name: anywhere but in a shared directory, where
// only an entry of the user's own or of the directory's owner is.
bool Trusted(const std::string& path) {
  struct stat directory {};
  if (!Shared(DirectoryOf(path), directory)) return true;
  struct stat entry {};
  if (lstat(path.c_str(), &entry) != 0) return true;
  return entry.st_uid == geteuid() || entry.st_uid == directory.st_uid;
}

// An entry found only by its case, where it may be taken.
bool TwinExists(const std::string& path) {
  return Exists(path) && Trusted(path);
}

struct Found {
  std::string path;
  bool twin = false;  // its last component was found only by its case
};

Found Resolve(const std::string& typed) {
  if (typed.empty()) return {typed};
  if (Exists(typed)) return {typed};
  if (const std::string upper = text::UpperName(typed); TwinExists(upper)) return {upper, true};

  std::vector<std::string_view> parts = Components(typed);
  std::string directory = typed.front() == '/' ? "/" : "";
  bool twin = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string upper = text::UpperName(parts[i]);
    std::string candidate = Join(directory, parts[i]);
    twin = true;
    if (Exists(candidate)) {
      directory = candidate;
      twin = false;
    } else if (TwinExists(Join(directory, upper))) {
      directory = Join(directory, upper);
    } else if (auto found = FindIgnoringCase(directory, upper);
               found && TwinExists(Join(directory, *found))) {
      directory = Join(directory, *found);
    } else if (i + 1 == parts.size()) {
      return {candidate};  // a new file, created under its name as typed
    } else {
      return {typed};
    }
  }
  return {directory, twin};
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

ResolvedName ResolveName(const FileName& name, NameUse use) {
  // The user's own file under the name as typed (not a link) is what it is everywhere.
  if (struct stat typed{}; !name.typed.empty() && !name.typed.ends_with('/') &&
                           lstat(name.typed.c_str(), &typed) == 0 && !S_ISLNK(typed.st_mode) &&
                           typed.st_uid == geteuid())
    return {name.typed, kSucceeded, S_ISREG(typed.st_mode)};
  Found found = Resolve(name.typed);
  std::string& resolved = found.path;
  // A directory's name stays one: `sub/` never becomes the file `sub`.
  if (name.typed.ends_with('/')) {
    if (!resolved.ends_with('/')) resolved.push_back('/');
    return {resolved, kSucceeded};
  }
  struct stat entry {};
  if (lstat(resolved.c_str(), &entry) != 0) return {resolved, kSucceeded};
  // A twin is written only when it is the user's own; else the name as typed is a new file.
  if (use == NameUse::Write && found.twin && entry.st_uid != geteuid()) {
    const std::string directory = DirectoryOf(resolved);
    resolved = Join(directory == "." && !name.typed.starts_with("./") ? "" : directory,
                    BaseOf(name.typed));
    if (lstat(resolved.c_str(), &entry) != 0) return {resolved, kSucceeded};
  }
  struct stat directory {};
  if (Shared(DirectoryOf(resolved), directory)) {
    // Another user's link is never followed there, another user's file never written.
    if (S_ISLNK(entry.st_mode) && entry.st_uid != geteuid()) return {resolved, {EACCES}};
    if (use == NameUse::Write && entry.st_uid != geteuid() && entry.st_uid != directory.st_uid)
      return {resolved, {EACCES}};
  }
  return {resolved, kSucceeded};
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

NamedFile LookUpName(const FileName& name, NameUse use, std::string& path) {
  // The user's own file as typed (not a link) is what ResolveName gives back for it: looked up
  // once.
  if (struct stat info{}; !name.typed.empty() && lstat(name.typed.c_str(), &info) == 0 &&
                          !S_ISLNK(info.st_mode) && info.st_uid == geteuid()) {
    path = name.typed;
    return Described(info);
  }
  const ResolvedName resolved = ResolveName(name, use);
  path = resolved.path;
  if (resolved.error) {
    NamedFile refused;
    refused.kind = NamedFile::Kind::Unreachable;
    refused.error = resolved.error;
    return refused;
  }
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
