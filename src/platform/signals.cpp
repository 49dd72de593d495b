// SPDX-License-Identifier: MIT
#include "platform/signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace dravlo::platform {
namespace {

// The signals whose default action ends the process, but for the real-time ones and the two
// that are ignored.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSYS,
};
// Raised by the program itself on a fault: never held, or the fault would repeat forever.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// Never passed on to a program this one runs: the user's interrupts, which reach it from the
// terminal anyway, and those that tell of a fault of this process's own.
constexpr int kNotPassedOn[] = {SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE,
                                SIGILL, SIGTRAP, SIGABRT, SIGSYS};

// What a signal handler needs to remove a temporary file. Written only with signals held, so a
// handler never sees an entry half-filled.
struct Entry {
  volatile std::sig_atomic_t armed = 0;
  volatile std::sig_atomic_t kept = 0;  // left in place by a signal
  int directoryFd = -1;
  int contentsFd = -1;  // a directory's own descriptor; -1 for a file
  char name[kLongestTemporaryName + 1] = {};
};
Entry slot[kTemporarySlots];
// What a signal writes about the entry it keeps.
int noteSlot = -1;
std::size_t noteLength = 0;
char note[kLongestKeptNote];

int Arm(int directoryFd, const char* name, int contentsFd) noexcept {
  const std::size_t length = std::strlen(name);
  if (length > kLongestTemporaryName) return -1;
  for (std::size_t i = 0; i < kTemporarySlots; ++i) {
    if (slot[i].armed != 0) continue;
    slot[i].directoryFd = directoryFd;
    slot[i].contentsFd = contentsFd;
    std::memcpy(slot[i].name, name, length + 1);
    slot[i].kept = 0;
    slot[i].armed = 1;
    return static_cast<int>(i);
  }
  return -1;
}

void WriteAll(int fd, const char* bytes, std::size_t length) noexcept {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// One pass over the directory's entries, each removed; whether any was.
bool RemoveEntries(int directoryFd) noexcept {
  if (lseek(directoryFd, 0, SEEK_SET) != 0) return false;
  bool removed = false;
  alignas(dirent64) char buffer[4096];
  while (true) {
    const ssize_t count = getdents64(directoryFd, buffer, sizeof buffer);
    if (count <= 0) return removed;
    for (ssize_t at = 0; at < count;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      if (entry->d_type != DT_DIR && unlinkat(directoryFd, name, 0) == 0) {
        removed = true;
      } else if (errno == EISDIR || entry->d_type == DT_DIR) {
        removed = unlinkat(directoryFd, name, AT_REMOVEDIR) == 0 || removed;
      } else {
        RemoveOrEmpty(directoryFd, name);
      }
    }
  }
}

void CleanUpAndReraise(int signal) {
  const int savedErrno = errno;
  RemoveTemporaryFiles();
  errno = savedErrno;
  // The handler was reset to the default on entry (SA_RESETHAND): raised again, the signal ends
  // the process as soon as this handler returns.
  raise(signal);
}

// Installs `action` in one call, and gives a signal that was ignored when the run started
// its SIG_IGN back. Called with every signal held, so none can meet the handler meanwhile (one
// that came is still pending, and an ignored one is dropped when SIG_IGN is set again).
void Handle(int signal, const struct sigaction& action) {
  struct sigaction old {};
  if (sigaction(signal, &action, &old) == 0 && old.sa_handler == SIG_IGN)
    sigaction(signal, &old, nullptr);
}

}  // namespace

SignalsHeld::SignalsHeld() noexcept {
  sigset_t set;
  sigfillset(&set);
  for (int signal : kFaultSignals) sigdelset(&set, signal);
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

EndingSignalsHeld::EndingSignalsHeld() noexcept {
  sigset_t set;
  SignalsToPassOn(set);
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

InterruptsIgnored::InterruptsIgnored() noexcept {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &interrupt_);
  sigaction(SIGQUIT, &ignore, &quit_);
}

InterruptsIgnored::~InterruptsIgnored() {
  sigaction(SIGINT, &interrupt_, nullptr);
  sigaction(SIGQUIT, &quit_, nullptr);
}

void InstallSignalHandling() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  // One action for all: the handler, every signal held while it runs, reset to the default on
  // entry.
  struct sigaction action {};
  action.sa_handler = CleanUpAndReraise;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int signal : kEndingSignals) Handle(signal, action);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Handle(signal, action);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void SignalsToPassOn(sigset_t& set) noexcept {
  sigemptyset(&set);
  const auto add = [&set](int signal) {
    for (int never : kNotPassedOn)
      if (signal == never) return;
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) sigaddset(&set, signal);
  };
  for (int signal : kEndingSignals) add(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) add(signal);
}

int ArmTemporary(int directoryFd, const char* name) noexcept {
  return Arm(directoryFd, name, -1);
}

int ArmTemporaryDirectory(int parentFd, const char* name, int directoryFd) noexcept {
  if (directoryFd < 0) return -1;
  return Arm(parentFd, name, directoryFd);
}

void DisarmTemporary(int index) noexcept {
  if (index < 0 || static_cast<std::size_t>(index) >= kTemporarySlots) return;
  slot[index].armed = 0;
  if (noteSlot == index) noteSlot = -1;
}

void KeepOnSignal(int index, const char* text, std::size_t length) noexcept {
  if (index < 0 || static_cast<std::size_t>(index) >= kTemporarySlots) return;
  slot[index].kept = 1;
  noteLength = length < sizeof note ? length : sizeof note;
  std::memcpy(note, text, noteLength);
  noteSlot = index;
}

void RemoveTemporaryFiles() noexcept {
  bool noted = false;
  for (std::size_t i = 0; i < kTemporarySlots; ++i) {
    Entry& entry = slot[i];
    if (entry.armed == 0) continue;
    entry.armed = 0;
    if (entry.kept != 0) {
      noted = noted || noteSlot == static_cast<int>(i);
    } else if (entry.contentsFd >= 0) {
      RemoveDirectory(entry.directoryFd, entry.name, entry.contentsFd);
    } else {
      RemoveOrEmpty(entry.directoryFd, entry.name);
    }
  }
  noteSlot = -1;
  if (noted) WriteAll(STDERR_FILENO, note, noteLength);
}

void EndBySignal(int signal) noexcept {
  sigset_t every;
  sigfillset(&every);
  sigprocmask(SIG_SETMASK, &every, nullptr);
  RemoveTemporaryFiles();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // A signal whose default action does not end the process: the shell's way of telling it.
  _exit(128 + signal);
}

void RemoveOrEmpty(int directoryFd, const char* name) noexcept {
  if (unlinkat(directoryFd, name, 0) == 0 || errno == ENOENT) return;
  const int fd =
      openat(directoryFd, name, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) close(fd);
}

void RemoveDirectory(int parentFd, const char* name, int directoryFd) noexcept {
  // Entries removed while the directory is read may hide others from the same pass.
  for (int pass = 0; pass < 4 && RemoveEntries(directoryFd); ++pass) {
  }
  unlinkat(parentFd, name, AT_REMOVEDIR);
}

}  // namespace dravlo::platform
