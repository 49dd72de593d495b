// SPDX-License-Identifier: MIT
#include "platform/replace.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace dravlo::platform {
namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ReplaceFailure Failed(ReplaceStep step, int error) {
  return {step, {error}};
}
ReplaceFailure Failed(ReplaceStep step, SysError error) {
  return {step, error};
}

// The names of the extended attributes of `fd`; false when they cannot be listed (an empty list
// where the file system has none).
bool AttributeNames(int fd, std::vector<std::string>& names) {
  names.clear();
  ssize_t size = flistxattr(fd, nullptr, 0);
  if (size < 0) return errno == ENOTSUP;
  std::vector<char> list(static_cast<std::size_t>(size));
  size = flistxattr(fd, list.data(), list.size());
  if (size < 0) return false;
  for (std::size_t at = 0; at < static_cast<std::size_t>(size);) {
    std::string name(list.data() + at);
    at += name.size() + 1;
    if (!name.empty()) names.push_back(std::move(name));
  }
  return true;
}

bool CopyAttributes(int from, int to) {
  std::vector<std::string> names;
  if (!AttributeNames(from, names)) return false;
  for (const std::string& name : names) {
    ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    std::vector<char> value(static_cast<std::size_t>(size));
    size = fgetxattr(from, name.c_str(), value.data(), value.size());
    if (size < 0) return false;
    if (fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) != 0)
      return false;
  }
  return true;
}

// The largest old file whose bytes are kept in memory for a write in place (a configuration is
// 16777 bytes, an export about 20,000).
constexpr std::uint64_t kLargestKeptFile = 64u << 20;

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplaceFailure Replacement::OpenDirectory(const std::string& target) {
  base_ = BaseOf(target);
  if (base_.empty()) return Failed(ReplaceStep::Create, EISDIR);
  const int fd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failed(ReplaceStep::Create, errno);
  directory_ = FileHandle(fd);
  return {};
}

// Gives the temporary file the old one's owner, group, permission bits and extended
// attributes; false when one of them cannot be given.
bool Replacement::CarryIdentity() {
  const int fd = temporary_.File().Fd();
  struct stat made {};
  if (fstat(fd, &made) != 0) return false;
  // The owner first: changing it clears the set-user-ID and set-group-ID bits.
  if ((made.st_uid != oldInfo_.st_uid || made.st_gid != oldInfo_.st_gid) &&
      fchown(fd, oldInfo_.st_uid, oldInfo_.st_gid) != 0)
    return false;
  if (fchmod(fd, oldInfo_.st_mode & 07777) != 0) return false;
  return CopyAttributes(old_->Fd(), fd);
}

