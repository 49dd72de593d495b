// SPDX-License-Identifier: MIT
// A lock that only the writers of a file can take, so that a user who may only read it can
// never delay or refuse another user's save.
//
// `flock` works on any descriptor a process can open, read-only ones too, so a lock on the file
// itself could be taken by every reader. The writers lock a lock file beside it instead
// (`.NAME.dravlo-lock`, or `.dravlo-lock-HASH` for a name too long for that), which readers
// cannot open: it is created with the read and write bits of exactly those classes (owner,
// group, others) that may write the file, and given its group. After the lock is granted the
// name is looked up again: a lock file that a holder removed meanwhile is not the lock any more,
// and the next one is taken. The holder removes it before it lets go, so no lock file is left
// after a normal end or a signal; a holder killed by SIGKILL leaves it (empty, its lock free
// again), and the next writer removes it. In a world-writable sticky directory a lock file that
// belongs neither to the user nor to the directory's owner is not used (anyone could have planted
// it to keep every save out). Where no lock file can be made beside the file (a directory the user
// may not write), the file itself is locked, as the last resort.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <functional>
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

class WriterLock {
 public:
  WriterLock() = default;
  ~WriterLock() { Release(); }
  WriterLock(WriterLock&& other) noexcept;
  WriterLock& operator=(WriterLock&& other) noexcept;
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  // Locks the writers of `target` (the file's final name, links resolved), whose identity is
  // `file` (its mode says who may write it), or `fileFd` itself where no lock file can be made.
  [[nodiscard]] SysError Take(const std::string& target, const struct stat& file, int fileFd,
                              std::chrono::steady_clock::time_point deadline, bool& timedOut,
                              const BeforeWaiting& beforeWaiting = {});
  // Removes the lock file and lets go.
  void Release() noexcept;

 private:
  int directoryFd_ = -1;
  int lockFd_ = -1;
  int slot_ = -1;  // registered with the signal handlers, which remove it too
  std::string name_;
};

}  // namespace dravlo::platform
