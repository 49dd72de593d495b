// SPDX-License-Identifier: MIT
#include "platform/editor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>

#include "platform/file_handle.h"
#include "platform/signals.h"
#include "platform/terminal.h"

extern char** environ;

namespace dravlo::platform {
namespace {

constexpr const char* kShell = "/bin/sh";
constexpr const char* kDefaultEditor = "vi";
// What the shell would read otherwise than as words split at blanks: an editor that holds one
// of these is the shell's to run.
constexpr std::string_view kShellSpecial = "|&;<>()$\\\"'*?[#~=%`\n";
constexpr std::string_view kBlanks = " \t";

bool HasWords(std::string_view value) {
  return value.find_first_not_of(kBlanks) != std::string_view::npos;
}

// The terminal the editor is to use when the standard streams are not one; none (an empty
// handle) when they are, or when there is no terminal. Kept above descriptor 2, so that the
// editor's own 0, 1 and 2 can be made from it.
FileHandle TerminalForEditor() {
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) return {};
  FileHandle terminal;
  if (terminal.Open("/dev/tty", Access::ReadWrite, FileHandle::Kind::Stream)) return {};
  if (terminal.Fd() > STDERR_FILENO) return terminal;
  const int above = fcntl(terminal.Fd(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  return above < 0 ? FileHandle() : FileHandle(above);
}

bool HasTerminal() {
  return (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) || TerminalAvailable();
}

// Every signal blocked for as long as it lives: the child of a fork must not run this process's
// handlers (which remove its temporary files) before it has set its own signals to default.
class EverySignalBlocked {
 public:
  EverySignalBlocked() {
    sigset_t every;
    sigfillset(&every);
    sigprocmask(SIG_SETMASK, &every, &previous_);
  }
  ~EverySignalBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  EverySignalBlocked(const EverySignalBlocked&) = delete;
  EverySignalBlocked& operator=(const EverySignalBlocked&) = delete;

 private:
  sigset_t previous_;
};

// The signals to pass on and SIGCHLD blocked for as long as it lives, so that they are taken
// one by one with the editor's end (sigwaitinfo) and no handler runs meanwhile; SIGCHLD at its
// default action, since one ignored would leave no child to wait for.
class SignalsTaken {
 public:
  SignalsTaken() {
    SignalsToPassOn(passed_);
    taken_ = passed_;
    sigaddset(&taken_, SIGCHLD);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGCHLD, &fallback, &child_);
    sigprocmask(SIG_BLOCK, &taken_, &previous_);
  }
  ~SignalsTaken() {
    // Only SIGCHLD is dropped: a signal to pass on that came as the editor ended stays pending,
    // and ends the run once the caller no longer holds it.
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    timespec none{};
    while (sigtimedwait(&child, nullptr, &none) > 0) {
    }
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
    sigaction(SIGCHLD, &child_, nullptr);
  }
  SignalsTaken(const SignalsTaken&) = delete;
  SignalsTaken& operator=(const SignalsTaken&) = delete;

  // The next signal to pass on, or SIGCHLD; waits for one.
  int Next() const {
    while (true) {
      const int signal = sigwaitinfo(&taken_, nullptr);
      if (signal > 0) return signal;
    }
  }
  // A signal to pass on that came already, or 0.
  int Pending() const {
    timespec none{};
    const int signal = sigtimedwait(&passed_, nullptr, &none);
    return signal > 0 ? signal : 0;
  }

 private:
  sigset_t passed_;
  sigset_t taken_;
  sigset_t previous_;
  struct sigaction child_ {};
};

// In the child, async-signal-safe calls only: every signal to its default action (those this
// process ignores would stay ignored across the exec), the terminal as the standard streams,
// nothing blocked, then the editor or the shell. An exec that fails sends its errno back
// through `report`.
[[noreturn]] void StartInChild(int terminal, int report, bool direct, char* const* arguments) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal)
    if (signal != SIGKILL && signal != SIGSTOP) sigaction(signal, &fallback, nullptr);
  if (terminal >= 0)
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, stream);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // The process is a copy of a single thread's: the search along $PATH may allocate.
  if (direct) {
    execvp(arguments[0], arguments);
  } else {
    execve(kShell, arguments, environ);
  }
  const int error = errno;
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

}  // namespace

std::string ChosenEditor() {
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && HasWords(value)) return value;
  }
  return HasTerminal() ? kDefaultEditor : "";
}

std::optional<std::vector<std::string>> DirectWords(std::string_view editor) {
  if (editor.find_first_of(kShellSpecial) != std::string_view::npos) return std::nullopt;
  std::vector<std::string> words;
  for (std::size_t at = editor.find_first_not_of(kBlanks); at != std::string_view::npos;) {
    const std::size_t end = std::min(editor.find_first_of(kBlanks, at), editor.size());
    words.emplace_back(editor.substr(at, end - at));
    at = editor.find_first_not_of(kBlanks, end);
  }
  return words;
}

EditorOutcome RunEditor(const std::string& editor, const std::string& path) {
  EditorOutcome outcome;
  std::vector<std::string> words;
  const std::optional<std::vector<std::string>> direct = DirectWords(editor);
  if (direct) {
    words = *direct;
    if (words.empty()) return {EditorOutcome::Kind::NotStarted, ENOENT, editor};
    outcome.program = words.front();
    words.push_back(path);
  } else {
    // The editor's words are the shell's to split; the file follows as one argument, "$1".
    words = {"sh", "-c", editor + " \"$@\"", editor, path};
    outcome.program = kShell;
  }
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  const FileHandle terminal = TerminalForEditor();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return {EditorOutcome::Kind::NotStarted, errno, kShell};
  FileHandle reportRead(report[0]);
  FileHandle reportWrite(report[1]);

  const InterruptsIgnored ignored;
  const SignalsTaken taken;
  pid_t child = -1;
  {
    const EverySignalBlocked blocked;
    child = fork();
    if (child == 0) StartInChild(terminal.Fd(), report[1], direct.has_value(), arguments.data());
  }
  if (child < 0) {
    outcome.code = errno;
    return outcome;
  }
  (void)reportWrite.Close();
  int startError = 0;
  std::size_t count = 0;
  std::span<char> into(reinterpret_cast<char*>(&startError), sizeof startError);
  const bool failed = !reportRead.ReadSome(into, count) && count == sizeof startError;

  int status = 0;
  while (true) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) {
      outcome.code = errno;
      return outcome;
    }
    const int signal = taken.Next();
    if (signal == SIGCHLD) continue;
    kill(child, signal);
    if (outcome.passedSignal == 0) outcome.passedSignal = signal;
  }
  // One that came as the editor ended is the run's to end by all the same.
  if (outcome.passedSignal == 0) outcome.passedSignal = taken.Pending();
  if (failed) {
    outcome.code = startError;
  } else if (WIFSIGNALED(status)) {
    outcome.kind = EditorOutcome::Kind::Signalled;
    outcome.code = WTERMSIG(status);
  } else {
    outcome.kind = EditorOutcome::Kind::Exited;
    outcome.code = WEXITSTATUS(status);
  }
  return outcome;
}

}  // namespace dravlo::platform
