// SPDX-License-Identifier: MIT
// The open of a configuration file that stays open from its read to its save: its handle and,
// for a writer, its writers' lock (platform/writer_lock.h), known to be on the very file that its
// name leads to.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/file_handle.h"
#include "platform/sys_error.h"
#include "platform/writer_lock.h"

namespace dravlo::platform {

// Exclusive: the writers' lock (platform/writer_lock.h); None: opened and identified, not locked
// (a reader takes no lock).
enum class LockKind { None, Exclusive };

// A file opened and locked by its writers' lock such that the lock is known to be on the file
// its name leads to: after the lock is granted the name is looked up again, and when it now
// leads to another file (replaced by a save that finished meanwhile) that file is opened and
// locked instead.
struct LockedFile {
  FileHandle handle;
  WriterLock lock;
  struct stat info {};
  // The file the name finally stands for (symbolic links resolved once, when it was opened);
  // empty when that could not be determined, for the reason `targetError`.
  std::string target;
  int targetError = 0;

  std::uint64_t Size() const { return static_cast<std::uint64_t>(info.st_size); }
  FileIdentity Identity() const { return IdentityOf(info); }
  // Closes the file and lets go of its lock (removing the lock file); the error of a failing
  // close.
  [[nodiscard]] SysError Close();
};

// How an open under a lock ended: opened and locked; not opened (Open); or opened but not
// locked: the lock refused (Lock, `file.lock.Refusal()` says why), or still held by another
// writer when the patience ran out (TimedOut). `beforeWaiting` is called before the run pauses for
// a lock another run holds.
[[nodiscard]] StepResult OpenLocked(const std::string& path, Access access, LockKind kind,
                                    std::chrono::milliseconds patience, LockedFile& file,
                                    const BeforeWaiting& beforeWaiting = {});

}  // namespace dravlo::platform
