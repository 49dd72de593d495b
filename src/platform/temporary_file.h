// SPDX-License-Identifier: MIT
// The temporary files of a run (the new configuration or the new text file before it is renamed
// into place, and an edit's text), registered where the signal handlers and the console's early
// exit can remove them; two may be registered at a time.
//
// SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the registered file with async-signal-safe calls
// only and then end the process by that same signal, so its parent sees the usual status. A
// signal that was ignored when the run started stays ignored. SIGXFSZ is ignored, so that a file
// size limit shows as an ordinary write failure, and SIGPIPE, so that a closed pipe is one too.
#pragma once

#include <signal.h>

#include <string>

#include "platform/file_handle.h"
#include "platform/sys_error.h"

namespace dravlo::platform {

void InstallSignalHandling();

// Removes the registered temporary files, if any; safe to call from a signal handler or right
// before `_Exit`.
void RemoveTemporaryFile() noexcept;

// Blocks SIGINT, SIGTERM, SIGHUP and SIGQUIT for as long as it lives; one that arrives
// meanwhile takes effect when it ends.
class CleanedSignalsBlocked {
 public:
  CleanedSignalsBlocked();
  ~CleanedSignalsBlocked();
  CleanedSignalsBlocked(const CleanedSignalsBlocked&) = delete;
  CleanedSignalsBlocked& operator=(const CleanedSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// How a temporary file is named: hidden beside the file it is to replace (".dravlo-XXXXXX"), or
// as a text for the user's editor ("dravlo-XXXXXX.txt").
enum class TemporaryName { Hidden, Text };

// A new file (mode 0600) with a short random name of fixed length in the directory open at
// `directoryFd`, registered from its creation until it is renamed into place or removed.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();  // removes the file unless it was renamed
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  [[nodiscard]] SysError Create(int directoryFd, TemporaryName style = TemporaryName::Hidden);
  // Removes whatever stands under the name now and makes a new empty file there (a new name
  // when someone else has taken the old one meanwhile).
  [[nodiscard]] SysError Recreate();
  const FileHandle& File() const { return file_; }
  const std::string& Name() const { return name_; }

  // Closes the descriptor; the error of a failing close.
  [[nodiscard]] SysError Close();
  // Renames the file over `target` in the same directory; afterwards nothing is removed.
  [[nodiscard]] SysError RenameOver(const std::string& target);
  // Closes and removes the file now.
  void Discard() noexcept;

 private:
  SysError CreateNamed(const char* name);

  int directoryFd_ = -1;
  TemporaryName style_ = TemporaryName::Hidden;
  int slot_ = -1;
  FileHandle file_;
  std::string name_;
};

}  // namespace dravlo::platform
