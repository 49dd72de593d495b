// SPDX-License-Identifier: MIT
// Signals, and the temporary files they must not leave behind.
//
// Every signal whose default action ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
// SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPWR, SIGXCPU, SIGSTKFLT, SIGIO, SIGSYS, SIGTRAP,
// SIGABRT, the faults and the real-time signals) first removes the temporary files registered
// in the slot, with async-signal-safe calls only, and then ends the process by that same signal,
// so its parent sees the usual status. A signal that was ignored when the run started stays
// ignored. SIGPIPE and SIGXFSZ are ignored, so that a closed pipe and a file size limit show as
// ordinary write failures.
//
// The slot holds up to four files at once, each as its directory's descriptor and its name: the
// temporary files (an edit's text and the new configuration beside the old one) and the lock
// files the run holds, which go with it.
#pragma once

#include <signal.h>

#include <cstddef>

namespace dravlo::platform {

void InstallSignalHandling();

// Holds every signal that can be blocked, except those the program raises on a fault of its
// own (SIGSEGV, SIGBUS, SIGFPE, SIGILL), for as long as it lives; a signal that arrives
// meanwhile takes effect when it ends. Held while a file written in place is not whole, and
// while the slot changes.
class SignalsHeld {
 public:
  SignalsHeld() noexcept;
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// SIGINT and SIGQUIT ignored for as long as it lives, their actions put back afterwards: what
// `system` does while its child runs, so that a Ctrl-C meant for a program run in the foreground
// (the user's editor) does not end this process too.
class InterruptsIgnored {
 public:
  InterruptsIgnored() noexcept;
  ~InterruptsIgnored();
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

inline constexpr std::size_t kTemporarySlots = 4;
inline constexpr std::size_t kLongestTemporaryName = 255;

// Registers the file `name` in the directory open at `directoryFd`; the slot's number, or -1
// when both are taken or the name is too long. Call with signals held.
int ArmTemporary(int directoryFd, const char* name) noexcept;
// Forgets slot `slot` (the file was renamed into place or removed). Call with signals held.
void DisarmTemporary(int slot) noexcept;

// Removes every registered file and forgets it; safe in a signal handler.
void RemoveTemporaryFiles() noexcept;

// Removes `name` in the directory open at `directoryFd`. Where it cannot be removed (an
// append-only directory), it is cut to zero bytes, so that no copy of the settings stays.
// Async-signal-safe.
void RemoveOrEmpty(int directoryFd, const char* name) noexcept;

}  // namespace dravlo::platform
