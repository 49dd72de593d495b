// SPDX-License-Identifier: MIT
// `dravlo edit` through the built binary, with EDITOR set to small scripts: the one setting the
// editor changes is saved and nothing else, an edit that changes nothing writes nothing, errors
// and a failing editor leave the configuration alone, a change saved by someone else while the
// editor runs is kept (or, on the same setting, is a conflict), and no text is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig = "CORVANE.CFG";

std::string ConfigWith(const std::string& lines) {
  return BytesOf(ConfigBuilder().Lines(lines).Build());
}

const std::string kOriginalLines = "C_Menus 30\nScreenBlankSeconds 300\n";

class EditTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::create_directory(PathOf("tmp"));
    original_ = ConfigWith(kOriginalLines);
    WriteFile(kConfig, original_);
  }

  // Runs `dravlo ARGUMENTS` with an editor made of the shell lines `script` (its file is "$1"),
  // without a terminal, the text in the test's own TMPDIR.
  RunResult Edit(const std::string& script, std::vector<std::string> arguments = {"edit"}) {
    return EditIn("C", script, std::move(arguments));
  }
  // The same under the locale `locale` (LC_ALL).
  RunResult EditIn(const std::string& locale, const std::string& script,
                   std::vector<std::string> arguments) {
    const std::string editor = PathOf("editor.sh").string();
    WriteFile("editor.sh", "#!/bin/sh\n" + script);
    fs::permissions(editor, fs::perms::owner_all);
    RunOptions options;
    options.withoutTerminal = true;
    options.environment = {{"EDITOR", "'" + editor + "'"},
                           {"VISUAL", ""},
                           {"TMPDIR", PathOf("tmp").string()},
                           {"DRAVLO", DRAVLO_BINARY},
                           {"LC_ALL", locale}};
    return Run(arguments, options);
  }

  bool TextLeft() const { return !fs::is_empty(PathOf("tmp")); }

  std::string original_;
};

// sed -i saves as many editors do: a new file renamed over the old name.
const std::string kSetMenus40 = "sed -i 's/^C_Menus .*/C_Menus              40/' \"$1\"\n";

