// SPDX-License-Identifier: MIT
#include "platform/edited_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>

namespace dravlo::platform {

void EditedText::NamePath() {
  path_ = directory_;
  // Adds a slash only where the directory lacks one, so both "/tmp" and "/tmp/" lead to "/tmp/"
  // plus the name.
  if (!path_.ends_with('/')) path_ += '/';
  path_ += file_.Name();
}

SysError EditedText::Create() {
  const char* tmpdir = std::getenv("TMPDIR");
  directory_ = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  // Creation and Read both look the name up through this one descriptor, so they reach the same
  // directory even if its path is renamed in between.
  if (SysError error = directoryHandle_.OpenDirectory(directory_)) return error;
  if (SysError error = file_.Create(directoryHandle_.Fd(), TemporaryName::Text)) return error;
  fresh_ = true;
  NamePath();
  return kSucceeded;
}

SysError EditedText::Write(std::string_view bytes) {
  // The first Write fills the empty file that Create left open. It ends by closing that
  // descriptor, so each later one has to make the file anew.
  if (!fresh_)
    if (SysError error = file_.Recreate()) return error;
  // Cleared before any byte is written, so that after a failed write the next call starts with a
  // new file instead of appending to a partial one.
  fresh_ = false;
  NamePath();
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
  if (SysError error = file_.File().Write(data)) return error;
  return file_.Close();
}

SysError EditedText::Read(std::string& bytes) const {
  bytes.clear();
  // A symbolic link under the name fails here with ELOOP, and a FIFO opens without waiting for a
  // writer, to be turned away below.
  const int fd = openat(directoryHandle_.Fd(), file_.Name().c_str(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {errno};
  const FileHandle file(fd);
  struct stat info {};
  if (SysError error = file.Stat(info)) return error;
  // These checks look at the open descriptor, so the file judged is the very file read, whatever
  // happens to the name meanwhile.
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

}  // namespace dravlo::platform
