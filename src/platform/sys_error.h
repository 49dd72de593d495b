// SPDX-License-Identifier: MIT
// The results of the operating-system layer, in two shapes: a single system call's (`SysError`,
// the errno it failed with, kept so that the run can say why, or 0 when it succeeded), and an
// operation of several steps (`StepResult`: which step failed, and its errno).
#pragma once

#include <cerrno>

namespace dravlo::platform {

struct [[nodiscard]] SysError {
  int number = 0;

  // True when the step failed.
  explicit operator bool() const { return number != 0; }
};

inline constexpr SysError kSucceeded{};

// The step of an operation (opening under a lock, replacing a file) that failed.
enum class Step {
  None,
  Open,           // the file could not be opened, or is no regular file
  Lock,           // the lock was refused
  TimedOut,       // another run still held the lock when the patience ran out
  Create,         // the temporary file (or the direct file) could not be made
  Write,          // writing, syncing or reading back failed
  Name,           // the file system refused the new file's name (too long, a character it
                  // cannot hold) when it was renamed into place
  Verify,         // the bytes read back are not the bytes written
  Moved,          // the name no longer leads to the file that was opened
  SyncDirectory,  // in place, but the directory could not be synced: the rename may be lost
};

struct [[nodiscard]] StepResult {
  Step step = Step::None;
  SysError error;

  // True when the operation failed.
  explicit operator bool() const { return step != Step::None; }
  // The errno to report: the step's own, or EIO for bytes that did not read back as written.
  int Number() const { return error ? error.number : EIO; }
};
// The reason given for a file refused because no write bit of its mode is set.
inline constexpr int kNoWriteBit = EACCES;

}  // namespace dravlo::platform