bool Replacement::NameLeadsToOld() const {
  if (guard_ == NameGuard::Off) return true;
  struct stat named {};
  return fstatat(directory_.Fd(), base_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(named, oldInfo_);
}

ReplaceFailure Replacement::KeepOldBytes() {
  mode_ = ReplaceMode::InPlace;
  if (static_cast<std::uint64_t>(oldInfo_.st_size) > kLargestKeptFile)
    return Failed(ReplaceStep::Create, EFBIG);
  previous_.resize(static_cast<std::size_t>(oldInfo_.st_size));
  if (SysError error = old_->ReadExactly(previous_, 0)) return Failed(ReplaceStep::Create, error);
  return {};
}

ReplaceFailure Replacement::PrepareOver(const LockedFile& old, NameGuard guard) {
  old_ = &old.handle;
  oldInfo_ = old.info;
  guard_ = guard;
  // A symbolic link whose target is not known is not replaced by a file of its own.
  if (old.target.empty()) return Failed(ReplaceStep::Moved, old.targetError);
  if (ReplaceFailure failure = OpenDirectory(old.target)) return failure;
  if (!NameLeadsToOld()) return Failed(ReplaceStep::Moved, 0);

  if (oldInfo_.st_nlink > 1) return KeepOldBytes();
  if (SysError error = temporary_.Create(directory_.Fd()))
    return Failed(ReplaceStep::Create, error);
  if (!CarryIdentity()) {
    temporary_.Discard();
    return KeepOldBytes();
  }
  return {};
}

ReplaceFailure Replacement::PrepareNew(const std::string& path) {
  if (ReplaceFailure failure = OpenDirectory(path)) return failure;
  if (SysError error = temporary_.Create(directory_.Fd()))
    return Failed(ReplaceStep::Create, error);
  if (fchmod(temporary_.File().Fd(), NewFileMode()) != 0) {
    const int error = errno;
    temporary_.Discard();
    return Failed(ReplaceStep::Create, error);
  }
  return {};
}

ReplaceFailure Replacement::PrepareInto(int fd) {
  mode_ = ReplaceMode::Direct;
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return Failed(ReplaceStep::Create, errno);
  direct_ = FileHandle(copy);
  return {};
}

ReplaceFailure Replacement::PrepareDirect(const std::string& path) {
  mode_ = ReplaceMode::Direct;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(ReplaceStep::Create, errno);
  direct_ = FileHandle(fd);
  return {};
}

ReplaceFailure Replacement::WriteAndCheck(const FileHandle& file,
                                          std::span<const std::uint8_t> data) const {
  if (SysError error = file.WriteAt(data, 0)) return Failed(ReplaceStep::Write, error);
  // In place, an old file longer than the new bytes is cut to their length.
  if (mode_ == ReplaceMode::InPlace)
    if (SysError error = file.Truncate(data.size())) return Failed(ReplaceStep::Write, error);
  if (SysError error = file.Sync()) return Failed(ReplaceStep::Write, error);
  // Read back what now stands in the file: its size, then every byte.
  struct stat written {};
  if (SysError error = file.Stat(written)) return Failed(ReplaceStep::Write, error);
  if (static_cast<std::uint64_t>(written.st_size) != data.size())
    return Failed(ReplaceStep::Verify, 0);
  std::vector<std::uint8_t> back(data.size());
  if (SysError error = file.ReadExactly(back, 0)) return Failed(ReplaceStep::Write, error);
  if (!std::equal(back.begin(), back.end(), data.begin(), data.end()))
    return Failed(ReplaceStep::Verify, 0);
  return {};
}

ReplaceFailure Replacement::FinishByRename(std::span<const std::uint8_t> data) {
  if (ReplaceFailure failure = WriteAndCheck(temporary_.File(), data)) return failure;
  if (SysError error = temporary_.Close()) return Failed(ReplaceStep::Write, error);
  if (old_ != nullptr && !NameLeadsToOld()) return Failed(ReplaceStep::Moved, 0);
  if (SysError error = temporary_.RenameOver(base_)) {
    const bool name = error.number == ENAMETOOLONG || error.number == EINVAL;
    return Failed(name ? ReplaceStep::Name : ReplaceStep::Write, error);
  }
  if (durability_ == RenameDurability::Unsynced) return {};
  if (SysError error = directory_.Sync()) {
    // These only say that this file system cannot sync a directory.
    if (error.number != EINVAL && error.number != ENOTSUP && error.number != EOPNOTSUPP)
      return Failed(ReplaceStep::SyncDirectory, error);
  }
  return {};
}

ReplaceFailure Replacement::FinishInPlace(std::span<const std::uint8_t> data) {
  // No signal may end the run between the first byte written and the last one proven, nor
  // while the old bytes go back: it waits until the file is whole, old or new.
  CleanedSignalsBlocked blocked;
  const ReplaceFailure failure = WriteAndCheck(*old_, data);
  if (!failure) return {};
  // Best effort: the old bytes back where the new ones did not arrive whole.
  (void)old_->WriteAt(previous_, 0);
  (void)old_->Truncate(previous_.size());
  (void)old_->Sync();
  return failure;
}

ReplaceFailure Replacement::FinishDirect(std::span<const std::uint8_t> data) {
  if (SysError error = direct_.Write(data)) return Failed(ReplaceStep::Write, error);
  if (SysError error = direct_.Close()) return Failed(ReplaceStep::Write, error);
  return {};
}

ReplaceFailure Replacement::Finish(std::span<const std::uint8_t> data) {
  switch (mode_) {
    case ReplaceMode::Rename: {
      ReplaceFailure failure = FinishByRename(data);
      temporary_.Discard();  // nothing once renamed; a failed attempt leaves nothing behind
      return failure;
    }
    case ReplaceMode::InPlace:
      return FinishInPlace(data);
    case ReplaceMode::Direct:
      return FinishDirect(data);
  }
  return {};
}

}  // namespace dravlo::platform
