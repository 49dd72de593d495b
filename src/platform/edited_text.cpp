// SPDX-License-Identifier: MIT
#include "platform/edited_text.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>
#include <utility>

#include "platform/signals.h"

namespace dravlo::platform {
namespace {

// Keeps one text in a private temporary directory from its creation to its removal. Create makes
// the directory, registers it for clean-up by signals and fills in the names and paths that the
// other methods use, so it has to succeed first. After that, the files are reached through the
// directory's open descriptor and their bare names, not by full path. The destructor removes the
// directory unless Keep has set the flag it tests.
constexpr std::string_view kDirectoryPattern = "dravlo-XXXXXX";
constexpr std::string_view kTextEnding = ".txt";
constexpr std::string_view kChangesEnding = ".changes.txt";

}  // namespace

// A negative slot means there is no directory to remove. Signals are held so that none acts
// between the removal and the disarming, and the slot is disarmed while both descriptors are still
// open, since members are destroyed only after this body.
EditedText::~EditedText() {
  if (slot_ < 0) return;
  const SignalsHeld held;
  if (!kept_) RemoveDirectory(parent_.Fd(), leaf_.c_str(), own_.Fd());
  DisarmTemporary(slot_);
}

SysError EditedText::Create(std::string_view configName) {
  const char* tmpdir = std::getenv("TMPDIR");
  directory_ = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  // The explicit length 2 makes the NUL part of the searched set. A slash would point outside the
  // directory, and a NUL would cut the name short at c_str().
  if (configName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
    return {EINVAL};
  name_ = std::string(configName).append(kTextEnding);
  // The longer ending, 12 bytes against 4, so one length check covers both names.
  changesName_ = std::string(configName).append(kChangesEnding);
  // Both names are made sure of now: the changes are written when the user's work needs keeping.
  if (changesName_.size() > NAME_MAX) return {ENAMETOOLONG};
  if (SysError error = parent_.OpenDirectory(directory_)) return error;

  std::string pattern = directory_;
  if (!pattern.ends_with('/')) pattern += '/';
  pattern += kDirectoryPattern;
  {
    // Held from mkdtemp until the slot is armed: a signal in between would leave a directory that
    // no clean-up knows of.
    const SignalsHeld held;
    if (mkdtemp(pattern.data()) == nullptr) return {errno};
    // mkdtemp has replaced the X's in place, so the last 13 characters are the real name:
    // "/tmp/dravlo-XXXXXX" is cut at 5.
    leaf_ = pattern.substr(pattern.size() - kDirectoryPattern.size());
    const int fd =
        openat(parent_.Fd(), leaf_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) slot_ = ArmTemporaryDirectory(parent_.Fd(), leaf_.c_str(), fd);
    if (slot_ < 0) {
      // Taken before close and unlinkat can overwrite errno.
      const int error = fd < 0 ? errno : EMFILE;  // no slot left: a directory no signal removes
      if (fd >= 0) close(fd);
      unlinkat(parent_.Fd(), leaf_.c_str(), AT_REMOVEDIR);
      return {error};
    }
    own_ = FileHandle(fd);
  }
  directory_ = pattern;
  path_ = directory_ + '/' + name_;
  changesPath_ = directory_ + '/' + changesName_;
  // The umask may have taken bits from the owner's.
  if (fchmod(own_.Fd(), S_IRWXU) != 0) return {errno};
  FileHandle text;
  if (SysError error = text.CreateIn(own_.Fd(), name_.c_str())) return error;
  return text.Close();
}

SysError EditedText::Replace(const std::string& name, std::string_view bytes) const {
  // A name that is already gone is fine, since the editor may have removed it. A symbolic link is
  // itself removed, not its target, and CreateIn then needs the name to be free.
  if (unlinkat(own_.Fd(), name.c_str(), 0) != 0 && errno != ENOENT) return {errno};
  FileHandle file;
  if (SysError error = file.CreateIn(own_.Fd(), name.c_str())) return error;
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
  if (SysError error = file.Write(data)) return error;
  return file.Close();
}

SysError EditedText::Write(std::string_view bytes) {
  return Replace(name_, bytes);
}

SysError EditedText::WriteChanges(std::string_view bytes) {
  return Replace(changesName_, bytes);
}

SysError EditedText::Read(std::string& bytes) const {
  bytes.clear();
  // O_NONBLOCK keeps a FIFO put under this name from blocking the open.
  const int fd =
      openat(own_.Fd(), name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {errno};
  const FileHandle file(fd);
  // The checks look at the opened descriptor, so they hold for the very file that is read below,
  // even if the name changes meanwhile.
  struct stat info {};
  if (SysError error = file.Stat(info)) return error;
  if (S_ISDIR(info.st_mode)) return {EISDIR};
  if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) return {EPERM};
  char chunk[64 * 1024];
  while (true) {
    std::size_t count = 0;
    if (SysError error = file.ReadSome(chunk, count)) return error;
    if (count == 0) return kSucceeded;
    bytes.append(chunk, count);
  }
}

void EditedText::Keep() {
  kept_ = true;
  const SignalsHeld held;
  platform::KeepOnSignal(slot_, note_.data(), note_.size());
}

void EditedText::KeepOnSignal(std::string note) {
  note_ = std::move(note);
  const SignalsHeld held;
  platform::KeepOnSignal(slot_, note_.data(), note_.size());
}

}  // namespace dravlo::platform
