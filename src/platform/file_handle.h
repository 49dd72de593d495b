// SPDX-License-Identifier: MIT
// An open file that stays open from its read to its save: the identity of what was read (device,
// inode, owner, mode, links) comes from this one descriptor, never from a second look-up by name.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/sys_error.h"

namespace dravlo::platform {

enum class Access { ReadOnly, ReadWrite };

// The standard descriptors, as the run may name them.
enum StandardStream : int { kStandardInput = 0, kStandardOutput = 1, kStandardError = 2 };

// Which file an open file or a name is: its device and inode.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const struct stat& info);

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens `path`, links followed. A file that must be a regular one is opened without waiting,
  // so that a FIFO in its place cannot hang the open; a stream (the import's text file may be a
  // pipe) is opened and read the ordinary way, waiting for its writer.
  enum class Kind { RegularFile, Stream };
  [[nodiscard]] SysError Open(const std::string& path, Access access,
                              Kind kind = Kind::RegularFile);
  // A new file `name` (mode 0600) in the directory open at `directoryFd`; EEXIST when the name
  // is taken.
  [[nodiscard]] SysError CreateIn(int directoryFd, const char* name);
  // The directory `path`, for looking up, creating and renaming names inside it.
  [[nodiscard]] SysError OpenDirectory(const std::string& path);
  // `path` for writing only, created when missing and emptied (a FIFO, a device, a link's
  // missing target).
  [[nodiscard]] SysError OpenForWriting(const std::string& path);
  // A descriptor of its own for the open file `fd`.
  [[nodiscard]] SysError Duplicate(int fd);
  int Fd() const { return fd_; }

  [[nodiscard]] SysError Stat(struct stat& info) const;
  // Reads exactly `into.size()` bytes at `offset`; EIO when the file ends before.
  [[nodiscard]] SysError ReadExactly(std::span<std::uint8_t> into, std::uint64_t offset) const;
  // Up to `into.size()` bytes from the current position; `count` 0 at the end of the file.
  [[nodiscard]] SysError ReadSome(std::span<char> into, std::size_t& count) const;
  [[nodiscard]] SysError WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) const;
  // All of `bytes` at the current position (a pipe or a terminal has no offsets).
  [[nodiscard]] SysError Write(std::span<const std::uint8_t> bytes) const;
  [[nodiscard]] SysError Truncate(std::uint64_t size) const;
  [[nodiscard]] SysError Sync() const;
  // Closes the descriptor (which frees any lock held through it); the error of a failing close.
  [[nodiscard]] SysError Close();

 private:
  int fd_ = -1;
};

// Same device and inode.
bool SameFile(const struct stat& first, const struct stat& second);

// Standard output's descriptor when `file` is the file it writes to, else standard error's when
// it is that one's; -1 for any other file.
int StandardStreamOf(const FileIdentity& file);

// Opens `path` to be read from start to end as a stream (a pipe waits for its writer); a
// directory is refused (EISDIR). `regularSize`, when given, is set to the size of a regular file
// as it was opened (it may still grow), and emptied for anything else.
[[nodiscard]] SysError OpenForReading(const std::string& path, FileHandle& file,
                                      std::optional<std::uint64_t>* regularSize = nullptr);
// Standard input the same way, through a descriptor of its own.
[[nodiscard]] SysError OpenStandardInput(FileHandle& file,
                                         std::optional<std::uint64_t>* regularSize = nullptr);

}  // namespace dravlo::platform
