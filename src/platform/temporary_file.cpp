// SPDX-License-Identifier: MIT
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

namespace dravlo::platform {
namespace {

constexpr std::size_t kRandomLength = 6;
// ".dravlo-XXXXXX" beside a file it is to replace, "dravlo-XXXXXX.txt" for a text to edit.
constexpr std::string_view kHiddenPrefix = ".dravlo-";
constexpr std::string_view kTextPrefix = "dravlo-";
constexpr std::string_view kTextSuffix = ".txt";
constexpr std::size_t kLongestName = kTextPrefix.size() + kRandomLength + kTextSuffix.size();
constexpr int kCreateAttempts = 100;
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What a signal handler needs to remove a temporary file: its directory and its name. Written
// only with the cleaned signals blocked, so a handler never sees one half-filled. Two at most
// at a time: an edit's text and the new configuration beside the old one.
struct Slot {
  volatile std::sig_atomic_t armed = 0;
  int directoryFd = -1;
  char name[kLongestName + 1] = {};
};
constexpr int kSlotCount = 2;
Slot slots[kSlotCount];

using NameBuffer = char[kLongestName + 1];

void CleanUpAndReraise(int signal) {
  RemoveTemporaryFile();
  // The handler was reset to the default on entry (SA_RESETHAND): raised again, the signal ends
  // the process as soon as this handler returns.
  raise(signal);
}

void RandomName(TemporaryName style, NameBuffer& name) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kRandomLength];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long seed = static_cast<unsigned long>(now.tv_nsec) ^
                         (static_cast<unsigned long>(getpid()) << 16) ^
                         static_cast<unsigned long>(now.tv_sec);
    for (unsigned char& byte : random) {
      seed = seed * 6364136223846793005ul + 1442695040888963407ul;
      byte = static_cast<unsigned char>(seed >> 56);
    }
  }
  const std::string_view prefix = style == TemporaryName::Hidden ? kHiddenPrefix : kTextPrefix;
  const std::string_view suffix = style == TemporaryName::Hidden ? "" : kTextSuffix;
  char* at = std::copy(prefix.begin(), prefix.end(), name);
  for (unsigned char byte : random) *at++ = kAlphabet[byte % (sizeof kAlphabet - 1)];
  at = std::copy(suffix.begin(), suffix.end(), at);
  *at = '\0';
}

// Registers `name` in `directoryFd` in a free slot; the slot's number, or -1 when both are
// taken. Called with the cleaned signals blocked.
int Register(int directoryFd, const char* name) {
  for (int index = 0; index < kSlotCount; ++index) {
    Slot& slot = slots[index];
    if (slot.armed != 0) continue;
    slot.directoryFd = directoryFd;
    const std::size_t length = std::min(std::strlen(name), kLongestName);
    std::memcpy(slot.name, name, length);
    slot.name[length] = '\0';
    slot.armed = 1;
    return index;
  }
  return -1;
}

void Unregister(int index) {
  if (index >= 0) slots[index].armed = 0;
}

}  // namespace

CleanedSignalsBlocked::CleanedSignalsBlocked() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kCleanedSignals) sigaddset(&set, signal);
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

CleanedSignalsBlocked::~CleanedSignalsBlocked() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void InstallSignalHandling() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int signal : kCleanedSignals) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = CleanUpAndReraise;
    sigemptyset(&action.sa_mask);
    for (int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

void RemoveTemporaryFile() noexcept {
  for (Slot& slot : slots) {
    if (slot.armed == 0) continue;
    slot.armed = 0;
    unlinkat(slot.directoryFd, slot.name, 0);
  }
}

TemporaryFile::~TemporaryFile() {
  Discard();
}

SysError TemporaryFile::Create(int directoryFd, TemporaryName style) {
  directoryFd_ = directoryFd;
  style_ = style;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    NameBuffer name;
    RandomName(style, name);
    if (SysError error = CreateNamed(name)) {
      if (error.number == EEXIST) continue;
      return error;
    }
    return kSucceeded;
  }
  return {EEXIST};
}

SysError TemporaryFile::CreateNamed(const char* name) {
  CleanedSignalsBlocked blocked;
  const int fd = openat(directoryFd_, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {errno};
  const int index = Register(directoryFd_, name);
  if (index < 0) {
    // No slot left: a file no signal could remove is not made.
    close(fd);
    unlinkat(directoryFd_, name, 0);
    return {EMFILE};
  }
  file_ = FileHandle(fd);
  name_ = name;
  slot_ = index;
  return kSucceeded;
}

SysError TemporaryFile::Recreate() {
  if (name_.empty()) return {ENOENT};
  const std::string name = name_;
  Discard();
  // The same name again, unless someone has taken it meanwhile (a shared /tmp).
  if (SysError error = CreateNamed(name.c_str())) {
    if (error.number != EEXIST) return error;
    return Create(directoryFd_, style_);
  }
  return kSucceeded;
}

SysError TemporaryFile::Close() {
  return file_.Close();
}

SysError TemporaryFile::RenameOver(const std::string& target) {
  CleanedSignalsBlocked blocked;
  if (renameat(directoryFd_, name_.c_str(), directoryFd_, target.c_str()) != 0) return {errno};
  Unregister(slot_);
  slot_ = -1;
  name_.clear();
  return kSucceeded;
}

void TemporaryFile::Discard() noexcept {
  (void)file_.Close();
  if (name_.empty()) return;
  CleanedSignalsBlocked blocked;
  unlinkat(directoryFd_, name_.c_str(), 0);
  Unregister(slot_);
  slot_ = -1;
  name_.clear();
}

}  // namespace dravlo::platform
