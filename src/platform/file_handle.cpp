// SPDX-License-Identifier: MIT
#include "platform/file_handle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/standard_streams.h"

namespace dravlo::platform {

// Owns one file descriptor at a time, with -1 for none, and turns failed system calls into
// SysError values holding the errno. The opening methods first close what the handle held, so
// after a failure it is empty. Reads and writes repeat calls that a signal interrupted, and those
// with a fixed length also continue after partial transfers. The free functions at the end compare
// files by device and inode and open inputs, refusing directories.
FileHandle::~FileHandle() {
  if (fd_ >= 0) close(fd_);
}

// The source is set to -1 so that only one of the two destructors closes the descriptor.
FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this test, a self-assignment would close the descriptor and then lose it.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

SysError FileHandle::Open(const std::string& path, Access access, Kind kind) {
  if (fd_ >= 0) close(fd_);
  const int mode = access == Access::ReadOnly ? O_RDONLY : O_RDWR;
  // With O_NONBLOCK, a FIFO opened for reading returns at once instead of waiting for a writer; a
  // Stream is opened without it and may wait. O_NOCTTY keeps a terminal from becoming the
  // controlling one.
  const int flags = mode | (kind == Kind::RegularFile ? O_NONBLOCK : 0) | O_NOCTTY | O_CLOEXEC;
  fd_ = open(path.c_str(), flags);
  if (fd_ < 0) return {errno};
  return kSucceeded;
}

SysError FileHandle::CreateIn(int directoryFd, const char* name) {
  if (fd_ >= 0) close(fd_);
  // O_EXCL makes an existing name fail with EEXIST, even a dangling symbolic link, so the file is
  // always a new one.
  fd_ = openat(directoryFd, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return {errno};
  return kSucceeded;
}

SysError FileHandle::OpenDirectory(const std::string& path) {
  if (fd_ >= 0) close(fd_);
  fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return {errno};
  return kSucceeded;
}

SysError FileHandle::OpenForWriting(const std::string& path) {
  if (fd_ >= 0) close(fd_);
  // An existing file is emptied by the open itself. The umask reduces mode 0666 for a new one.
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) return {errno};
  return kSucceeded;
}

SysError FileHandle::Duplicate(int fd) {
  // The old descriptor goes first, so `fd` must not be the one this handle owns.
  if (fd_ >= 0) close(fd_);
  fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) return {errno};
  return kSucceeded;
}

SysError FileHandle::Stat(struct stat& info) const {
  if (fstat(fd_, &info) != 0) return {errno};
  return kSucceeded;
}

// Fills the whole span or fails, without moving the file offset. If 10 bytes are wanted and pread
// gives 6, the next call asks for 4 at offset + 6.
SysError FileHandle::ReadExactly(std::span<std::uint8_t> into, std::uint64_t offset) const {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t got =
        pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {errno};
    // The file ended before the span was full.
    if (got == 0) return {EIO};
    done += static_cast<std::size_t>(got);
  }
  return kSucceeded;
}

// One successful read, which may give less than the span holds. A count of 0 means end of file for
// a non-empty span; on an error `count` is left as it was.
SysError FileHandle::ReadSome(std::span<char> into, std::size_t& count) const {
  while (true) {
    const ssize_t got = read(fd_, into.data(), into.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {errno};
    count = static_cast<std::size_t>(got);
    return kSucceeded;
  }
}

SysError FileHandle::WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return {errno};
    // A write that takes nothing would otherwise repeat this loop forever.
    if (written == 0) return {EIO};
    done += static_cast<std::size_t>(written);
  }
  return kSucceeded;
}

// Writes at the current file offset, which each partial write advances, so only the position in
// `bytes` is tracked here.
SysError FileHandle::Write(std::span<const std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return {errno};
    if (written == 0) return {EIO};
    done += static_cast<std::size_t>(written);
  }
  return kSucceeded;
}

SysError FileHandle::Truncate(std::uint64_t size) const {
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) return {errno};
  return kSucceeded;
}

SysError FileHandle::Sync() const {
  if (fsync(fd_) != 0) return {errno};
  return kSucceeded;
}

SysError FileHandle::Close() {
  const int fd = fd_;
  // Cleared before the close, so the destructor cannot close the number again, and a second Close
  // succeeds without doing anything. EINTR counts as success because Linux has released the
  // descriptor by then.
  fd_ = -1;
  if (fd >= 0 && close(fd) != 0 && errno != EINTR) return {errno};
  return kSucceeded;
}

bool SameFile(const struct stat& first, const struct stat& second) {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

int StandardStreamOf(const FileIdentity& file) {
  // Standard output is tried first, so 1 is returned when both streams go to the same file. A
  // closed stream fails fstat and is passed over.
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (fstat(fd, &stream) == 0 && IdentityOf(stream) == file) return fd;
  }
  return -1;
}

namespace {

// Needed because a read-only open of a directory succeeds. The size is set only for a regular file
// and is empty for a pipe or terminal; a null pointer skips it.
SysError RefuseDirectory(const FileHandle& file, std::optional<std::uint64_t>* regularSize) {
  struct stat info {};
  if (SysError error = file.Stat(info)) return error;
  if (S_ISDIR(info.st_mode)) return {EISDIR};
  if (regularSize != nullptr)
    *regularSize = S_ISREG(info.st_mode)
                       ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(info.st_size))
                       : std::nullopt;
  return kSucceeded;
}

}  // namespace

SysError OpenForReading(const std::string& path, FileHandle& file,
                        std::optional<std::uint64_t>* regularSize) {
  if (SysError error = file.Open(path, Access::ReadOnly, FileHandle::Kind::Stream)) return error;
  return RefuseDirectory(file, regularSize);
}

SysError OpenStandardInput(FileHandle& file, std::optional<std::uint64_t>* regularSize) {
  if (const int error = AccessError(STDIN_FILENO, true); error != 0) return {error};
  // Duplicated so that closing `file` leaves descriptor 0 open; both share one file offset.
  const int copy = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return {errno};
  file = FileHandle(copy);
  return RefuseDirectory(file, regularSize);
}

}  // namespace dravlo::platform
