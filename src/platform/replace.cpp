// SPDX-License-Identifier: MIT
#include "platform/replace.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/path_parts.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"

namespace dravlo::platform {
namespace {

constexpr std::size_t kReadBackPiece = 4096;  // one page

constexpr std::uint8_t kCtrlZ = 26;

StepResult Failed(Step step, int error) {
  return {step, {error}};
}
StepResult Failed(Step step, SysError error) {
  return {step, error};
}

// The names of the extended attributes of `fd`; false when they cannot be listed (an empty list
// where the file system has none).
bool AttributeNames(int fd, std::vector<std::string>& names) {
  names.clear();
  ssize_t size = flistxattr(fd, nullptr, 0);
  if (size < 0) return errno == ENOTSUP;
  if (size == 0) return true;  // none: nothing to ask again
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

// The inode flags that a file's owner may set and that say how the file is to be kept (not
// how the file system lays it out, such as extents or inline data).
constexpr int kCarriedFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                              FS_NOATIME_FL | FS_NOTAIL_FL | FS_NOCOW_FL | FS_NOCOMP_FL;

// Whether an inode-flag call failed only because the file system has none.
bool NoInodeFlags(int error) {
  return error == ENOTTY || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

// Gives `to` the carried inode flags of `from`; false when they cannot be given.
bool CopyInodeFlags(int from, int to) {
  int wanted = 0;
  if (ioctl(from, FS_IOC_GETFLAGS, &wanted) != 0) return NoInodeFlags(errno);
  wanted &= kCarriedFlags;
  int present = 0;
  if (ioctl(to, FS_IOC_GETFLAGS, &present) != 0) return wanted == 0 && NoInodeFlags(errno);
  const int flags = (present & ~kCarriedFlags) | wanted;
  if (flags == present) return true;
  return ioctl(to, FS_IOC_SETFLAGS, &flags) == 0;
}

// The largest old file whose bytes are kept in memory for a write in place (a configuration is
// 16777 bytes, an export about 20,000).
constexpr std::uint64_t kLargestKeptFile = 64u << 20;

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A rename into place that failed: the file system may have refused the new name (too long, a
// character it cannot hold).
StepResult RenameFailed(SysError error) {
  const bool name = error.number == ENAMETOOLONG || error.number == EINVAL;
  return Failed(name ? Step::Name : Step::Write, error);
}

// Whether the file system or the kernel cannot exchange two names.
bool CannotExchange(int error) {
  return error == EINVAL || error == ENOSYS;
}

}  // namespace

StepResult Replacement::OpenDirectory(const std::string& target) {
  base_ = BaseOf(target);
  if (base_.empty()) return Failed(Step::Create, EISDIR);
  if (SysError error = directory_.OpenDirectory(DirectoryOf(target)))
    return Failed(Step::Create, error);
  return {};
}

// Gives the temporary file the old one's owner, group, permission bits, extended attributes and
// inode flags; false when one of them cannot be given.
bool Replacement::CarryIdentity() {
  const FileHandle& file = temporary_.File();
  struct stat made {};
  if (file.Stat(made)) return false;
  // The owner first: changing it clears the set-user-ID and set-group-ID bits.
  if ((made.st_uid != oldInfo_.st_uid || made.st_gid != oldInfo_.st_gid) &&
      fchown(file.Fd(), oldInfo_.st_uid, oldInfo_.st_gid) != 0)
    return false;
  if (fchmod(file.Fd(), oldInfo_.st_mode & 07777) != 0) return false;
  return CopyAttributes(old_->Fd(), file.Fd()) && CopyInodeFlags(old_->Fd(), file.Fd());
}

bool Replacement::NameLeadsToOld(const std::string& name) const {
  struct stat named {};
  return fstatat(directory_.Fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(named, oldInfo_);
}

StepResult Replacement::KeepOldBytes() {
  mode_ = ReplaceMode::InPlace;
  if (static_cast<std::uint64_t>(oldInfo_.st_size) > kLargestKeptFile)
    return Failed(Step::Create, EFBIG);
  previous_.resize(static_cast<std::size_t>(oldInfo_.st_size));
  if (SysError error = old_->ReadExactly(previous_, 0)) return Failed(Step::Create, error);
  return {};
}

StepResult Replacement::PrepareOver(const LockedFile& old) {
  old_ = &old.handle;
  oldInfo_ = old.info;
  // A symbolic link whose target is not known is not replaced by a file of its own.
  if (old.target.empty()) return Failed(Step::Moved, old.targetError);
  if (StepResult failure = OpenDirectory(old.target)) return failure;
  if (!NameLeadsToOld(base_)) return Failed(Step::Moved, 0);

  if (oldInfo_.st_nlink > 1) return KeepOldBytes();
  if (SysError error = temporary_.Create(directory_.Fd())) return Failed(Step::Create, error);
  if (!CarryIdentity()) {
    temporary_.Discard();
    return KeepOldBytes();
  }
  return {};
}

StepResult Replacement::PrepareNew(const std::string& path) {
  if (StepResult failure = OpenDirectory(path)) return failure;
  if (SysError error = temporary_.Create(directory_.Fd())) return Failed(Step::Create, error);
  if (fchmod(temporary_.File().Fd(), NewFileMode()) != 0) {
    const int error = errno;
    temporary_.Discard();
    return Failed(Step::Create, error);
  }
  return {};
}

StepResult Replacement::PrepareInto(int fd) {
  mode_ = ReplaceMode::Direct;
  // A standard stream that was closed when the run started cannot take the text.
  if (const int error = AccessError(fd, false); error != 0) return Failed(Step::Create, error);
  if (SysError error = direct_.Duplicate(fd)) return Failed(Step::Create, error);
  return {};
}

StepResult Replacement::PrepareDirect(const std::string& path) {
  mode_ = ReplaceMode::Direct;
  if (SysError error = direct_.OpenForWriting(path)) return Failed(Step::Create, error);
  return {};
}

StepResult Replacement::CheckNew(const std::string& path) {
  return OpenDirectory(path);
}

StepResult Replacement::CheckDirect(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Failed(Step::Create, EISDIR);
  return {};
}

StepResult Replacement::WriteAndCheck(const FileHandle& file,
                                      std::span<const std::uint8_t> data) const {
  if (mode_ == ReplaceMode::InPlace && content_ == Content::Text) {
    // The Ctrl-Z ends the new text for a reader until the old tail after it is cut, with it.
    std::vector<std::uint8_t> marked(data.begin(), data.end());
    marked.push_back(kCtrlZ);
    if (SysError error = file.WriteAt(marked, 0)) return Failed(Step::Write, error);
  } else if (SysError error = file.WriteAt(data, 0)) {
    return Failed(Step::Write, error);
  }
  // In place, an old file longer than the new bytes is cut to their length.
  if (mode_ == ReplaceMode::InPlace)
    if (SysError error = file.Truncate(data.size())) return Failed(Step::Write, error);
  if (SysError error = file.Sync()) return Failed(Step::Write, error);
  // Read back what now stands in the file: its size, then every byte.
  struct stat written {};
  if (SysError error = file.Stat(written)) return Failed(Step::Write, error);
  if (static_cast<std::uint64_t>(written.st_size) != data.size()) return Failed(Step::Verify, 0);
  // A piece at a time through a buffer on the stack, whose pages a run has touched already (a
  // buffer on the heap the size of the file would take new pages). Each piece of the buffer
  // holds the complement of the bytes expected before it is read into, so that a read which
  // claims bytes it did not deliver never passes for them.
  std::array<std::uint8_t, kReadBackPiece> piece;
  for (std::size_t at = 0; at < data.size();) {
    const std::span<const std::uint8_t> expected =
        data.subspan(at, std::min(piece.size(), data.size() - at));
    std::transform(expected.begin(), expected.end(), piece.begin(),
                   [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
    if (SysError error = file.ReadExactly({piece.data(), expected.size()}, at))
      return Failed(Step::Write, error);
    if (!std::equal(expected.begin(), expected.end(), piece.begin()))
      return Failed(Step::Verify, 0);
    at += expected.size();
  }
  return {};
}

// From "written" to "removed": the temporary file takes the old file's place, if the name still
// leads to it.
StepResult Replacement::PutInPlace() {
  if (old_ == nullptr) {
    // A new file: nothing was there to be kept.
    if (SysError error = temporary_.RenameOver(base_)) return RenameFailed(error);
    return {};
  }
  SignalsHeld held;
  if (SysError error = temporary_.ExchangeWith(base_)) {
    if (!CannotExchange(error.number)) return Failed(Step::Write, error);
    // Two steps where the file system cannot exchange: a save by another program between them
    // is lost.
    if (!NameLeadsToOld(base_)) return Failed(Step::Moved, 0);
    if (SysError renamed = temporary_.RenameOver(base_)) return RenameFailed(renamed);
    return {};
  }
  const bool swappedOld = NameLeadsToOld(temporary_.Name());
  if (!swappedOld) {
    // Another program put its file under the name since it was opened: it goes back there, and
    // the new file, back under the temporary name, is removed.
    if (SysError error = temporary_.ExchangeWith(base_)) {
      // Neither file can be removed now: the name holds the new file, the temporary name the
      // other program's.
      temporary_.Release();
      return Failed(Step::Moved, error);
    }
    return Failed(Step::Moved, 0);
  }
  RemoveOrEmpty(directory_.Fd(), temporary_.Name().c_str());  // the old file, now unnamed
  temporary_.Release();
  return {};
}

StepResult Replacement::FinishByRename(std::span<const std::uint8_t> data) {
  if (StepResult failure = WriteAndCheck(temporary_.File(), data)) return failure;
  if (SysError error = temporary_.Close()) return Failed(Step::Write, error);
  if (StepResult failure = PutInPlace()) return failure;
  if (durability_ == RenameDurability::Unsynced) return {};
  if (SysError error = directory_.Sync()) {
    // These only say that this file system cannot sync a directory.
    if (error.number != EINVAL && error.number != ENOTSUP && error.number != EOPNOTSUPP)
      return Failed(Step::SyncDirectory, error);
  }
  return {};
}

StepResult Replacement::FinishInPlace(std::span<const std::uint8_t> data) {
  // No signal may end the run between the first byte written and the last one proven, nor
  // while the old bytes go back: it waits until the file is whole, old or new.
  SignalsHeld held;
  const StepResult failure = WriteAndCheck(*old_, data);
  if (!failure) return {};
  // Best effort: the old bytes back where the new ones did not arrive whole.
  (void)old_->WriteAt(previous_, 0);
  (void)old_->Truncate(previous_.size());
  (void)old_->Sync();
  return failure;
}

StepResult Replacement::FinishDirect(std::span<const std::uint8_t> data) {
  if (SysError error = direct_.Write(data)) return Failed(Step::Write, error);
  if (SysError error = direct_.Close()) return Failed(Step::Write, error);
  return {};
}

StepResult Replacement::Finish(std::span<const std::uint8_t> data) {
  switch (mode_) {
    case ReplaceMode::Rename: {
      StepResult failure = FinishByRename(data);
      temporary_.Discard();  // nothing once in place; a failed attempt leaves nothing behind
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
