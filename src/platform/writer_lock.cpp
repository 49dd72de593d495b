// SPDX-License-Identifier: MIT
#include "platform/writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/file_handle.h"
#include "platform/path_parts.h"
#include "platform/signals.h"

namespace dravlo::platform {
namespace {

constexpr std::chrono::milliseconds kFirstRetry{1};
constexpr std::chrono::milliseconds kLongestRetry{25};
constexpr std::size_t kLongestEntry = 255;
constexpr char kSuffix[] = ".dravlo-lock";

// The read and write bits of every class that may write a file of mode `mode`.
mode_t WritersMode(mode_t mode) {
  mode_t bits = 0;
  if (mode & S_IWUSR) bits |= S_IRUSR | S_IWUSR;
  if (mode & S_IWGRP) bits |= S_IRGRP | S_IWGRP;
  if (mode & S_IWOTH) bits |= S_IROTH | S_IWOTH;
  return bits;
}

// Whether a lock file owned by `owner` may be trusted in the directory `directory`: in a
// world-writable sticky one only when it is the user's own or the directory owner's.
bool TrustedOwner(const struct stat& directory, uid_t owner) {
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return !shared || owner == geteuid() || owner == directory.st_uid;
}

// Errors that say no lock file can be made here, rather than that something is wrong.
bool CannotMakeOne(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

SysError LockWithin(int fd, std::chrono::steady_clock::time_point deadline, bool& timedOut,
                    const BeforeWaiting& beforeWaiting) {
  std::chrono::milliseconds pause = kFirstRetry;
  while (true) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return kSucceeded;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return {errno};
    if (std::chrono::steady_clock::now() >= deadline) {
      timedOut = true;
      return {EWOULDBLOCK};
    }
    if (pause == kFirstRetry && beforeWaiting) beforeWaiting();
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLongestRetry);
  }
}

std::string LockFileName(const std::string& target) {
  const std::string base = BaseOf(target);
  if (1 + base.size() + sizeof kSuffix - 1 <= kLongestEntry) return "." + base + kSuffix;
  // FNV-1a of the name: fixed length, the same for every run.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : base) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(kSuffix) + "-" + hex;
}

WriterLock::WriterLock(WriterLock&& other) noexcept
    : directoryFd_(std::exchange(other.directoryFd_, -1)),
      lockFd_(std::exchange(other.lockFd_, -1)),
      slot_(std::exchange(other.slot_, -1)),
      name_(std::move(other.name_)) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
  if (this != &other) {
    Release();
    directoryFd_ = std::exchange(other.directoryFd_, -1);
    lockFd_ = std::exchange(other.lockFd_, -1);
    slot_ = std::exchange(other.slot_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

SysError WriterLock::Take(const std::string& target, const struct stat& file, int fileFd,
                          std::chrono::steady_clock::time_point deadline, bool& timedOut,
                          const BeforeWaiting& beforeWaiting) {
  Release();
  directoryFd_ = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd_ < 0) return {errno};
  struct stat directory {};
  if (fstat(directoryFd_, &directory) != 0) return {errno};
  const std::string name = LockFileName(target);
  while (true) {
    bool made = true;
    int fd = openat(directoryFd_, name.c_str(),
                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      made = false;
      fd = openat(directoryFd_, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;  // removed by its holder just now
    }
    if (fd < 0) {
      const int error = errno;
      if (!CannotMakeOne(error)) return {error};
      // No lock file here: the file itself, which its readers could lock too.
      close(directoryFd_);
      directoryFd_ = -1;
      return LockWithin(fileFd, deadline, timedOut, beforeWaiting);
    }
    lockFd_ = fd;
    struct stat lock {};
    if (fstat(fd, &lock) != 0) return {errno};
    if (made) {
      // Only those who may write the file may open its lock.
      if (lock.st_gid != file.st_gid) (void)!fchown(fd, static_cast<uid_t>(-1), file.st_gid);
      if (fchmod(fd, WritersMode(file.st_mode)) != 0) return {errno};
    } else if (!S_ISREG(lock.st_mode) || !TrustedOwner(directory, lock.st_uid)) {
      return {EACCES};
    }
    if (SysError error = LockWithin(fd, deadline, timedOut, beforeWaiting)) return error;
    // Granted: still the lock file under its name, or one its holder removed meanwhile.
    struct stat named {};
    if (fstatat(directoryFd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(named, lock)) {
      name_ = name;
      SignalsHeld held;
      slot_ = ArmTemporary(directoryFd_, name_.c_str());
      return kSucceeded;
    }
    close(lockFd_);
    lockFd_ = -1;
  }
}

void WriterLock::Release() noexcept {
  SignalsHeld held;
  DisarmTemporary(slot_);
  slot_ = -1;
  if (lockFd_ >= 0 && !name_.empty()) unlinkat(directoryFd_, name_.c_str(), 0);
  if (lockFd_ >= 0) close(lockFd_);
  if (directoryFd_ >= 0) close(directoryFd_);
  lockFd_ = -1;
  directoryFd_ = -1;
  name_.clear();
}

}  // namespace dravlo::platform
