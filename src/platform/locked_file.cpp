// SPDX-License-Identifier: MIT
#include "platform/locked_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

namespace dravlo::platform {
namespace {

// How often a name may turn out to lead elsewhere after it was opened before the open fails.
constexpr int kMostAttempts = 1000;

// The name of the file a name finally stands for: the name itself unless it is a symbolic link
// (a rename beside it replaces that very entry), else the link resolved. Empty, with the
// reason, when it cannot be determined.
std::string FinalTarget(const std::string& path, int& error) {
  struct stat entry {};
  if (lstat(path.c_str(), &entry) != 0) {
    error = errno;
    return {};
  }
  if (!S_ISLNK(entry.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    error = errno;
    return {};
  }
  std::string target = resolved;
  std::free(resolved);
  return target;
}

}  // namespace

SysError LockedFile::Close() {
  const SysError error = handle.Close();
  lock.Release();
  return error;
}

StepResult OpenLocked(const std::string& path, Access access, LockKind kind,
                      std::chrono::milliseconds patience, LockedFile& file,
                      const BeforeWaiting& beforeWaiting) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  int attempts = 0;
  while (true) {
    if (SysError error = file.handle.Open(path, access)) return {Step::Open, error};
    if (SysError error = file.handle.Stat(file.info)) return {Step::Open, error};
    if (!S_ISREG(file.info.st_mode))
      return {Step::Open, {S_ISDIR(file.info.st_mode) ? EISDIR : EINVAL}};
    file.targetError = 0;
    file.target = FinalTarget(path, file.targetError);

    if (kind == LockKind::Exclusive) {
      switch (file.lock.Take(file.target.empty() ? path : file.target, file.info, deadline,
                             beforeWaiting)) {
        case LockResult::Taken:
          break;
        case LockResult::Moved:
          if (++attempts == kMostAttempts) return {Step::Open, {EAGAIN}};
          if (SysError error = file.handle.Close()) return {Step::Open, error};
          continue;
        case LockResult::TimedOut:
          return {Step::TimedOut, {EWOULDBLOCK}};
        case LockResult::Refused:
          return {Step::Lock, {file.lock.Refusal().error}};
      }
    }

    // The lock is taken; the name, and the file it finally stands for, must still lead to the
    // file opened. What the file holds now (a save made while this run waited may have
    // rewritten it in place) is what counts.
    if (SysError error = file.handle.Stat(file.info)) return {Step::Open, error};
    struct stat now {};
    if (stat(path.c_str(), &now) == 0 && SameFile(now, file.info)) {
      // A name that is no link is its own final name, just looked up.
      struct stat target {};
      if (file.target.empty() || file.target == path ||
          (stat(file.target.c_str(), &target) == 0 && SameFile(target, file.info)))
        return {};
    }
    if (++attempts == kMostAttempts) return {Step::Open, {EAGAIN}};
    // Replaced (or removed) meanwhile: lock what the name leads to now.
    file.lock.Release();
    if (SysError error = file.handle.Close()) return {Step::Open, error};
  }
}

}  // namespace dravlo::platform
