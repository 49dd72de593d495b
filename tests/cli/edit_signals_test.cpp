// SPDX-License-Identifier: MIT
// `dravlo edit` and the signals around the editor, through the built binary: a Ctrl-C or a
// Ctrl-\ typed into ed on a terminal is ed's alone and the change is saved; a SIGTERM or SIGHUP
// sent to dravlo alone reaches the editor, dravlo waits for it and then ends by that signal,
// keeping a text the editor changed, and no file of the edit is ever readable by others; with no
// editor named and no terminal none is started.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

class EditSignalsTest : public CliTest {
 protected:
  static constexpr const char* kConfig = "CORVANE.CFG";

  void SetUp() override {
    CliTest::SetUp();
    fs::create_directory(PathOf("tmp"));
    original_ = BytesOf(ConfigBuilder().Lines("C_Menus 30\nScreenBlankSeconds 300\n").Build());
    edited_ = BytesOf(ConfigBuilder().Lines("C_Menus 40\nScreenBlankSeconds 300\n").Build());
    WriteFile(kConfig, original_);
  }

  RunOptions EditorOptions(const std::string& editor) const {
    RunOptions options;
    options.environment = {{"EDITOR", editor}, {"VISUAL", ""}, {"TMPDIR", PathOf("tmp").string()}};
    return options;
  }

  // The processes still running that were given a file in an edit's private directory: the
  // editors.
  std::vector<std::string> ProcessesLeft() const {
    const std::string edited = PathOf("tmp").string() + "/dravlo-";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::ifstream file(entry.path() / "cmdline");
      std::string whole;
      bool editor = false;
      for (std::string word; std::getline(file, word, '\0');) {
        editor = editor || word.starts_with(edited);
        whole += word + " ";
      }
      if (editor) left.push_back(whole);
    }
    return left;
  }

  // Every file and directory under tmp/ that others may read, write or enter.
  std::vector<std::string> OpenToOthers() const {
    std::vector<std::string> open;
    for (const auto& entry : fs::recursive_directory_iterator(PathOf("tmp"))) {
      struct stat info {};
      if (lstat(entry.path().c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        open.push_back(entry.path().string());
    }
    return open;
  }

  std::string original_;
  std::string edited_;  // C_Menus changed from 30 to 40
};

// ed on the terminal of script(1), typed into after it has started: `keys` first, then a change
// of C_Menus, a write and a quit.
class EdOnTerminalTest : public EditSignalsTest {
 protected:
  void SetUp() override {
    EditSignalsTest::SetUp();
    script_ = ToolPath("script");
    ed_ = ToolPath("ed");
  }
  RunResult EdTyping(const std::string& keys) {
    RunOptions options = EditorOptions("ed");
    options.withoutTerminal = true;
    // Typed once ed runs on the text (its file among the arguments of a process; the pattern's
    // "[-]" keeps grep from finding itself).
    const std::string typist =
        "i=0; until grep -qsaz '^" + PathOf("tmp").string() +
        "/dravlo[-]' /proc/[0-9]*/cmdline || [ $i -gt 500 ]; do sleep 0.02; i=$((i+1)); done; "
        "sleep 0.3; printf '" +
        keys +
        "'; sleep 0.3; "
        "printf '/^C_Menus/s/30/40/\\nw\\nq\\n'; sleep 1";
    // script(1) runs the command with $SHELL, which may be a shell that stays in between and
    // takes the keys' signals itself: exec leaves dravlo alone there, whatever the shell.
    options.wrapper = {"/bin/sh", "-c",
                       "(" + typist + ") | exec '" + script_ + "' -qec \"exec $*\" /dev/null",
                       "sh"};
    return Run({"edit"}, options);
  }

  std::string script_;
  std::string ed_;
};

TEST_F(EdOnTerminalTest, ACtrlCOrACtrlBackslashInTheEditorIsTheEditorsAloneAndTheChangeIsSaved) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  if (ed_.empty()) GTEST_SKIP() << "needs ed (ed)";
  struct Case {
    const char* what;
    const char* keys;
    const char* seen;
  };
  const Case cases[] = {{"Ctrl-C", "\\003", "^C\r\n?\r\n"}, {"Ctrl-\\", "\\034", "^\\"}};
  for (const Case& c : cases) {
    WriteFile(kConfig, original_);
    const RunResult result = EdTyping(c.keys);
    EXPECT_EQ(result.exitCode, 0) << c.what << "\n" << result.output << result.errors;
    // The terminal's echo of the key, and for the Ctrl-C ed's own "?".
    EXPECT_NE(result.output.find(c.seen), std::string::npos) << c.what << "\n" << result.output;
    EXPECT_NE(result.output.find("1 setting will change"), std::string::npos) << c.what << "\n"
                                                                              << result.output;
    EXPECT_TRUE(ReadFile(kConfig) == edited_) << c.what;
    EXPECT_TRUE(ProcessesLeft().empty()) << c.what << ": " << ProcessesLeft().front();
    EXPECT_TRUE(fs::is_empty(PathOf("tmp"))) << c.what;
  }
}

