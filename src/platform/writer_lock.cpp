// SPDX-License-Identifier: MIT
#include "platform/writer_lock.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/file_handle.h"
#include "platform/lock_access.h"
#include "platform/path_parts.h"
#include "platform/signals.h"
#include "platform/temporary_file.h"

namespace dravlo::platform {
namespace {

constexpr std::chrono::milliseconds kFirstRetry{1};
constexpr std::chrono::milliseconds kLongestRetry{25};
constexpr std::size_t kLongestEntry = 255;
constexpr char kSuffix[] = ".dravlo-lock";
// How often the name may turn out to hold another file than the one just looked at.
constexpr int kMostLooks = 1000;
// A lock file is only ever opened to be locked; a FIFO under its name does not hang the open.
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool NoRight(int error) {
  return error == EACCES || error == EPERM;
}

// Whether the file system cannot make unnamed files (O_TMPFILE).
bool NoUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool CannotExchange(int error) {
  return error == EINVAL || error == ENOSYS;
}

// The lock file's path beside `target`, as the run names it.
std::string LockPath(const std::string& target, const std::string& name) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? name : target.substr(0, slash + 1) + name;
}

// Gives a new lock file (`fd`, this process's) the owner and group of `file` where it may, the
// access its writers need, and locks it. Where the owner or group cannot be given after all
// (root's ids not mapped here, a file system that refuses), the access list makes up for it.
SysError Dress(int fd, const struct stat& file) {
  struct stat made {};
  if (fstat(fd, &made) != 0) return {errno};
  bool given = false;
  if (geteuid() == 0) {
    if (made.st_uid != file.st_uid || made.st_gid != file.st_gid)
      given = fchown(fd, file.st_uid, file.st_gid) == 0;
  } else if (made.st_gid != file.st_gid && InGroup(file.st_gid)) {
    given = fchown(fd, static_cast<uid_t>(-1), file.st_gid) == 0;
  }
  // What the owner and group are now, where they changed.
  if (given && fstat(fd, &made) != 0) return {errno};
  if (SysError error = GiveAccess(fd, LockAccess(file, made.st_uid, made.st_gid))) return error;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return {errno};
  return kSucceeded;
}

// A new lock file for `file`, built and locked, with no name yet where `unnamed` is asked and
// the file system allows, else under `temporary`'s name; -1 with the reason when it cannot be
// made (nothing is left of it then).
int BuildNew(int directoryFd, const struct stat& file, bool unnamed, TemporaryFile& temporary,
             int& error) {
  int fd = unnamed ? openat(directoryFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
  if (fd < 0 && (!unnamed || NoUnnamedFiles(errno))) {
    if (SysError created = temporary.Create(directoryFd)) {
      error = created.number;
      return -1;
    }
    // A descriptor of its own, so that the lock outlives the temporary file's.
    fd = fcntl(temporary.File().Fd(), F_DUPFD_CLOEXEC, 0);
  }
  if (fd < 0) {
    error = errno;
    temporary.Discard();
    return -1;
  }
  if (SysError dressed = Dress(fd, file)) {
    error = dressed.number;
    close(fd);
    temporary.Discard();
    return -1;
  }
  return fd;
}

// Whether a name made in the directory might not be removable again (an append-only directory,
// or one whose marks cannot be read): there a lock file is better made unnamed.
bool MayKeepNames(int directoryFd) {
  int flags = 0;
  return ioctl(directoryFd, FS_IOC_GETFLAGS, &flags) != 0 || (flags & FS_APPEND_FL) != 0;
}

// Whether a lock file held follows the rules: the access its writers need, and one name.
bool FollowsTheRules(int fd, const struct stat& lock, const struct stat& file) {
  AccessList access;
  int error = 0;
  return lock.st_nlink == 1 && ReadAccess(fd, lock, access, error) &&
         access == LockAccess(file, lock.st_uid, lock.st_gid);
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
    : state_(std::exchange(other.state_, State::Free)),
      directoryFd_(std::exchange(other.directoryFd_, -1)),
      lockFd_(std::exchange(other.lockFd_, -1)),
      slot_(std::exchange(other.slot_, -1)),
      removeAtEnd_(other.removeAtEnd_),
      directory_(other.directory_),
      name_(std::move(other.name_)),
      refusal_(std::move(other.refusal_)) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
  if (this != &other) {
    Release();
    state_ = std::exchange(other.state_, State::Free);
    directoryFd_ = std::exchange(other.directoryFd_, -1);
    lockFd_ = std::exchange(other.lockFd_, -1);
    slot_ = std::exchange(other.slot_, -1);
    removeAtEnd_ = other.removeAtEnd_;
    directory_ = other.directory_;
    name_ = std::move(other.name_);
    refusal_ = std::move(other.refusal_);
  }
  return *this;
}

void WriterLock::Enter(State next) noexcept {
  // Free -> Looking -> Held -> Free; Looking -> Free when the lock is not taken.
  assert((state_ == State::Free && next == State::Looking) ||
         (state_ == State::Looking && next != State::Looking) ||
         (state_ == State::Held && next == State::Free));
  assert(next != State::Held || (lockFd_ >= 0 && directoryFd_ >= 0 && !name_.empty()));
  state_ = next;
}

LockResult WriterLock::Refuse(LockRefusal::Kind kind, int error, std::uint32_t owner) {
  assert(state_ == State::Looking && error != 0);
  refusal_.kind = kind;
  refusal_.error = error;
  refusal_.owner = owner;
  Release();
  return LockResult::Refused;
}

LockResult WriterLock::Hold(int fd) {
  lockFd_ = fd;
  Enter(State::Held);
  if (removeAtEnd_) {
    SignalsHeld held;
    slot_ = ArmTemporary(directoryFd_, name_.c_str());
  }
  return LockResult::Taken;
}

LockResult WriterLock::Take(const std::string& target, const struct stat& file,
                            std::chrono::steady_clock::time_point deadline,
                            const BeforeWaiting& beforeWaiting) {
  Release();
  Enter(State::Looking);
  name_ = LockFileName(target);
  refusal_ = {};
  refusal_.lockFile = LockPath(target, name_);
  directoryFd_ = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd_ < 0) return Refuse(LockRefusal::Kind::System, errno);
  if (fstat(directoryFd_, &directory_) != 0) return Refuse(LockRefusal::Kind::System, errno);
  // The directory must hold the very file opened, or the lock would be another file's.
  struct stat named {};
  if (fstatat(directoryFd_, BaseOf(target).c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(named, file)) {
    Release();
    return LockResult::Moved;
  }
  removeAtEnd_ = EveryWriterMayCreateIn(directory_, file);
  for (int look = 0; look < kMostLooks; ++look) {
    struct stat found {};
    std::optional<LockResult> result;
    if (fstatat(directoryFd_, name_.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0) {
      result = S_ISREG(found.st_mode) ? TakeFound(file, found, deadline, beforeWaiting)
                                      : ReplacePlanted(file, found);
    } else if (errno == ENOENT) {
      result = MakeOne(file);
    } else {
      return Refuse(LockRefusal::Kind::System, errno);
    }
    if (result) return *result;
  }
  return Refuse(LockRefusal::Kind::System, EAGAIN);
}

std::optional<LockResult> WriterLock::MakeOne(const struct stat& file) {
  TemporaryFile temporary;
  int error = 0;
  // An unnamed file gets its name through /proc/self/fd, whose entries a process makes on that
  // first use: that costs a whole run 20 microseconds, a temporary name a third of that.
  const int fd = BuildNew(directoryFd_, file, MayKeepNames(directoryFd_), temporary, error);
  if (fd < 0)
    return Refuse(error == EACCES ? LockRefusal::Kind::CannotMake : LockRefusal::Kind::System,
                  error);
  int linked = 0;
  if (!temporary.Name().empty()) {
    linked = linkat(directoryFd_, temporary.Name().c_str(), directoryFd_, name_.c_str(), 0);
  } else {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    linked = linkat(AT_FDCWD, path, directoryFd_, name_.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc only a process that may read any file links an unnamed one.
    if (linked != 0 && errno == ENOENT)
      linked = linkat(fd, "", directoryFd_, name_.c_str(), AT_EMPTY_PATH);
  }
  error = errno;
  const bool named = !temporary.Name().empty();
  // The temporary name goes; a file linked stays under the lock file's name.
  temporary.Discard();
  if (linked == 0) {
    // Where others may rename in the directory, a temporary name may have been given another
    // file before it was linked: the lock is this file's only when the name holds it.
    struct stat under {};
    struct stat mine {};
    if (!named || (fstatat(directoryFd_, name_.c_str(), &under, AT_SYMLINK_NOFOLLOW) == 0 &&
                   fstat(fd, &mine) == 0 && SameFile(under, mine)))
      return Hold(fd);
    close(fd);
    return std::nullopt;  // look again at what the name holds
  }
  close(fd);
  if (error == EEXIST) return std::nullopt;  // another writer was quicker: use that one
  return Refuse(error == EACCES ? LockRefusal::Kind::CannotMake : LockRefusal::Kind::System, error);
}

std::optional<LockResult> WriterLock::TakeFound(const struct stat& file, const struct stat& found,
                                                std::chrono::steady_clock::time_point deadline,
                                                const BeforeWaiting& beforeWaiting) {
  const bool writer = OwnerMayWrite(file, directory_, found);
  const int fd = openat(directoryFd_, name_.c_str(), kOpenFlags);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ELOOP) return std::nullopt;  // removed or replaced since
    // A planted file that shuts this writer out: no writer can be holding it.
    if (!writer && NoRight(error)) return ReplacePlanted(file, found);
    return Refuse(LockRefusal::Kind::System, error);
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !SameFile(opened, found)) {
    close(fd);
    return std::nullopt;
  }
  if (writer) {
    bool timedOut = false;
    if (SysError error = LockWithin(fd, deadline, timedOut, beforeWaiting)) {
      close(fd);
      if (!timedOut) return Refuse(LockRefusal::Kind::System, error.number);
      Release();
      return LockResult::TimedOut;
    }
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Locked by someone who is no writer known: not waited for.
    const int error = errno == EWOULDBLOCK ? EBUSY : errno;
    close(fd);
    return Refuse(LockRefusal::Kind::NotAWriter, error, found.st_uid);
  }
  // Granted: still the lock file under its name, or one that was removed or replaced meanwhile.
  struct stat named {};
  if (fstatat(directoryFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(named, opened)) {
    close(fd);
    return std::nullopt;
  }
  if (writer && FollowsTheRules(fd, named, file)) return Hold(fd);
  int fresh = -1;
  int error = 0;
  switch (ReplaceWithNew(file, named, fresh, error)) {
    case Swap::Done:
      close(fd);
      return Hold(fresh);
    case Swap::Moved:
      close(fd);
      return std::nullopt;
    case Swap::Failed:
      break;
  }
  // Every writer who may open it takes it too: it still keeps two saves apart.
  if (writer) return Hold(fd);
  close(fd);
  return Refuse(LockRefusal::Kind::NotAWriter, error, found.st_uid);
}

std::optional<LockResult> WriterLock::ReplacePlanted(const struct stat& file,
                                                     const struct stat& found) {
  int fresh = -1;
  int error = 0;
  switch (ReplaceWithNew(file, found, fresh, error)) {
    case Swap::Done:
      return Hold(fresh);
    case Swap::Moved:
      return std::nullopt;
    case Swap::Failed:
      break;
  }
  if (OwnerMayWrite(file, directory_, found)) return Refuse(LockRefusal::Kind::System, error);
  return Refuse(LockRefusal::Kind::NotAWriter, error, found.st_uid);
}

WriterLock::Swap WriterLock::ReplaceWithNew(const struct stat& file, const struct stat& found,
                                            int& fresh, int& error) {
  TemporaryFile made;
  fresh = BuildNew(directoryFd_, file, false, made, error);
  if (fresh < 0) return Swap::Failed;
  SignalsHeld held;
  // The name looked at again as late as can be: building took a while, and a planted file may
  // have been replaced meanwhile by another writer, who holds the new one. Exchanged away, that
  // one would be given back at once; but a run killed in between would leave the name to a
  // file no one holds while that writer saves.
  struct stat named {};
  if (fstatat(directoryFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(named, found)) {
    close(fresh);
    return Swap::Moved;
  }
  if (SysError swapped = made.ExchangeWith(name_)) {
    if (!CannotExchange(swapped.number)) {
      error = swapped.number;
      close(fresh);
      return Swap::Failed;
    }
    // Where names cannot be exchanged, the name just checked is renamed over.
    if (SysError renamed = made.RenameOver(name_)) {
      error = renamed.number;
      close(fresh);
      return Swap::Failed;
    }
    return Swap::Done;
  }
  struct stat out {};
  const bool judged = fstatat(directoryFd_, made.Name().c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 &&
                      SameFile(out, found);
  if (!judged && made.ExchangeWith(name_)) {
    // What took the name meanwhile cannot be given it back: it stays where it is, untouched.
    made.Release();
    close(fresh);
    return Swap::Moved;
  }
  if (!judged) {
    close(fresh);
    return Swap::Moved;  // the new file, under the temporary name again, is removed
  }
  // The old one, now under the temporary name, is removed; never cut short, as it may be a
  // link to another file.
  unlinkat(directoryFd_, made.Name().c_str(), 0);
  made.Release();
  return Swap::Done;
}

void WriterLock::Release() noexcept {
  if (state_ == State::Free) return;
  SignalsHeld held;
  DisarmTemporary(slot_);
  slot_ = -1;
  if (state_ == State::Held && removeAtEnd_) {
    struct stat named {};
    struct stat mine {};
    if (fstatat(directoryFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        fstat(lockFd_, &mine) == 0 && SameFile(named, mine))
      unlinkat(directoryFd_, name_.c_str(), 0);
  }
  if (lockFd_ >= 0) close(lockFd_);
  if (directoryFd_ >= 0) close(directoryFd_);
  lockFd_ = -1;
  directoryFd_ = -1;
  name_.clear();
  Enter(State::Free);
}

}  // namespace dravlo::platform
