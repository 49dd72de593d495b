// SPDX-License-Identifier: MIT
// A new file (the new configuration or the new text file beside the one it is to replace),
// registered in the signals' slot from its creation until it is in place or removed, so that no
// ending of the run leaves it behind.
#pragma once

#include <string>

#include "platform/file_handle.h"
#include "platform/sys_error.h"

namespace dravlo::platform {

// A new file (mode 0600) with a short random name of fixed length (".dravlo-XXXXXX", hidden
// beside the file it is to replace) in the directory open at `directoryFd`.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();  // removes the file unless it is in place
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  [[nodiscard]] SysError Create(int directoryFd);
  // Removes whatever stands under the name now and makes a new empty file there (a new name
  // when someone else has taken the old one meanwhile).
  [[nodiscard]] SysError Recreate();
  const FileHandle& File() const { return file_; }
  const std::string& Name() const { return name_; }

  // Closes the descriptor; the error of a failing close.
  [[nodiscard]] SysError Close();
  // Renames the file over `target` in the same directory; afterwards nothing is removed.
  [[nodiscard]] SysError RenameOver(const std::string& target);
  // Exchanges the file with `target` in the same directory in one step (renameat2's
  // RENAME_EXCHANGE): the temporary name then holds what `target` held. EINVAL or ENOSYS where
  // the file system or the kernel cannot exchange. Call with signals held.
  [[nodiscard]] SysError ExchangeWith(const std::string& target);
  // Forgets the file: whatever stands under the temporary name now is not to be removed.
  void Release() noexcept;
  // Closes and removes the file now (cuts it to zero bytes where it cannot be removed).
  void Discard() noexcept;

 private:
  SysError CreateNamed(const char* name);

  int directoryFd_ = -1;
  int slot_ = -1;
  FileHandle file_;
  std::string name_;
};

}  // namespace dravlo::platform
