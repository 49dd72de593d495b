// SPDX-License-Identifier: MIT
// The private text an edit hands to the user's editor: in a directory of its own
// ("dravlo-XXXXXX", made by mkdtemp, mode 0700) in $TMPDIR (or /tmp when it is unset or empty),
// under the configuration's name with ".txt" (`CORVANE.CFG.txt`), mode 0600. Whatever the editor
// does to the file (a save with the umask's mode, a backup or swap file beside it), no other user
// can read it through the directory.
//
// The directory is registered in the signals' slot from its creation, so that a signal that ends
// the run removes it with everything in it, and it is removed when the run ends; unless it is
// kept: `Keep` leaves it at the end, `KeepOnSignal` leaves it when a signal ends the run and has
// the signal's clean-up say so on standard error.
//
// Editors often save by writing a new file and renaming it over the old name, so the text is
// read again by its name, never through the descriptor it was written by. The name is only
// followed to a regular file of this user's, never through a symbolic link.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/sys_error.h"

namespace dravlo::platform {

class EditedText {
 public:
  EditedText() = default;
  ~EditedText();  // removes the directory and what it holds, unless kept
  EditedText(const EditedText&) = delete;
  EditedText& operator=(const EditedText&) = delete;

  // Makes the directory and, in it, the empty text named after `configName` (the
  // configuration's last name component); the errno and `Directory()` say why it failed.
  [[nodiscard]] SysError Create(std::string_view configName);
  // Where the text is, as the editor is given it.
  const std::string& Path() const { return path_; }
  // The text's own name, as messages name it (`CORVANE.CFG.txt`).
  const std::string& Name() const { return name_; }
  // The private directory; before it is made (or when it could not be), the one it is made in.
  const std::string& Directory() const { return directory_; }

  // Replaces what the name holds by `bytes` (a new file under the same name, mode 0600).
  [[nodiscard]] SysError Write(std::string_view bytes);
  // What the name holds now.
  [[nodiscard]] SysError Read(std::string& bytes) const;

  // Writes `bytes` as a second file beside the text (`CORVANE.CFG.changes.txt`, mode 0600).
  [[nodiscard]] SysError WriteChanges(std::string_view bytes);
  // Where that file is.
  const std::string& ChangesPath() const { return changesPath_; }

  // The directory and its files stay when the run ends, by a signal too.
  void Keep();
  // From now on a signal that ends the run leaves the directory and its files in place and
  // writes `note` (a whole message, with its line end) to standard error.
  void KeepOnSignal(std::string note);

 private:
  [[nodiscard]] SysError Replace(const std::string& name, std::string_view bytes) const;
  void Remove() noexcept;

  std::string directory_;
  std::string leaf_;  // the directory's name in its parent
  std::string name_;
  std::string path_;
  std::string changesName_;
  std::string changesPath_;
  FileHandle parent_;
  FileHandle own_;
  std::string note_;  // what a signal that keeps the directory writes
  int slot_ = -1;
  bool kept_ = false;
};

}  // namespace dravlo::platform
