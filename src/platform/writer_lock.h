// SPDX-License-Identifier: MIT
// A lock that every writer of a file takes and no one else can, so that two saves never run at
// once and a user who may only read the file can neither delay nor refuse a save.
//
// `flock` works on any descriptor a process can open, read-only ones too, so a lock on the file
// itself could be taken by every reader. The writers lock a lock file beside it instead
// (`.NAME.dravlo-lock`, or `.dravlo-lock-HASH` for a name too long for that), which opens for
// the writers of the file and for no one else (platform/lock_access.h says who they are and how
// the lock file's owner, group, mode and access list say so). A writer never locks anything
// else: where the lock file cannot be taken, the run fails.
//
// The states of a lock file, and who may move it from one to the next:
//
//   missing   no file under the name. Any writer who may make a file in the directory builds one
//             completely before it has the name: under a random temporary name of its own
//             (made with O_EXCL; an unnamed file, O_TMPFILE, where the directory is append-only
//             and the temporary name could not go again), its owner and group set to the file's
//             where the maker may (root: both; a member of the file's group: the group), its access
//             granted to every writer, locked. Then it is linked under the name (`linkat`), which
//             fails when another writer was quicker (EEXIST): that one is used; a name that then
//             holds another file than the one built is looked at again. A writer who may not
//             make one (EACCES, ENOSPC, EDQUOT, EMFILE) fails, naming the reason.
//   found     a file under the name. It is judged by what `fstatat` says of the name: a regular
//             file whose owner is a writer is a lock file, and is opened, locked (waiting up to
//             the deadline while another writer holds it) and looked up by name again. One that
//             was removed or replaced meanwhile is let go, and the name is looked at again.
//   held      locked through the file under the name. A held lock file that does not follow the
//             rules (another access, more links than one, left by an older build) is replaced:
//             a new one, built as above and locked, is exchanged with it in one step (renameat2
//             RENAME_EXCHANGE), and the old one removed. A writer that may not rename in the
//             directory keeps using it, as every writer who may open it takes it too.
//   planted   a file whose owner is not a writer, or no regular file at all (a link, a FIFO).
//             No writer can be holding it, so it is replaced at once by a writer who may rename
//             in the directory; where this writer may not (a sticky directory, the file another
//             user's), the run fails at once, naming the file and its owner. Such a file that is
//             locked by someone refuses the run at once too, as its holder is no writer known.
//   released  the holder removes the lock file before it lets go, and the signal handlers do,
//             where every writer may make it again in the directory; elsewhere it is kept, so
//             that a writer who may not write the directory finds it the next time.
//
// Nothing found under the name is ever changed: no chown, chmod or write reaches a file that may
// be a hard link to another one. Before anything is made, the directory opened must hold the
// very file opened (the run opens it again when not), so that a swapped path cannot make the
// run create a file elsewhere.
//
// Why two writers never save at once: every writer that saves holds a lock on the open file that
// stood under the name at a moment after it was granted, and a lock file under the name is only
// ever replaced by a writer holding it, or, when planted, by a file that no writer holds.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/sys_error.h"

namespace dravlo::platform {

// What a wait for a lock calls once, before its first pause: the console shows what it holds
// before the run waits.
using BeforeWaiting = std::function<void()>;

// Waits for an exclusive `flock` on `fd` until `deadline`, retrying more slowly as time goes on;
// `timedOut` tells a lock still held at the deadline from an error.
[[nodiscard]] SysError LockWithin(int fd, std::chrono::steady_clock::time_point deadline,
                                  bool& timedOut, const BeforeWaiting& beforeWaiting = {});

// The lock file's name for the file `target` (its directory's entry, not a path).
std::string LockFileName(const std::string& target);

// How a take of the lock ended.
enum class LockResult {
  Taken,
  Moved,     // the directory no longer holds the file opened: open it again
  TimedOut,  // another writer still held the lock at the deadline
  Refused,   // see `Refusal()`
};

// Why the lock was refused, for the run to say.
struct LockRefusal {
  enum class Kind {
    System,      // a system call failed with `error`
    CannotMake,  // no lock file, and none can be made in the directory (`error`, EACCES)
    NotAWriter,  // a file under the name belongs to `owner`, who may not write the file, and
                 // this run may not replace it (`error`)
  };
  Kind kind = Kind::System;
  int error = 0;
  std::string lockFile;     // its path, as the run names it
  std::uint32_t owner = 0;  // NotAWriter: the planted file's owner
};

class WriterLock {
 public:
  WriterLock() = default;
  ~WriterLock() { Release(); }
  WriterLock(WriterLock&& other) noexcept;
  WriterLock& operator=(WriterLock&& other) noexcept;
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  // Locks the writers of `target` (the file's final name, links resolved), whose identity and
  // mode are `file`.
  [[nodiscard]] LockResult Take(const std::string& target, const struct stat& file,
                                std::chrono::steady_clock::time_point deadline,
                                const BeforeWaiting& beforeWaiting = {});
  const LockRefusal& Refusal() const { return refusal_; }
  // Removes the lock file where it is not kept, and lets go.
  void Release() noexcept;

 private:
  enum class State { Free, Looking, Held };
  // How a lock file found was replaced by a new one: done, the name meanwhile another file's, or
  // not (`error`).
  enum class Swap { Done, Moved, Failed };

  void Enter(State next) noexcept;
  LockResult Refuse(LockRefusal::Kind kind, int error, std::uint32_t owner = 0);
  LockResult Hold(int fd);
  // The steps of a look at the name; nothing when the name must be looked at again.
  std::optional<LockResult> MakeOne(const struct stat& file);
  std::optional<LockResult> TakeFound(const struct stat& file, const struct stat& found,
                                      std::chrono::steady_clock::time_point deadline,
                                      const BeforeWaiting& beforeWaiting);
  std::optional<LockResult> ReplacePlanted(const struct stat& file, const struct stat& found);
  // Builds a new lock file (`fresh`, locked) and exchanges it with `found` under the name.
  Swap ReplaceWithNew(const struct stat& file, const struct stat& found, int& fresh, int& error);

  State state_ = State::Free;
  int directoryFd_ = -1;
  int lockFd_ = -1;
  int slot_ = -1;  // registered with the signal handlers, which remove it too
  bool removeAtEnd_ = false;
  struct stat directory_ {};  // the directory's mode, owner and group, as the look began
  std::string name_;
  LockRefusal refusal_;
};

}  // namespace dravlo::platform
