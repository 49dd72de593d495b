// SPDX-License-Identifier: MIT
// The one way a file is replaced, for the configuration and the text file alike.
//
// A regular file is replaced through a temporary file beside it: written, synced, read back and
// compared, given the old file's permission bits, owner, group and extended attributes (POSIX
// ACLs among them), then renamed over the old file, and the directory synced. The rename happens
// only while the name still leads to the file that was opened. Where the new file could not
// carry the old one's identity (several hard links; an owner, group or attribute this process
// may not give away) the bytes are written over the old ones in place instead, synced, read back
// and compared the same way. A file that is not a regular file (a FIFO, a terminal) is written
// directly. On any failure before the rename the old file keeps its bytes and no temporary file
// is left.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file_handle.h"
#include "platform/sys_error.h"
#include "platform/temporary_file.h"

namespace dravlo::platform {

enum class ReplaceStep {
  None,
  Create,         // the temporary file (or the direct file) could not be made
  Write,          // writing, syncing or reading back failed
  Name,           // the file system refused the new file's name (too long, a character it
                  // cannot hold) when it was renamed into place
  Verify,         // the bytes read back are not the bytes written
  Moved,          // the name no longer leads to the file that was opened
  SyncDirectory,  // renamed, but the directory could not be synced: the rename may be lost
};

struct ReplaceFailure {
  ReplaceStep step = ReplaceStep::None;
  SysError error;

  explicit operator bool() const { return step != ReplaceStep::None; }
  // The errno to report: the step's own, or EIO for bytes that did not read back as written.
  int Number() const { return error ? error.number : EIO; }
};

enum class ReplaceMode { Rename, InPlace, Direct };

// Whether the name must still lead to the old file when the new one is renamed over it: on for
// a locked file, whose name nobody else may take over; off where concurrent replacements of the
// same name are allowed (each of them whole, the last one winning).
enum class NameGuard { On, Off };

// Whether the rename itself must reach the disk before the replacement counts as done (the
// directory synced after it). Without it a crash may still bring back the old file, whole.
enum class RenameDurability { Synced, Unsynced };

class Replacement {
 public:
  explicit Replacement(RenameDurability durability = RenameDurability::Synced)
      : durability_(durability) {}

  // Over the existing regular file `old`, opened for reading and writing, whose identity and
  // final name come from its open. Written in place, its old bytes are kept in memory until the
  // new ones are proven, so that a failure can put them back.
  [[nodiscard]] ReplaceFailure PrepareOver(const LockedFile& old, NameGuard guard = NameGuard::On);
  // A new file under `path`, with the permission bits a new file gets.
  [[nodiscard]] ReplaceFailure PrepareNew(const std::string& path);
  // Straight into `path`, which is no regular file.
  [[nodiscard]] ReplaceFailure PrepareDirect(const std::string& path);
  // Straight into the open descriptor `fd` (standard output given as the file), at its own
  // position.
  [[nodiscard]] ReplaceFailure PrepareInto(int fd);

  // Puts `data` in place.
  [[nodiscard]] ReplaceFailure Finish(std::span<const std::uint8_t> data);

  ReplaceMode Mode() const { return mode_; }

 private:
  ReplaceFailure OpenDirectory(const std::string& target);
  ReplaceFailure KeepOldBytes();
  bool NameLeadsToOld() const;
  bool CarryIdentity();
  ReplaceFailure WriteAndCheck(const FileHandle& file, std::span<const std::uint8_t> data) const;
  ReplaceFailure FinishByRename(std::span<const std::uint8_t> data);
  ReplaceFailure FinishInPlace(std::span<const std::uint8_t> data);
  ReplaceFailure FinishDirect(std::span<const std::uint8_t> data);

  RenameDurability durability_;
  ReplaceMode mode_ = ReplaceMode::Rename;
  FileHandle directory_;
  std::string base_;  // the target's last component, inside `directory_`
  const FileHandle* old_ = nullptr;
  NameGuard guard_ = NameGuard::On;
  std::vector<std::uint8_t> previous_;  // the old bytes, for a write in place
  struct stat oldInfo_ {};
  TemporaryFile temporary_;
  FileHandle direct_;
};

}  // namespace dravlo::platform
