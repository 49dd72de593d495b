// SPDX-License-Identifier: MIT
// The private text file an edit hands to the user's editor: "dravlo-XXXXXX.txt" in $TMPDIR (or
// /tmp when it is unset or empty), mode 0600, registered from its creation so that a signal that
// ends the run removes it, and removed when the run ends.
//
// Editors often save by writing a new file and renaming it over the old name, so the text is
// read again by its name, never through the descriptor it was written by. The name is only
// followed to a regular file of this user's, never through a symbolic link: in a shared /tmp a
// name that someone else made is not read.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/sys_error.h"
#include "platform/temporary_file.h"

namespace dravlo::platform {

class EditedText {
 public:
  // Creates the file; the errno and `Directory()` say why it failed.
  [[nodiscard]] SysError Create();
  // Where the file is, as the editor is given it.
  const std::string& Path() const { return path_; }
  // The directory it is made in.
  const std::string& Directory() const { return directory_; }

  // Replaces what the name holds by `bytes` (a new file under the same name, mode 0600).
  [[nodiscard]] SysError Write(std::string_view bytes);
  // What the name holds now.
  [[nodiscard]] SysError Read(std::string& bytes) const;

 private:
  void NamePath();

  std::string directory_;
  std::string path_;
  FileHandle directoryHandle_;  // declared before the file, so it is closed after it
  TemporaryFile file_;
  bool fresh_ = false;  // made and still empty, its descriptor open
};

}  // namespace dravlo::platform