// An editor run directly (no quotes, nothing for the shell) that records what it sees: the
// modes of its directory and file, the signal passed to it; it goes on after the signal and
// writes its change in place a while later, as an editor saving on its way out (unless the file
// "unchanged" is there).
const char* const kSlowEditor =
    "#!/bin/sh\n"
    "stat -c %a \"$(dirname \"$1\")\" \"$1\" > modes-before\n"
    "trap 'echo TERM > got' TERM\n"
    "trap 'echo HUP > got' HUP\n"
    "touch started\n"
    "i=0; while [ $i -lt 100 ] && [ ! -s got ]; do sleep 0.02; i=$((i+1)); done\n"
    "sleep 0.3\n"
    "[ -e unchanged ] || {\n"
    "  sed 's/^C_Menus .*/C_Menus              40/' \"$1\" > changed; cat changed > \"$1\"\n"
    "}\n"
    "stat -c %a \"$(dirname \"$1\")\" \"$1\" > modes-after\n"
    "touch ended\n";

TEST_F(EditSignalsTest, ATermOrHupToDravloIsPassedToTheEditorWhichItWaitsForThenEndsByIt) {
  WriteFile("slow-editor", kSlowEditor);
  fs::permissions(PathOf("slow-editor"), fs::perms::owner_all);
  struct Case {
    const char* what;
    int signal;
    bool changes;  // the editor writes a change after the signal
  };
  const Case cases[] = {{"TERM", SIGTERM, true}, {"HUP", SIGHUP, true}, {"TERM", SIGTERM, false}};
  for (const Case& c : cases) {
    for (const char* name : {"started", "got", "ended", "modes-before", "modes-after", "unchanged"})
      fs::remove(PathOf(name));
    if (!c.changes) WriteFile("unchanged", "");
    RunOptions options = EditorOptions(PathOf("slow-editor").string());
    options.withoutTerminal = true;
    std::vector<std::string> openDuring;
    options.whileRunning = [&](int pid) {
      for (int i = 0; i < 500 && !Exists("started"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      openDuring = OpenToOthers();
      kill(pid, c.signal);
    };
    const RunResult result = Run({"edit"}, options);
    // Ended by the signal, and only after the editor had ended: not while it still wrote.
    EXPECT_EQ(result.exitCode, 128 + c.signal) << c.what << "\n" << result.output << result.errors;
    EXPECT_EQ(ReadFile("got"), std::string(c.what) + "\n");
    EXPECT_TRUE(Exists("ended")) << c.what;
    EXPECT_TRUE(ProcessesLeft().empty()) << c.what;
    EXPECT_EQ(ReadFile("modes-before"), "700\n600\n") << c.what;
    EXPECT_EQ(ReadFile("modes-after"), "700\n600\n") << c.what;
    EXPECT_TRUE(openDuring.empty()) << c.what << ": " << openDuring.front();
    EXPECT_TRUE(OpenToOthers().empty()) << c.what;
    // The edit was not saved: the run ended by the signal. A text the editor changed is kept
    // and named on standard error, with the file of its changed lines; one it did not change is
    // removed.
    EXPECT_TRUE(ReadFile(kConfig) == original_) << c.what;
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(PathOf("tmp"))) kept.push_back(entry.path());
    EXPECT_EQ(kept.size(), c.changes ? 1u : 0u) << c.what;
    if (c.changes && kept.size() == 1) {
      const std::string text = (kept.front() / "CORVANE.CFG.txt").string();
      const std::string changes = (kept.front() / "CORVANE.CFG.changes.txt").string();
      EXPECT_NE(ReadFileBytes(text).find("\nC_Menus              40"), std::string::npos);
      EXPECT_NE(ReadFileBytes(changes).find("C_Menus              40\r\n"), std::string::npos);
      EXPECT_NE(result.errors.find(text), std::string::npos) << c.what << result.errors;
      EXPECT_NE(result.errors.find(changes), std::string::npos) << c.what << result.errors;
    }
    fs::remove_all(PathOf("tmp"));
    fs::create_directory(PathOf("tmp"));
  }
}

// A TERM that comes the moment the editor has ended, before the text is read (strace sends it
// as the mask of the editor's signals is put back, found by a first run that counts the calls):
// the run ends by it, and the text the editor changed is kept, not removed by the clean-up.
TEST_F(EditSignalsTest, ATermAsTheEditorEndsFindsTheChangedTextKept) {
  if (StraceInjecting("trace=none").empty())
    GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static";
  WriteFile("quick-editor", "#!/bin/sh\nsed -i 's/^C_Menus .*/C_Menus              40/' \"$1\"\n");
  fs::permissions(PathOf("quick-editor"), fs::perms::owner_all);
  RunOptions options = EditorOptions(PathOf("quick-editor").string());
  options.withoutTerminal = true;
  // The editor's own processes are not traced (no -f): only dravlo's calls are counted.
  const std::string strace = ToolPath("strace");
  options.wrapper = {
      strace, "-qq", "-o", PathOf("calls").string(), "-e", "trace=wait4,rt_sigprocmask"};
  ASSERT_EQ(Run({"edit"}, options).exitCode, 0);
  ASSERT_TRUE(ReadFile(kConfig) == edited_);
  // The rt_sigprocmask that puts the mask back after the wait4 that reaped the editor.
  std::istringstream calls(ReadFile("calls"));
  int masks = 0;
  int restore = 0;
  bool reaped = false;
  for (std::string line; std::getline(calls, line) && restore == 0;) {
    if (line.starts_with("wait4(")) {
      const std::string pid = line.substr(6, line.find(',') - 6);
      reaped = line.ends_with("= " + pid);
    } else if (line.starts_with("rt_sigprocmask(")) {
      ++masks;
      if (reaped && line.starts_with("rt_sigprocmask(SIG_SETMASK")) restore = masks;
    }
  }
  ASSERT_GT(restore, 0) << ReadFile("calls");

  WriteFile(kConfig, original_);
  fs::remove_all(PathOf("tmp"));
  fs::create_directory(PathOf("tmp"));
  options.wrapper = {
      strace,      "-qq", "-o",
      "/dev/null", "-e",  "inject=rt_sigprocmask:signal=SIGTERM:when=" + std::to_string(restore)};
  const RunResult result = Run({"edit"}, options);
  EXPECT_EQ(result.exitCode, 128 + SIGTERM) << result.output << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(PathOf("tmp"))) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u) << result.errors;
  EXPECT_NE(ReadFileBytes((kept.front() / "CORVANE.CFG.changes.txt").string())
                .find("C_Menus              40\r\n"),
            std::string::npos);
  EXPECT_NE(result.errors.find("CORVANE.CFG.changes.txt"), std::string::npos) << result.errors;
}

TEST_F(EditSignalsTest, WithNoEditorNamedAndNoTerminalNoneIsStarted) {
  RunOptions options = EditorOptions("");
  options.withoutTerminal = true;
  const RunResult result = Run({"edit"}, options);
  EXPECT_EQ(result.exitCode, 1) << result.output << result.errors;
  EXPECT_NE(result.errors.find("dravlo: no editor: set VISUAL or EDITOR\n"), std::string::npos)
      << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_TRUE(fs::is_empty(PathOf("tmp")));
}

TEST_F(EditSignalsTest, AnEditorThatCannotBeStartedIsNamed) {
  RunOptions options = EditorOptions("no-such-editor -f");
  options.withoutTerminal = true;
  const RunResult result = Run({"edit"}, options);
  EXPECT_EQ(result.exitCode, 1) << result.output << result.errors;
  EXPECT_NE(result.errors.find("dravlo: no-such-editor: No such file or directory\n"),
            std::string::npos)
      << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_TRUE(fs::is_empty(PathOf("tmp")));
}

}  // namespace
}  // namespace dravlo::testing
