#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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
    if (text::UpperText(name) != upperEntry) continue;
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

int CloseChecked(int fd) {
  if (close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// Writes all of `data`; 0 or the error number.
int WriteAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = write(fd, at, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Reads up to `size` bytes; the number read, or -1 on an error.
ssize_t ReadFully(int fd, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  std::size_t total = 0;
  while (total < size) {
    ssize_t got = read(fd, at + total, size - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(total);
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name finally stands for, links followed; the name itself when it does not exist.
std::string FinalTarget(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

void SyncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems cannot sync a directory; the rename stands either way
  close(fd);
}

}  // namespace

std::string ResolveName(const FileName& name) {
  if (name.shown.empty()) return name.shown;
  if (Exists(name.shown)) return name.shown;
  if (Exists(name.typed)) return name.typed;

  std::vector<std::string_view> parts = Components(name.typed);
  std::string directory = name.typed.front() == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string upper = text::UpperText(parts[i]);
    std::string candidate = Join(directory, parts[i]);
    if (Exists(candidate)) {
      directory = candidate;
    } else if (Exists(Join(directory, upper))) {
      directory = Join(directory, upper);
    } else if (auto found = FindIgnoringCase(directory, upper)) {
      directory = Join(directory, *found);
    } else if (i + 1 == parts.size()) {
      return Join(directory, upper);  // a new file, created under the upper-cased name
    } else {
      return name.shown;
    }
  }
  return directory;
}

std::optional<std::uint64_t> RegularFileSize(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a;
  struct stat b;
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

BlockRead ReadBlock(const std::string& path, std::span<std::uint8_t> block) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return {ReadResult::OpenFailed};
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return {ReadResult::OpenFailed};

  ReadResult result = ReadResult::Ok;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
      static_cast<std::uint64_t>(opened.st_size) != block.size()) {
    result = ReadResult::ReadFailed;  // it changed since its size was tested
  } else if (ReadFully(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) {
    result = ReadResult::ReadFailed;
  }
  return {result, CloseChecked(fd)};
}

ReplaceResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> data,
                          const std::function<bool(std::span<const std::uint8_t>)>& verify) {
  const std::string target = FinalTarget(path);
  const std::string directory = DirectoryOf(target);
  std::string temporary =
      Join(directory, std::string(".").append(BaseOf(target)).append(".XXXXXX"));
  int fd = mkstemp(temporary.data());
  if (fd < 0) return ReplaceResult::CreateFailed;

  auto fail = [&](bool open) {
    if (open) close(fd);
    unlink(temporary.c_str());
    return ReplaceResult::WriteFailed;
  };

  struct stat old;
  mode_t mode = 0666;
  if (stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  if (fchmod(fd, mode) != 0) return fail(true);
  if (WriteAll(fd, data.data(), data.size()) != 0) return fail(true);
  if (fsync(fd) != 0) return fail(true);

  // Read the file back as it now stands on disk.
  std::vector<std::uint8_t> back(data.size() + 1);
  struct stat written;
  if (fstat(fd, &written) != 0 || static_cast<std::uint64_t>(written.st_size) != data.size())
    return fail(true);
  if (lseek(fd, 0, SEEK_SET) != 0) return fail(true);
  ssize_t got = ReadFully(fd, back.data(), back.size());
  if (got != static_cast<ssize_t>(data.size())) return fail(true);
  back.resize(data.size());
  if (!verify(back)) return fail(true);

  if (CloseChecked(fd) != 0) return fail(false);
  if (rename(temporary.c_str(), target.c_str()) != 0) return fail(false);
  SyncDirectory(directory);
  return ReplaceResult::Ok;
}

WholeFile ReadWholeFile(const std::string& path) {
  WholeFile file;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return file;
  }
  file.opened = true;
  if (S_ISREG(info.st_mode) && info.st_size > 0)
    file.content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  while (true) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.readError = errno;
      break;
    }
    if (got == 0) break;
    file.content.append(buffer, static_cast<std::size_t>(got));
  }
  if (int error = CloseChecked(fd); error != 0 && file.readError == 0) file.readError = error;
  return file;
}

TextFileWriter::~TextFileWriter() {
  if (fd_ >= 0) close(fd_);
}

bool TextFileWriter::Create(const std::string& path) {
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

int TextFileWriter::Write(std::string_view bytes) {
  return WriteAll(fd_, bytes.data(), bytes.size());
}

int TextFileWriter::Close() {
  int fd = fd_;
  fd_ = -1;
  return CloseChecked(fd);
}

}  // namespace dravlo::platform
