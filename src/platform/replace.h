// SPDX-License-Identifier: MIT
// The one way a file is replaced, for the configuration and the text file alike.
//
// A regular file is replaced through a temporary file beside it, given the old file's
// permission bits, owner, group, extended attributes (POSIX ACLs among them) and inode flags.
// Where the new file could not carry the old one's identity (several hard links; an owner, group
// or attribute this process may not give away) the bytes are written over the old ones in place
// instead. A file that is not a regular file (a FIFO, a terminal) is written directly.
//
// The states of a replacement by a temporary file, and where each failure leads:
//
//   created   the temporary file exists, registered with the signal handlers, which remove it.
//             Fails (Create) when it cannot be made or given the old identity; no file changed.
//   written   the bytes are in it: written, synced, read back and compared. A failure (Write,
//             Verify) removes it; the old file keeps its bytes.
//   swapped   exchanged with the old name in one step (renameat2, RENAME_EXCHANGE): the name
//             leads to the new file, the temporary name to the file swapped out. When that is
//             not the file that was opened (another program saved meanwhile), the two are
//             swapped back and the temporary file removed (Moved): the other program's file
//             stays. Where the file system cannot exchange, the name is checked and the
//             temporary file renamed over it, as two steps (Moved when the check fails).
//   removed   the file swapped out is removed (or cut to zero bytes where it cannot be), then
//             the directory synced (SyncDirectory: the new file is in place but a crash may
//             lose the rename).
//
// Signals are held from the exchange until the file swapped out is gone or swapped back, so no
// handler ever removes the wrong file. A temporary file that can be neither renamed nor removed
// (an append-only directory) is cut to zero bytes.
//
// In place, the old bytes are kept in memory until the new ones are proven, so that a failure can
// put them back; every signal that can be blocked is held until the file is whole again. A text
// file written in place gets a Ctrl-Z right after the new text before the old tail is cut, so a
// kill between two steps leaves a file that reads as the new text.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file_handle.h"
#include "platform/locked_file.h"
#include "platform/sys_error.h"
#include "platform/temporary_file.h"

namespace dravlo::platform {

enum class ReplaceMode { Rename, InPlace, Direct };

// Whether the rename itself must reach the disk before the replacement counts as done (the
// directory synced after it). Without it a crash may still bring back the old file, whole.
enum class RenameDurability { Synced, Unsynced };

// What the file holds: a block of fixed size, or text that ends at a Ctrl-Z when the file goes
// on after it.
enum class Content { Block, Text };

class Replacement {
 public:
  explicit Replacement(RenameDurability durability = RenameDurability::Synced,
                       Content content = Content::Block)
      : durability_(durability), content_(content) {}

  // Over the existing regular file `old`, opened for reading and writing, whose identity and
  // final name come from its open. The name must still lead to it when the new file takes its
  // place.
  [[nodiscard]] StepResult PrepareOver(const LockedFile& old);
  // A new file under `path`, with the permission bits a new file gets.
  [[nodiscard]] StepResult PrepareNew(const std::string& path);
  // Straight into `path`, which is no regular file.
  [[nodiscard]] StepResult PrepareDirect(const std::string& path);
  // What a dry run checks in place of PrepareNew and PrepareDirect, making and opening nothing for
  // writing: that the directory a new file would be made in can be opened, and that `path`, which
  // is no regular file, is no directory.
  [[nodiscard]] StepResult CheckNew(const std::string& path);
  [[nodiscard]] static StepResult CheckDirect(const std::string& path);
  // Straight into the open descriptor `fd` (standard output given as the file), at its own
  // position.
  [[nodiscard]] StepResult PrepareInto(int fd);

  // Puts `data` in place.
  [[nodiscard]] StepResult Finish(std::span<const std::uint8_t> data);

  ReplaceMode Mode() const { return mode_; }

 private:
  StepResult OpenDirectory(const std::string& target);
  StepResult KeepOldBytes();
  // Whether `name` in the directory leads to the old file.
  bool NameLeadsToOld(const std::string& name) const;
  bool CarryIdentity();
  StepResult WriteAndCheck(const FileHandle& file, std::span<const std::uint8_t> data) const;
  StepResult PutInPlace();
  StepResult FinishByRename(std::span<const std::uint8_t> data);
  StepResult FinishInPlace(std::span<const std::uint8_t> data);
  StepResult FinishDirect(std::span<const std::uint8_t> data);

  RenameDurability durability_;
  Content content_;
  ReplaceMode mode_ = ReplaceMode::Rename;
  FileHandle directory_;
  std::string base_;  // the target's last component, inside `directory_`
  const FileHandle* old_ = nullptr;
  std::vector<std::uint8_t> previous_;  // the old bytes, for a write in place
  struct stat oldInfo_ {};
  TemporaryFile temporary_;
  FileHandle direct_;
};

}  // namespace dravlo::platform
