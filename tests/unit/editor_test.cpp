// SPDX-License-Identifier: MIT
// Starting the user's editor: its words directly or through the shell, the file as one argument,
// a clean signal state, its exit status back, this process deaf to Ctrl-C while it runs, and the
// signals that would end the run passed on to it.
#include "platform/editor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/config_builder.h"
#include "support/environment.h"

namespace dravlo {
namespace {

namespace fs = std::filesystem;
using platform::EditorOutcome;

// Small shell scripts and one-line shell commands stand in for an editor, each run through
// RunEditor in a temporary directory made afresh for the test. A script writes what it was given,
// its arguments or its signal state, to a file that the test reads once RunEditor has returned.
// The other tests judge the returned outcome, or this process's own signal handlers before, during
// and after the run. Signal state and environment variables belong to the whole process, so the
// tests that change them affect whatever runs later.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dravlo-editor-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, which
    // afterwards holds the real name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }
  // An executable shell script named `name`.
  std::string Script(const std::string& name, const std::string& body) const {
    const std::string path = Path(name);
    testing::WriteFileBytes(path, "#!/bin/sh\n" + body);
    // Sets the mode to 0700, as a file without the execute bit could not be started by its path.
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  fs::path directory_;
};

using testing::ScopedVariable;

TEST(ChosenEditorTest, VisualThenEditor) {
  const ScopedVariable visual("VISUAL");
  const ScopedVariable editor("EDITOR");
  struct Case {
    const char* visual;  // null: unset
    const char* editor;
    const char* chosen;
  };
  const Case cases[] = {
      {"nano", "emacs", "nano"},
      {nullptr, "code --wait", "code --wait"},
      {"", "emacs", "emacs"},
      {" \t ", "emacs", "emacs"},  // blanks name no editor
  };
  for (const Case& c : cases) {
    c.visual ? setenv("VISUAL", c.visual, 1) : unsetenv("VISUAL");
    c.editor ? setenv("EDITOR", c.editor, 1) : unsetenv("EDITOR");
    EXPECT_EQ(platform::ChosenEditor(), c.chosen) << (c.visual ? c.visual : "(unset)");
  }
}

// ChosenEditor() in a child of a session of its own, with neither variable set and its standard
// streams not a terminal; with `terminal`, a new pseudo-terminal is its controlling terminal.
std::string ChosenInNewSession(bool terminal) {
  int pipes[2];
  if (pipe(pipes) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int none = open("/dev/null", O_RDWR);
    dup2(none, STDIN_FILENO);
    dup2(none, STDOUT_FILENO);
    if (terminal) {
      const int master = posix_openpt(O_RDWR | O_NOCTTY);
      if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(1);
      if (open(ptsname(master), O_RDWR) < 0) _exit(1);  // the session's controlling terminal
    }
    unsetenv("VISUAL");
    unsetenv("EDITOR");
    const std::string chosen = platform::ChosenEditor();
    (void)!write(pipes[1], chosen.data(), chosen.size());
    _exit(0);
  }
  close(pipes[1]);
  std::string chosen;
  char chunk[64];
  for (ssize_t count; (count = read(pipes[0], chunk, sizeof chunk)) > 0;)
    chosen.append(chunk, static_cast<std::size_t>(count));
  close(pipes[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? chosen : "(failed)";
}

TEST(ChosenEditorTest, ViOnATerminalAndNoneWithoutOne) {
  EXPECT_EQ(ChosenInNewSession(true), "vi");
  EXPECT_EQ(ChosenInNewSession(false), "");
}

TEST(DirectWordsTest, SplitAtBlanksUnlessTheShellWouldReadMore) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* editor;
    std::optional<Words> words;  // none: through the shell
  };
  const Case cases[] = {
      {"vi", Words{"vi"}},
      {"vim -f", Words{"vim", "-f"}},
      {"  code\t--wait  ", Words{"code", "--wait"}},
      {"/usr/bin/emacs -nw +1", Words{"/usr/bin/emacs", "-nw", "+1"}},
      {"ed -p: --", Words{"ed", "-p:", "--"}},
      {"", Words{}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DirectWords(c.editor), c.words) << c.editor;
  // Each of the shell's special characters sends the editor to the shell.
  for (const char special : std::string_view("|&;<>()$\\\"'*?[#~=%`\n")) {
    const std::string editor = std::string("vim ") + special + "x";
    EXPECT_EQ(platform::DirectWords(editor), std::nullopt) << editor;
  }
}

TEST_F(EditorTest, TheEditorsOwnWordsComeFirstAndTheFileIsOneArgument) {
  const std::string record = Path("arguments");
  const std::string editor = Script(
      "my editor", "for word in \"$@\"; do printf '[%s]\\n' \"$word\"; done > '" + record + "'\n");
  // Blanks and both kinds of quote would split or unbalance a carelessly built command; the script
  // brackets each argument, so a split name would show as extra lines.
  const std::string file = Path("it's a \"file\".txt");
  const EditorOutcome outcome = platform::RunEditor("'" + editor + "' --wait -n", file);
  ASSERT_TRUE(outcome.Succeeded()) << outcome.code;
  EXPECT_EQ(testing::ReadFileBytes(record), "[--wait]\n[-n]\n[" + file + "]\n");
}

TEST_F(EditorTest, TheEditorStartsWithDefaultSignalActionsAndNothingBlocked) {
  const std::string record = Path("signals");
  // What the editor's own child (cat) inherits: the ignored and the blocked signals.
  const std::string editor =
      Script("editor", "grep -E '^Sig(Ign|Blk):' /proc/self/status > '" + record + "'\n");
  // Ignored signals and the blocked mask survive exec, unlike handlers, so without a reset the
  // editor would inherit all of these.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGUSR2, SIG_IGN);
  sigset_t blocked;
  sigset_t previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  const EditorOutcome outcome = platform::RunEditor(editor, Path("text"));
  // The mask and actions are put back before the assertion, which leaves the test at once when it
  // fails.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  std::signal(SIGUSR2, SIG_DFL);
  std::signal(SIGXFSZ, SIG_DFL);
  ASSERT_TRUE(outcome.Succeeded());
  // Each mask has one bit per signal, so a SIGPIPE (13) still ignored would show as
  // 0000000000001000.
  EXPECT_EQ(testing::ReadFileBytes(record),
            "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST_F(EditorTest, TheExitStatusOrTheSignalComesBack) {
  struct Case {
    const char* editor;
    EditorOutcome::Kind kind;
    int code;
  };
  const Case cases[] = {
      {"true", EditorOutcome::Kind::Exited, 0},
      {"exit 3;", EditorOutcome::Kind::Exited, 3},
      {"kill -TERM $$;", EditorOutcome::Kind::Signalled, SIGTERM},
      {"'/nonexistent/editor'", EditorOutcome::Kind::Exited, 127},  // the shell's "not found"
      {"/nonexistent/editor -f", EditorOutcome::Kind::NotStarted, ENOENT},
      {"no-such-editor-anywhere", EditorOutcome::Kind::NotStarted, ENOENT},
  };
  for (const Case& c : cases) {
    const EditorOutcome outcome = platform::RunEditor(c.editor, Path("text"));
    EXPECT_EQ(outcome.kind, c.kind) << c.editor;
    EXPECT_EQ(outcome.code, c.code) << c.editor;
    EXPECT_EQ(outcome.passedSignal, 0) << c.editor;
  }
  EXPECT_EQ(platform::RunEditor("/nonexistent/editor -f", Path("text")).program,
            "/nonexistent/editor");
  EXPECT_EQ(platform::RunEditor("exit 1;", Path("text")).program, "/bin/sh");
}

// An editor executed directly is this process's child: the signals it sends its parent are the
// ones this process receives while it runs.
TEST_F(EditorTest, ASignalThatWouldEndTheRunIsPassedToTheEditorWhichIsWaitedFor) {
  const std::string record = Path("received");
  // Bounded waits: an editor that is passed nothing ends by itself, with another status.
  const std::string editor =
      Script("editor", "record='" + record +
                           "'\n"
                           "trap 'echo TERM >> \"$record\"' TERM\n"
                           "trap 'echo HUP >> \"$record\"; exit 5' HUP\n"
                           "kill -TERM $PPID\n"
                           "i=0\n"
                           "until [ -s \"$record\" ] || [ $i -gt 300 ]; do\n"
                           "  sleep 0.01; i=$((i+1))\n"
                           "done\n"
                           "kill -HUP $PPID\n"
                           "i=0\n"
                           "while [ $i -lt 300 ]; do sleep 0.01; i=$((i+1)); done\n"
                           "exit 9\n");
  const EditorOutcome outcome = platform::RunEditor(editor + " -f", Path("text"));
  EXPECT_EQ(outcome.kind, EditorOutcome::Kind::Exited);
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.passedSignal, SIGTERM);
  EXPECT_EQ(testing::ReadFileBytes(record), "TERM\nHUP\n");
  // Taken while the editor ran, none is left for this process afterwards.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGTERM));
  EXPECT_FALSE(sigismember(&pending, SIGHUP));
}

TEST_F(EditorTest, AnIgnoredSignalIsNotPassedOn) {
  const std::string record = Path("received");
  const std::string editor =
      Script("editor", "trap 'echo PIPE > \"" + record + "\"' PIPE\nkill -PIPE $PPID\nsleep 0.1\n");
  std::signal(SIGPIPE, SIG_IGN);
  const EditorOutcome outcome = platform::RunEditor(editor, Path("text"));
  std::signal(SIGPIPE, SIG_DFL);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_EQ(outcome.passedSignal, 0);
  EXPECT_FALSE(fs::exists(record));
}

// The type a signal handler may write to while the interrupted code reads it.
volatile std::sig_atomic_t interrupted = 0;
void NoteInterrupt(int) {
  interrupted = 1;
}

TEST_F(EditorTest, InterruptAndQuitAreIgnoredWhileTheEditorRunsAndComeBackAfterIt) {
  struct sigaction noting {};
  noting.sa_handler = NoteInterrupt;
  sigemptyset(&noting.sa_mask);
  struct sigaction oldInterrupt {};
  struct sigaction oldQuit {};
  sigaction(SIGINT, &noting, &oldInterrupt);
  sigaction(SIGQUIT, &noting, &oldQuit);
  // The pause keeps the editor alive while both signals arrive, and the final true takes the file
  // as its argument and ends with status 0.
  interrupted = 0;
  // The shell's parent is this process: the Ctrl-C of a terminal reaches both.
  const EditorOutcome outcome =
      platform::RunEditor("kill -INT $PPID; kill -QUIT $PPID; sleep 0.1; true", Path("text"));
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_EQ(interrupted, 0);
  struct sigaction now {};
  // With a null new action, sigaction only reports the current one.
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, &NoteInterrupt);
  sigaction(SIGQUIT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, &NoteInterrupt);
  // raise returns only after the handler has run, so the flag can be tested at once; this also
  // shows that SIGINT was not left blocked.
  raise(SIGINT);
  EXPECT_EQ(interrupted, 1);
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
}

}  // namespace
}  // namespace dravlo
