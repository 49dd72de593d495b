// SPDX-License-Identifier: MIT
// Signals, and the temporary files they must not leave behind.
//
// Every signal whose default action ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
// SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPWR, SIGXCPU, SIGSTKFLT, SIGIO, SIGSYS, SIGTRAP,
// SIGABRT, the faults and the real-time signals) first removes the temporary files registered
// in the slot, with async-signal-safe calls only, and then ends the process by that same signal,
// so its parent sees the usual status. A signal that was ignored when the run started stays
// ignored. SIGPIPE and SIGXFSZ are ignored, so that a closed pipe and a file size limit show as
// ordinary write failures. While the user's editor runs, the signals it should have are passed
// on to it instead (platform/editor.h), and the run ends by them afterwards (`EndBySignal`).
//
// The slot holds up to four entries at once, each as its directory's descriptor and its name:
// the temporary files (the new configuration beside the old one), the lock files the run holds,
// which go with it, and an edit's private directory, which goes with everything in it. An entry
// can be kept when a signal ends the run, with a note for standard error that says where it is.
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

// The signals that end the run which a program it runs in the foreground (the user's editor) is
// given instead: those of the handled ones that are not the user's interrupts (SIGINT, SIGQUIT),
// nor faults of this process's own (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS),
// nor ignored now.
void SignalsToPassOn(sigset_t& set) noexcept;

// The signals SignalsToPassOn gives held for as long as it lives; one that came meanwhile ends
// the run as usual when it ends. Held by the edit from before its editor starts until it has
// settled whether a signal keeps the text, so that a signal that comes as the editor ends finds
// the user's work kept. Not SIGINT and SIGQUIT: ignored while the editor runs, they must not be
// kept pending for afterwards (a blocked signal is queued even where it is ignored). Nor job
// control (SIGTSTP and the rest).
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() noexcept;
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

inline constexpr std::size_t kTemporarySlots = 4;
inline constexpr std::size_t kLongestTemporaryName = 255;
// Room for two full paths and the words around them.
inline constexpr std::size_t kLongestKeptNote = 3 * 4096;

// Registers the file `name` in the directory open at `directoryFd`; the slot's number, or -1
// when all are taken or the name is too long. Call with signals held.
int ArmTemporary(int directoryFd, const char* name) noexcept;
// Registers the directory `name` in the directory open at `parentFd`, open itself at
// `directoryFd`: it goes with everything in it. The slot's number, or -1 as above. Call with
// signals held.
int ArmTemporaryDirectory(int parentFd, const char* name, int directoryFd) noexcept;
// Forgets slot `slot` (the file was renamed into place or removed), and its note. Call with
// signals held.
void DisarmTemporary(int slot) noexcept;
// From now on a signal that ends the run leaves what slot `slot` holds in place, and writes
// `note` (cut to kLongestKeptNote bytes) to standard error; an empty note writes nothing. Call
// with signals held.
void KeepOnSignal(int slot, const char* note, std::size_t length) noexcept;

// Removes every registered file and directory and forgets them, but for those kept, whose notes
// it writes to standard error; safe in a signal handler.
void RemoveTemporaryFiles() noexcept;

// Ends the run by `signal` (one it received and did not act on yet, passed on to the editor):
// what the slot holds is removed or kept as above, and the process ends by that signal, so that
// its parent sees it as the status. Call after the console is flushed.
[[noreturn]] void EndBySignal(int signal) noexcept;

// Removes `name` in the directory open at `directoryFd`. Where it cannot be removed (an
// append-only directory), it is cut to zero bytes, so that no copy of the settings stays.
// Async-signal-safe.
void RemoveOrEmpty(int directoryFd, const char* name) noexcept;
// Removes every entry of the directory open at `directoryFd` (its files, and directories that
// are empty, as an editor's backup and swap files), then the directory itself, `name` in the
// directory open at `parentFd`. Async-signal-safe.
void RemoveDirectory(int parentFd, const char* name, int directoryFd) noexcept;

}  // namespace dravlo::platform
