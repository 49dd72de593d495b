// SPDX-License-Identifier: MIT
#include "platform/signals.h"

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

// What a signal handler needs to remove a temporary file. Written only with signals held, so a
// handler never sees an entry half-filled.
struct Entry {
  volatile std::sig_atomic_t armed = 0;
  int directoryFd = -1;
  char name[kLongestTemporaryName + 1] = {};
};
Entry slot[kTemporarySlots];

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

int ArmTemporary(int directoryFd, const char* name) noexcept {
  const std::size_t length = std::strlen(name);
  if (length > kLongestTemporaryName) return -1;
  for (std::size_t i = 0; i < kTemporarySlots; ++i) {
    if (slot[i].armed != 0) continue;
    slot[i].directoryFd = directoryFd;
    std::memcpy(slot[i].name, name, length + 1);
    slot[i].armed = 1;
    return static_cast<int>(i);
  }
  return -1;
}

void DisarmTemporary(int index) noexcept {
  if (index >= 0 && static_cast<std::size_t>(index) < kTemporarySlots) slot[index].armed = 0;
}

void RemoveTemporaryFiles() noexcept {
  for (Entry& entry : slot) {
    if (entry.armed == 0) continue;
    entry.armed = 0;
    RemoveOrEmpty(entry.directoryFd, entry.name);
  }
}

void RemoveOrEmpty(int directoryFd, const char* name) noexcept {
  if (unlinkat(directoryFd, name, 0) == 0 || errno == ENOENT) return;
  const int fd =
      openat(directoryFd, name, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) close(fd);
}

}  // namespace dravlo::platform
