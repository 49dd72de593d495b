// SPDX-License-Identifier: MIT
#include "platform/editor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>

#include "platform/file_handle.h"
#include "platform/signals.h"

extern char** environ;

namespace dravlo::platform {
namespace {

constexpr const char* kShell = "/bin/sh";
constexpr const char* kDefaultEditor = "vi";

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

// In the child, async-signal-safe calls only: every signal to its default action (those this
// process ignores would stay ignored across the exec), the terminal as the standard streams,
// nothing blocked, then the shell. An exec that fails sends its errno back through `report`.
[[noreturn]] void StartInChild(int terminal, int report, char* const* arguments) {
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
  execve(kShell, arguments, environ);
  const int error = errno;
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

}  // namespace

std::string ChosenEditor() {
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return kDefaultEditor;
}

EditorOutcome RunEditor(const std::string& editor, const std::string& path) {
  const FileHandle terminal = TerminalForEditor();
  // The editor's words are the shell's to split; the file follows as one argument, "$1".
  std::string script = editor + " \"$@\"";
  std::string zeroth = editor;
  std::string file = path;
  char shellName[] = "sh";
  char dashC[] = "-c";
  char* arguments[] = {shellName, dashC, script.data(), zeroth.data(), file.data(), nullptr};

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return {EditorOutcome::Kind::NotStarted, errno};
  FileHandle reportRead(report[0]);
  FileHandle reportWrite(report[1]);

  const InterruptsIgnored ignored;
  pid_t child = -1;
  {
    const EverySignalBlocked blocked;
    child = fork();
    if (child == 0) StartInChild(terminal.Fd(), report[1], arguments);
  }
  if (child < 0) return {EditorOutcome::Kind::NotStarted, errno};
  (void)reportWrite.Close();
  int startError = 0;
  std::size_t count = 0;
  std::span<char> into(reinterpret_cast<char*>(&startError), sizeof startError);
  const bool failed = !reportRead.ReadSome(into, count) && count == sizeof startError;

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {EditorOutcome::Kind::NotStarted, errno};
  }
  if (failed) return {EditorOutcome::Kind::NotStarted, startError};
  if (WIFSIGNALED(status)) return {EditorOutcome::Kind::Signalled, WTERMSIG(status)};
  return {EditorOutcome::Kind::Exited, WEXITSTATUS(status)};
}

}  // namespace dravlo::platform