TEST_F(EditTest, TheSettingTheEditorChangesIsSavedAndNothingElse) {
  const RunResult result = Edit(kSetMenus40);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
  EXPECT_NE(result.output.find(kReading + "Editing   : " + PathOf("tmp").string() + "/dravlo-"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find(kCounterWiped + kReading +
                               "-C_Menus              30\r\n"
                               "+C_Menus              40\r\n"
                               "1 setting will change\r\n" +
                               kWriting + "\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, AnEditThatChangesNoSettingWritesNothing) {
  struct Case {
    const char* what;
    std::string script;
  };
  const Case cases[] = {
      {"nothing", "true\n"},
      {"a comment", "sed -i 's/^% Exported.*/% my own note/' \"$1\"\n"},
      {"a line deleted", "sed -i '/^C_Menus /d' \"$1\"\n"},
      {"a line moved",
       "grep '^C_Menus ' \"$1\" > moved; sed -i '/^C_Menus /d' \"$1\"; "
       "cat moved >> \"$1\"\n"},
      {"the same value written otherwise", "sed -i 's/^C_Menus .*/c_menus 030/' \"$1\"\n"},
  };
  for (const Case& c : cases) {
    const RunResult result = Edit(c.script);
    EXPECT_EQ(result.exitCode, 0) << c.what << result.output << result.errors;
    EXPECT_NE(result.output.find("No changes\r\n"), std::string::npos) << c.what << result.output;
    EXPECT_EQ(result.output.find(kWriting), std::string::npos) << c.what;
    EXPECT_TRUE(ReadFile(kConfig) == original_) << c.what;
    EXPECT_FALSE(TextLeft()) << c.what;
  }
}

TEST_F(EditTest, AnUnknownKeywordWithoutATerminalLeavesTheConfigurationUnchanged) {
  const RunResult result = Edit(kSetMenus40 + "printf 'C_Menuz 7\\r\\n' >> \"$1\"\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("\r\nError in Line "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(":\r\nC_Menuz 7\r\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(FatalBytes("Correct error(s) and run DRAVLO again")),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, AConfigurationThatCannotBeSavedIsRefusedBeforeTheEditorRuns) {
  fs::permissions(PathOf(kConfig), fs::perms::owner_read);
  const RunResult result = Edit("touch started\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("Error opening: CORVANE.CFG"), std::string::npos) << result.output;
  EXPECT_FALSE(Exists("started"));
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, AConsoleThatCannotBeWrittenEndsTheEditBeforeTheEditorRuns) {
  const std::string editor = PathOf("editor.sh").string();
  WriteFile("editor.sh", "#!/bin/sh\ntouch started\n");
  fs::permissions(editor, fs::perms::owner_all);
  RunOptions options;
  options.withoutTerminal = true;
  options.stdoutPath = "/dev/full";
  options.environment = {{"EDITOR", "'" + editor + "'"}, {"TMPDIR", PathOf("tmp").string()}};
  const RunResult result = Run({"edit"}, options);
  EXPECT_EQ(result.exitCode, ENOSPC) << result.errors;
  EXPECT_FALSE(Exists("started"));
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, AnEditorThatFailsLeavesTheConfigurationUnchanged) {
  const RunResult result = Edit(kSetMenus40 + "exit 1\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(
      result.output.find(FatalBytes("The editor ended with status 1: configuration unchanged")),
      std::string::npos)
      << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

// While the editor runs, another import saves the configuration.
const std::string kOtherSaves = "\"$DRAVLO\" I CORVANE.CFG other.txt > /dev/null || exit 9\n";

TEST_F(EditTest, AnotherSaveWhileTheEditorRunsIsKept) {
  WriteFile("other.txt", "ScreenBlankSeconds 600\r\n");
  const RunResult result = Edit(kOtherSaves + kSetMenus40);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 600\n"));
  // Only the user's change is shown: the other one is already saved.
  EXPECT_NE(result.output.find("+C_Menus              40\r\n1 setting will change\r\n"),
            std::string::npos)
      << result.output;
}

TEST_F(EditTest, TheSameSettingChangedMeanwhileIsAConflictAndNothingIsWritten) {
  WriteFile("other.txt", "C_Menus 35\r\n");
  const RunResult result = Edit(kOtherSaves + kSetMenus40);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find(": C_Menus edited to \"40\", but changed meanwhile to \"35\"\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find(kWriting), std::string::npos);
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 35\nScreenBlankSeconds 300\n"));
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, TheSameSettingChangedMeanwhileToTheSameValueIsNoConflict) {
  WriteFile("other.txt", "C_Menus 40\r\n");
  const RunResult result = Edit(kOtherSaves + kSetMenus40);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("No changes\r\n"), std::string::npos) << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
}

// The editor's ancestor that is dravlo (the shell that starts the editor script lies between).
const std::string kFindDravlo =
    "pid=$$; while [ \"$pid\" -gt 1 ]; do pid=$(cut -d' ' -f4 /proc/$pid/stat); "
    "[ \"$(cat /proc/$pid/comm)\" = dravlo ] && break; done\n";

TEST_F(EditTest, ATerminatingSignalDuringTheEditLeavesNoText) {
  const RunResult result = Edit(kFindDravlo + "kill -TERM $pid; sleep 0.2\n");
  EXPECT_EQ(result.exitCode, 128 + SIGTERM);
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, CtrlCMeantForTheEditorDoesNotEndTheEdit) {
  const RunResult result =
      Edit(kFindDravlo + "kill -INT $pid; kill -QUIT $pid; sleep 0.1\n" + kSetMenus40);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
}

TEST_F(EditTest, TheImportsWarningsAreShownAndStrictMakesThemErrors) {
  const std::string script = "sed -i 's/^C_Menus .*/C_Menus              300/' \"$1\"\n";
  const RunResult result = Edit(script);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_NE(result.errors.find(".txt:"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find(": C_Menus: \"300\" stored as 44\n"), std::string::npos)
      << result.errors;
  EXPECT_NE(result.output.find("+C_Menus              44\r\n1 setting will change\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 44\nScreenBlankSeconds 300\n"));

  WriteFile(kConfig, original_);
  const RunResult strict = Edit(script, {"--strict", "edit"});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_NE(strict.errors.find(": C_Menus: \"300\" stored as 44\n"), std::string::npos);
  EXPECT_NE(strict.output.find(FatalBytes("Correct error(s) and run DRAVLO again")),
            std::string::npos)
      << strict.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, TheTextIsInTheConsolesCharacterSetUnlessEncodingSaysOtherwise) {
  const std::string utf8Editor =
      "grep -q 'K\xC3\xA5re' \"$1\" || exit 7\n"
      "sed -i 's/K\xC3\xA5re/Kj\xC3\xB8re/' \"$1\"\n";
  WriteFile(kConfig, ConfigWith(kOriginalLines + "PauseChar K\x86re\n"));
  RunResult result = EditIn("C.UTF-8", utf8Editor, {"edit"});
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith(kOriginalLines + "PauseChar Kj\x9Bre\n"));

  const std::string codePageEditor =
      "grep -q 'K\x86re' \"$1\" || exit 7\n"
      "sed -i 's/K\x86re/Kj\x9Bre/' \"$1\"\n";
  WriteFile(kConfig, ConfigWith(kOriginalLines + "PauseChar K\x86re\n"));
  result = EditIn("C.UTF-8", codePageEditor, {"--encoding=CP865", "edit"});
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith(kOriginalLines + "PauseChar Kj\x9Bre\n"));
  WriteFile(kConfig, ConfigWith(kOriginalLines + "PauseChar K\x86re\n"));
  result = EditIn("C", codePageEditor, {"edit"});
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith(kOriginalLines + "PauseChar Kj\x9Bre\n"));
}

TEST_F(EditTest, ACharacterTheCodePageLacksIsAnErrorInItsLine) {
  const RunResult result =
      EditIn("C.UTF-8", "sed -i 's/^PauseChar .*/PauseChar            5 \xE2\x82\xAC/' \"$1\"\n",
             {"edit"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("Error in Line "), std::string::npos) << result.output;
  EXPECT_NE(result.errors.find("U+20AC"), std::string::npos) << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, ADryRunShowsTheChangesAndWritesNothing) {
  const RunResult result = Edit(kSetMenus40, {"-n", "edit"});
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_NE(result.output.find("-C_Menus              30\r\n"
                               "+C_Menus              40\r\n"
                               "1 setting would change\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find(kWriting), std::string::npos);
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, QuietLeavesOutTheBannerAndTheProgressButNotTheChanges) {
  const RunResult result = Edit(kSetMenus40, {"-q", "edit"});
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_EQ(result.output,
            "-C_Menus              30\r\n"
            "+C_Menus              40\r\n"
            "1 setting will change\r\n");
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
}

TEST_F(EditTest, TheCommandWordAndItsArguments) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    bool edits;
  };
  const Case cases[] = {
      {{"ed"}, 0, true},
      {{"EDI"}, 0, true},
      {{"Edit", kConfig}, 0, true},
      {{"edit", "A.CFG"}, 1, false},  // no such configuration
      {{"edit", kConfig, "B.TXT"}, 1, false},
      {{"edits"}, 1, false},
  };
  for (const Case& c : cases) {
    WriteFile(kConfig, original_);
    const RunResult result = Edit(kSetMenus40, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[0] << result.output;
    EXPECT_EQ(ReadFile(kConfig) != original_, c.edits) << c.arguments[0];
    if (c.arguments.size() == 3 || c.arguments[0] == "edits") {
      EXPECT_EQ(result.output, BannerBytes() + UsageBytes()) << c.arguments[0];
    }
  }
}

// The manual page's example of an editor with arguments must come out as one would type it:
// roff drops the blank between two unquoted arguments of a font macro.
TEST_F(EditTest, TheManualPageShowsAnEditorWithArgumentsAsTyped) {
  const std::string man = ToolPath("man");
  if (man.empty()) GTEST_SKIP() << "needs man (man-db) to render the manual page";
  RunOptions options;
  options.wrapper = {"/bin/sh", "-c", "exec \"$0\" -l \"$2\"", man};
  options.environment = {{"MANWIDTH", "400"}, {"MANPAGER", "cat"}, {"LC_ALL", "C"}};
  const RunResult result = Run({std::string(DRAVLO_SOURCE_DIR) + "/docs/dravlo.1.in"}, options);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("(EDITOR=\"code --wait\")"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace dravlo::testing

namespace dravlo::testing {
namespace {

// The question after a failed round, through a real terminal: script(1) runs dravlo on a
// terminal of its own and types the answer given.
class EditOnTerminalTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    script_ = ToolPath("script");
  }
  RunResult EditAnswering(const std::string& answer, const std::string& editorScript) {
    const std::string editor = PathOf("editor.sh").string();
    WriteFile("editor.sh", "#!/bin/sh\n" + editorScript);
    fs::permissions(editor, fs::perms::owner_all);
    RunOptions options;
    options.withoutTerminal = true;
    options.environment = {
        {"EDITOR", "'" + editor + "'"}, {"VISUAL", ""}, {"TMPDIR", PathOf("tmp").string()}};
    options.wrapper = {"/bin/sh", "-c",
                       "printf '" + answer + "\\n' | exec '" + script_ + "' -qec \"$*\" /dev/null",
                       "sh"};
    return Run({"edit"}, options);
  }

  std::string script_;
};

// First round: a change and a line with no keyword. Second round (the notes at the top): the
// text kept as it was seen, the bad line taken out.
const std::string kTwoRounds =
    "if grep -q '^%% ' \"$1\"; then cp \"$1\" round2.txt; sed -i '/^C_Menuz/d' \"$1\"; else " +
    kSetMenus40 + "printf 'C_Menuz 7\\r\\n' >> \"$1\"; fi\n";

TEST_F(EditOnTerminalTest, EditAgainShowsTheTextWithTheMessagesAtItsTopAndSavesTheSecondRound) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  const RunResult result = EditAnswering("e", kTwoRounds);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_NE(result.output.find("Edit again (e) or leave the configuration unchanged (q)? "),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));

  std::istringstream round2(ReadFile("round2.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(round2, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "%% Not saved. Correct these lines, save and quit the editor:\r");
  const auto bad = std::find(lines.begin(), lines.end(), "C_Menuz 7\r");
  ASSERT_NE(bad, lines.end());
  EXPECT_EQ(lines[1], "%% Line " + std::to_string(bad - lines.begin() + 1) +
                          ": unknown keyword: C_Menuz 7\r");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "C_Menus              40\r"), lines.end());
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditOnTerminalTest, ASecondRoundSavedAsShownIsCheckedAgainNotTakenForNoChanges) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  // The second round changes nothing: the same error again, and the next question meets the
  // end of the typed answers, which leaves the configuration unchanged.
  const RunResult result = EditAnswering(
      "e", "grep -q '^%% ' \"$1\" || { " + kSetMenus40 + "printf 'C_Menuz 7\\r\\n' >> \"$1\"; }\n");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_EQ(result.output.find("No changes"), std::string::npos) << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditOnTerminalTest, LeavingItUnchangedEndsTheEditWithoutWriting) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  const RunResult result = EditAnswering("q", kTwoRounds);
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("Configuration unchanged"), std::string::npos) << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(Exists("round2.txt"));
  EXPECT_FALSE(TextLeft());
}

}  // namespace
}  // namespace dravlo::testing
