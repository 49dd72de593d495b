// SPDX-License-Identifier: MIT
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace dravlo::platform {
namespace {

constexpr char kPrefix[] = ".dravlo-";
constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kNameLength = sizeof kPrefix - 1 + kRandomLength;
constexpr int kCreateAttempts = 100;
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What a signal handler needs to remove the temporary file: its directory and its name. Written
// only with the cleaned signals blocked, so a handler never sees it half-filled.
struct Slot {
  volatile std::sig_atomic_t armed = 0;
  int directoryFd = -1;
  char name[kNameLength + 1] = {};
};
Slot slot;

void CleanUpAndReraise(int signal) {
  RemoveTemporaryFile();
  // The handler was reset to the default on entry (SA_RESETHAND): raised again, the signal ends
  // the process as soon as this handler returns.
  raise(signal);
}

void RandomName(char (&name)[kNameLength + 1]) {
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
  std::memcpy(name, kPrefix, sizeof kPrefix - 1);
  for (std::size_t i = 0; i < kRandomLength; ++i)
    name[sizeof kPrefix - 1 + i] = kAlphabet[random[i] % (sizeof kAlphabet - 1)];
  name[kNameLength] = '\0';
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
  if (slot.armed == 0) return;
  slot.armed = 0;
  unlinkat(slot.directoryFd, slot.name, 0);
}

TemporaryFile::~TemporaryFile() {
  Discard();
}

SysError TemporaryFile::Create(int directoryFd) {
  directoryFd_ = directoryFd;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    CleanedSignalsBlocked blocked;
    char name[kNameLength + 1];
    RandomName(name);
    const int fd = openat(directoryFd, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {errno};
    }
    file_ = FileHandle(fd);
    name_ = name;
    slot.directoryFd = directoryFd;
    std::memcpy(slot.name, name, sizeof name);
    slot.armed = 1;
    return kSucceeded;
  }
  return {EEXIST};
}

SysError TemporaryFile::Close() {
  return file_.Close();
}

SysError TemporaryFile::RenameOver(const std::string& target) {
  CleanedSignalsBlocked blocked;
  if (renameat(directoryFd_, name_.c_str(), directoryFd_, target.c_str()) != 0) return {errno};
  slot.armed = 0;
  name_.clear();
  return kSucceeded;
}

void TemporaryFile::Discard() noexcept {
  (void)file_.Close();
  if (name_.empty()) return;
  CleanedSignalsBlocked blocked;
  unlinkat(directoryFd_, name_.c_str(), 0);
  slot.armed = 0;
  name_.clear();
}

}  // namespace dravlo::platform
