// SPDX-License-Identifier: MIT
// `dravlo edit` through the built binary, with EDITOR set to small scripts: the one setting the
// editor changes is saved and nothing else, an edit that changes nothing writes nothing, errors
// and a failing editor leave the configuration alone, a change saved by someone else while the
// editor runs is kept (or, on the same setting, is a conflict), and no text is left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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

// Also the name that `edit` takes when none is given, which is why most tests pass just the
// command word.
constexpr const char* kConfig = "CORVANE.CFG";

// Builds both the starting file and the expected one. Comparing against it covers the whole file,
// so a change to a setting not named in `lines` is noticed.
std::string ConfigWith(const std::string& lines) {
  return BytesOf(ConfigBuilder().Lines(lines).Build());
}

const std::string kOriginalLines = "C_Menus 30\nScreenBlankSeconds 300\n";
// C_Menus's line in the edited text, as in an export.
constexpr int kMenusLine = 45;

class EditTest : public CliTest {
 protected:
  // The base class comes first, because PathOf and WriteFile need the test directory it prepares.
  void SetUp() override {
    CliTest::SetUp();
    // Kept apart from the test's own files, so that whatever is found in it afterwards was left by
    // the program.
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
    // Writes the script to a file and passes it as EDITOR. The single quotes keep the path one
    // word, since EDITOR may carry arguments and is split at blanks.
    const std::string editor = PathOf("editor.sh").string();
    WriteFile("editor.sh", "#!/bin/sh\n" + script);
    // The script is started as a program, so it needs execute permission.
    fs::permissions(editor, fs::perms::owner_all);
    RunOptions options;
    // With no terminal there is nobody to ask after a failed round, so an error ends the run
    // instead of waiting for an answer.
    options.withoutTerminal = true;
    // VISUAL is overridden because it comes before EDITOR, and one inherited from the developer's
    // shell would start another editor. DRAVLO gives scripts the path of the binary, so that they
    // can save the configuration themselves. LC_ALL decides the character set of the text.
    options.environment = {{"EDITOR", "'" + editor + "'"},
                           {"VISUAL", ""},
                           {"TMPDIR", PathOf("tmp").string()},
                           {"DRAVLO", DRAVLO_BINARY},
                           {"LC_ALL", locale}};
    return Run(arguments, options);
  }

  // True if tmp holds any entry at all, whatever its name.
  bool TextLeft() const { return !fs::is_empty(PathOf("tmp")); }

  // What standard error names when the edit keeps the user's text.
  struct Kept {
    std::string text;
    std::string changes;
    std::string command;
  };
  static std::string After(const std::string& errors, const std::string& start) {
    const std::size_t at = errors.find(start);
    if (at == std::string::npos) return {};
    const std::size_t from = at + start.size();
    return errors.substr(from, errors.find('\n', from) - from);
  }
  Kept KeptBy(const RunResult& result) const {
    Kept kept{After(result.errors, "dravlo: your edit is kept in "),
              After(result.errors, "dravlo: the lines you changed are in "),
              After(result.errors, "dravlo: to save them: ")};
    EXPECT_TRUE(kept.text.starts_with(PathOf("tmp").string() + "/dravlo-") &&
                kept.text.ends_with("/CORVANE.CFG.txt"))
        << result.errors;
    EXPECT_EQ(kept.changes, kept.text.substr(0, kept.text.size() - 4) + ".changes.txt");
    EXPECT_TRUE(fs::is_regular_file(kept.text)) << result.errors;
    EXPECT_TRUE(fs::is_regular_file(kept.changes)) << result.errors;
    EXPECT_TRUE(kept.command.starts_with("dravlo --encoding=")) << result.errors;
    return kept;
  }
  static std::string ReadPath(const std::string& path) { return ReadFileBytes(path); }
  // Runs the command the kept text names, as a user would paste it into a shell.
  RunResult SaveKept(const Kept& kept) {
    RunOptions options;
    options.withoutTerminal = true;
    options.wrapper = {"/bin/sh", "-c", kept.command, "sh"};
    options.environment = {
        {"PATH", fs::path(DRAVLO_BINARY).parent_path().string() + ":/usr/bin:/bin"}};
    return Run({}, options);
  }
  std::string original_;
};

// sed -i saves as many editors do: a new file renamed over the old name.
const std::string kSetMenus40 = "sed -i 's/^C_Menus .*/C_Menus              40/' \"$1\"\n";

TEST_F(EditTest, TheSettingTheEditorChangesIsSavedAndNothingElse) {
  const RunResult result = Edit(kSetMenus40);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
  EXPECT_NE(result.output.find(kReading + "Editing   : CORVANE.CFG.txt\r\n"), std::string::npos)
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

// What counts is the value of the settings, not the text: a deleted line leaves its setting as it
// was, order does not matter, and `c_menus 030` is still 30.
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
  // The configuration is not restored between rows, since a row that passes leaves it as it was.
  for (const Case& c : cases) {
    const RunResult result = Edit(c.script);
    EXPECT_EQ(result.exitCode, 0) << c.what << result.output << result.errors;
    EXPECT_NE(result.output.find("No changes\r\n"), std::string::npos) << c.what << result.output;
    // A rewrite with the same bytes would pass the comparison below, so the missing progress line
    // is what shows that nothing was saved.
    EXPECT_EQ(result.output.find(kWriting), std::string::npos) << c.what;
    EXPECT_TRUE(ReadFile(kConfig) == original_) << c.what;
    EXPECT_FALSE(TextLeft()) << c.what;
  }
}

TEST_F(EditTest, AnUnknownKeywordWithoutATerminalLeavesTheConfigurationUnchangedAndKeepsTheText) {
  const RunResult result = Edit(kSetMenus40 + "printf 'C_Menuz 7\\r\\n' >> \"$1\"\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("\r\nError in Line "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(":\r\nC_Menuz 7\r\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(FatalBytes("Correct error(s) and run DRAVLO again")),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  const Kept kept = KeptBy(result);
  EXPECT_EQ(ReadPath(kept.changes), "C_Menus              40\r\nC_Menuz 7\r\n");
}

TEST_F(EditTest, AConfigurationThatCannotBeSavedIsRefusedBeforeTheEditorRuns) {
  // Read permission stays, so the configuration can be read and the refusal is about saving.
  fs::permissions(PathOf(kConfig), fs::perms::owner_read);
  // The script leaves a file behind as a sign that it ran; its absence shows that the refusal came
  // first, before the user had spent any work.
  const RunResult result = Edit("touch started\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("Error opening: CORVANE.CFG"), std::string::npos) << result.output;
  EXPECT_FALSE(Exists("started"));
  EXPECT_FALSE(TextLeft());
}

// Sets up its own run instead of calling Edit(), which has no way to redirect standard output.
TEST_F(EditTest, AConsoleThatCannotBeWrittenEndsTheEditBeforeTheEditorRuns) {
  const std::string editor = PathOf("editor.sh").string();
  WriteFile("editor.sh", "#!/bin/sh\ntouch started\n");
  fs::permissions(editor, fs::perms::owner_all);
  RunOptions options;
  options.withoutTerminal = true;
  // Writing to /dev/full fails with ENOSPC, as on a full disk.
  options.stdoutPath = "/dev/full";
  options.environment = {{"EDITOR", "'" + editor + "'"}, {"TMPDIR", PathOf("tmp").string()}};
  const RunResult result = Run({"edit"}, options);
  // The exit code is the errno value of the failed write.
  EXPECT_EQ(result.exitCode, ENOSPC) << result.errors;
  EXPECT_FALSE(Exists("started"));
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

TEST_F(EditTest, AnEditorThatFailsLeavesTheConfigurationUnchanged) {
  for (const bool changes : {false, true}) {
    const RunResult result = Edit((changes ? kSetMenus40 : "") + "exit 1\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(
        result.output.find(FatalBytes("The editor ended with status 1: configuration unchanged")),
        std::string::npos)
        << result.output;
    EXPECT_TRUE(ReadFile(kConfig) == original_);
    // What the user changed before it failed is kept.
    EXPECT_EQ(TextLeft(), changes) << result.errors;
    if (changes) {
      EXPECT_EQ(ReadPath(KeptBy(result).changes), "C_Menus              40\r\n");
    }
    fs::remove_all(PathOf("tmp"));
    fs::create_directory(PathOf("tmp"));
  }
}

// While the editor runs, another import saves the configuration.
const std::string kOtherSaves = "\"$DRAVLO\" I CORVANE.CFG other.txt > /dev/null || exit 9\n";

TEST_F(EditTest, AnotherSaveWhileTheEditorRunsIsKept) {
  WriteFile("other.txt", "ScreenBlankSeconds 600\r\n");
  // The other import finishes first and saves 600, then the editor sets 40 in a text that still
  // says 300. Writing that text back whole would lose the 600; the result must hold both changes.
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
  // The user's value is kept, and the command saves it over the other.
  const Kept kept = KeptBy(result);
  EXPECT_EQ(SaveKept(kept).exitCode, 0);
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
}

// Both sides went from 30 to 40, so the second reading already holds the edited value and nothing
// remains to be written.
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
  // The search goes up from the script through the parent process number, field 4 of
  // /proc/PID/stat, and leaves the first process called dravlo in `$pid`. The sleep keeps the
  // editor running while the signal is handled.
  const RunResult result = Edit(kFindDravlo + "kill -TERM $pid; sleep 0.2\n");
  // 128 + 15 = 143, the status a shell reports for a process ended by SIGTERM.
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
  EXPECT_NE(result.errors.find("dravlo: CORVANE.CFG.txt:" + std::to_string(kMenusLine) +
                               ": C_Menus: \"300\" stored as 44\n"),
            std::string::npos)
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
  EXPECT_TRUE(TextLeft());
}

// The same letters in two encodings: å is C3 A5 in UTF-8 and 86 in CP865, ø is C3 B8 and 9B. The
// configuration holds the CP865 bytes whichever encoding the text uses.
TEST_F(EditTest, TheTextIsInTheConsolesCharacterSetUnlessEncodingSaysOtherwise) {
  // If the text is not in the expected encoding, grep fails and the script ends with 7. Without
  // that check sed would match nothing and the reason would be harder to see.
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
  // The locale asks for UTF-8, but --encoding overrides it.
  result = EditIn("C.UTF-8", codePageEditor, {"--encoding=CP865", "edit"});
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith(kOriginalLines + "PauseChar Kj\x9Bre\n"));
  WriteFile(kConfig, ConfigWith(kOriginalLines + "PauseChar K\x86re\n"));
  // No option this time: under the C locale the text comes in the code page.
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
  EXPECT_NE(KeptBy(result).command.find("dravlo --encoding=UTF-8 I CORVANE.CFG "),
            std::string::npos);
}

TEST_F(EditTest, ADryRunShowsTheChangesAndWritesNothing) {
  const RunResult result = Edit(kSetMenus40, {"-n", "edit"});
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  // A dry run says "would change" where a real one says "will change".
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
  // The whole output is compared, so the banner, both readings, the editing line and the final
  // write must all be absent.
  EXPECT_EQ(result.output,
            "-C_Menus              30\r\n"
            "+C_Menus              40\r\n"
            "1 setting will change\r\n");
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
}

// `e` alone belongs to the export, so `ed` is the shortest form tried here.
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
    // A row that edits leaves 40 behind. Without the reset, the next one would differ from the
    // original before its editor had even run.
    WriteFile(kConfig, original_);
    const RunResult result = Edit(kSetMenus40, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[0] << result.output;
    EXPECT_EQ(ReadFile(kConfig) != original_, c.edits) << c.arguments[0];
    // Three words or an overlong command word are usage errors. The missing A.CFG also ends with
    // 1, but as a failure to open, so it is left out here.
    if (c.arguments.size() == 3 || c.arguments[0] == "edits") {
      EXPECT_EQ(result.output, BannerBytes() + UsageBytes()) << c.arguments[0];
    }
  }
}

// HeaderText with a CR, an LF or a Ctrl-Z, and after it what reads like a setting line: the edit
// shows it as a comment in place of its line, keeps it as it is, and saves only what the user
// changed.
TEST_F(EditTest, AValueTheTextCannotCarryIsShownAsACommentAndKept) {
  struct Case {
    char breaker;
    std::string shown;
  };
  const Case cases[] = {
      {'\x1A', "it holds a Ctrl-Z: Harbour^ZC_Menus 99"},
      {'\r', "it holds a CR: Harbour^MC_Menus 99"},
      {'\n', "it holds an LF: Harbour^JC_Menus 99"},
  };
  for (const Case& c : cases) {
    const std::string header = std::string("Harbour") + c.breaker + "C_Menus 99";
    const auto config = [&header](const std::string& lines) {
      return BytesOf(ConfigBuilder().Lines(lines).Text(16145, header).Build());
    };
    WriteFile(kConfig, config(kOriginalLines + "FaxPassword secret\n"));
    const RunResult result =
        Edit("cp \"$1\" seen.txt\n" + kSetMenus40 +
             "sed -i 's/^FaxPassword .*/FaxPassword          hidden/' \"$1\"\n");
    EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
    EXPECT_TRUE(ReadFile(kConfig) ==
                config("C_Menus 40\nScreenBlankSeconds 300\nFaxPassword hidden\n"))
        << c.shown << result.output;
    const std::string seen = ReadFile("seen.txt");
    EXPECT_NE(seen.find("\r\n% HeaderText is not shown, " + c.shown + "\r\n"), std::string::npos)
        << seen;
    EXPECT_EQ(seen.find('\x1A'), std::string::npos);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '\r'),
              std::count(seen.begin(), seen.end(), '\n'));
    // The head says how the edit works, not how to import the text.
    EXPECT_EQ(seen.find("To Import"), std::string::npos);
    EXPECT_NE(seen.find("% you changed or added are then saved into CORVANE.CFG"),
              std::string::npos);
    EXPECT_FALSE(TextLeft());
  }
  // A line the user adds for it is a change like any other.
  WriteFile(kConfig, BytesOf(ConfigBuilder()
                                 .Lines(kOriginalLines)
                                 .Text(16145,
                                       "a\x1A"
                                       "b")
                                 .Build()));
  const RunResult added = Edit("printf 'HeaderText Harbour\\r\\n' >> \"$1\"\n");
  EXPECT_EQ(added.exitCode, 0) << added.output;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith(kOriginalLines + "HeaderText Harbour\n"));

  // A path with a blank would be imported as its first word: a comment too, the path kept.
  const auto withPath = [](const std::string& lines) {
    return BytesOf(ConfigBuilder().Lines(lines).Text(4047, "C:\\MY FILES").Build());
  };
  WriteFile(kConfig, withPath(kOriginalLines));
  const RunResult path = Edit("cp \"$1\" seen.txt\n" + kSetMenus40);
  EXPECT_EQ(path.exitCode, 0) << path.output << path.errors;
  EXPECT_EQ(path.errors, "");
  EXPECT_NE(
      ReadFile("seen.txt")
          .find(
              "\r\n% UploadPath is not shown, it would not come back as written: C:\\MY FILES\r\n"),
      std::string::npos);
  EXPECT_TRUE(ReadFile(kConfig) == withPath("C_Menus 40\nScreenBlankSeconds 300\n"));
}

// Every way the edit can fail after the editor keeps the user's text and the file of the lines
// they changed, and names the command that saves them; that command works once the cause is gone.
TEST_F(EditTest, AFailureAfterTheEditorKeepsTheTextAndNamesTheCommandThatSavesIt) {
  const bool haveFlock = !ToolPath("flock").empty();
  struct Case {
    const char* what;
    std::string script;  // run by the editor after the change
    std::string message;
  };
  const Case cases[] = {
      {"deleted", "rm CORVANE.CFG\n", "Error opening: CORVANE.CFG"},
      {"damaged", "printf x | dd of=CORVANE.CFG bs=1 seek=100 conv=notrunc 2>/dev/null\n",
       "CORVANE.CFG"},
      {"replaced", "rm CORVANE.CFG; mkdir CORVANE.CFG\n", "CORVANE.CFG"},
      {"locked past the wait",
       "flock .CORVANE.CFG.dravlo-lock sleep 13 >/dev/null 2>&1 & echo $! > holder.pid; "
       "sleep 0.5\n",
       "Configuration file is in use: CORVANE.CFG"},
  };
  for (const Case& c : cases) {
    if (std::string(c.what) == "locked past the wait" && !haveFlock) {
      ADD_FAILURE() << "flock(1) is missing; it holds the lock";
      continue;
    }
    WriteFile(kConfig, original_);
    const RunResult result = Edit(kSetMenus40 + c.script);
    EXPECT_EQ(result.exitCode, 1) << c.what << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.what << result.output;
    EXPECT_EQ(result.output.find(kWriting), std::string::npos) << c.what;
    const Kept kept = KeptBy(result);
    EXPECT_EQ(ReadPath(kept.changes), "C_Menus              40\r\n") << c.what;
    EXPECT_NE(ReadPath(kept.text).find("\nC_Menus              40\n"), std::string::npos);
    EXPECT_EQ(kept.command, "dravlo --encoding=CP865 I CORVANE.CFG " + kept.changes);

    if (Exists("holder.pid")) {
      kill(std::stoi(ReadFile("holder.pid")), SIGTERM);
      fs::remove(PathOf("holder.pid"));
      for (int i = 0; i < 200 && Exists(".CORVANE.CFG.dravlo-lock"); ++i) usleep(10000);
    }
    fs::remove_all(PathOf(kConfig));
    WriteFile(kConfig, original_);
    const RunResult saved = SaveKept(kept);
    EXPECT_EQ(saved.exitCode, 0) << c.what << saved.output << saved.errors;
    EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n")) << c.what;
    fs::remove_all(PathOf("tmp"));
    fs::create_directory(PathOf("tmp"));
  }
}

// The command named for a kept text works pasted into a shell whatever the name holds: a blank, a
// quote, a leading hyphen.
TEST_F(EditTest, TheCommandForAKeptTextWorksForAnyName) {
  const std::string name = "-it's a.cfg";
  WriteFile(name, original_);
  const RunResult result = Edit(kSetMenus40 + "rm -- ./-it*\n", {"edit", "--", name});
  EXPECT_EQ(result.exitCode, 1) << result.output << result.errors;
  const std::string command = After(result.errors, "dravlo: to save them: ");
  EXPECT_TRUE(command.starts_with("dravlo --encoding=CP865 I -- '-it'\\''s a.cfg' '")) << command;
  WriteFile(name, original_);
  const RunResult saved = SaveKept({"", "", command});
  EXPECT_EQ(saved.exitCode, 0) << saved.output << saved.errors;
  EXPECT_TRUE(ReadFile(name) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
}

// A save that fails for a full disk keeps the text too. The configuration is on a small tmpfs
// mounted for this run alone; once there is room again the command named saves the change.
TEST_F(EditTest, ASaveOnAFullDiskKeepsTheText) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const std::string unshare = ToolPath("unshare");
  if (unshare.empty()) GTEST_SKIP() << "needs unshare(1) (util-linux)";
  fs::create_directory(PathOf("small"));
  const std::string editor = PathOf("editor.sh").string();
  WriteFile("editor.sh", "#!/bin/sh\n" + kSetMenus40 +
                             "dd if=/dev/zero of=small/fill bs=1k 2>/dev/null; true\n");
  fs::permissions(editor, fs::perms::owner_all);
  RunOptions options;
  options.withoutTerminal = true;
  options.environment = {
      {"EDITOR", editor},
      {"TMPDIR", PathOf("tmp").string()},
      {"PATH", fs::path(DRAVLO_BINARY).parent_path().string() + ":/usr/bin:/bin"}};
  options.wrapper = {
      unshare,
      "-m",
      "/bin/sh",
      "-c",
      "mount -t tmpfs -o size=40k tmpfs small || exit 99\n"
      "cp CORVANE.CFG small/CORVANE.CFG\n"
      "\"$1\" edit small/CORVANE.CFG 2>errors.txt; echo \"edit $?\"; cat errors.txt >&2\n"
      "rm small/fill\n"
      "eval \"$(sed -n 's/^dravlo: to save them: //p' errors.txt)\" >/dev/null 2>&1; "
      "echo \"saved $?\"\n"
      "cp small/CORVANE.CFG after.cfg\n",
      "sh"};
  const RunResult result = Run({}, options);
  // unshare(1) or the mount refused: a container without the right to mount.
  if (result.exitCode == 99 || result.output.find("edit ") == std::string::npos)
    GTEST_SKIP() << "no tmpfs could be mounted here: " << result.errors;
  EXPECT_NE(result.output.find("edit 1\n"), std::string::npos) << result.output << result.errors;
  EXPECT_NE(result.errors.find("No space left on device"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("dravlo: to save them: dravlo --encoding=CP865 I "
                               "small/CORVANE.CFG "),
            std::string::npos)
      << result.errors;
  EXPECT_NE(result.output.find("saved 0\n"), std::string::npos) << result.output;
  EXPECT_TRUE(ReadFile("after.cfg") == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
}

// A line is read as the import reads it: a keyword on two lines is taken from both, the later
// winning with the import's warning, even where one of them is the line as exported; a keyword
// without a setting gets the import's notice.
TEST_F(EditTest, AddedLinesAreReadAsTheImportReadsThem) {
  const RunResult twice = Edit(
      "sed -i 's/^C_Menus .*/C_Menus              31/' \"$1\"\n"
      "printf 'C_Menus 32\\r\\n' >> \"$1\"\n");
  EXPECT_EQ(twice.exitCode, 0) << twice.output << twice.errors;
  EXPECT_NE(twice.errors.find(": C_Menus: set before on line " + std::to_string(kMenusLine)),
            std::string::npos)
      << twice.errors;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 32\nScreenBlankSeconds 300\n"));

  WriteFile(kConfig, original_);
  const RunResult asExported = Edit(
      "grep -a '^C_Menus ' \"$1\" > line; sed -i 's/^C_Menus .*/C_Menus              31/' "
      "\"$1\"; cat line >> \"$1\"\n");
  EXPECT_EQ(asExported.exitCode, 0) << asExported.output;
  EXPECT_NE(asExported.errors.find(": C_Menus: set before on line " + std::to_string(kMenusLine)),
            std::string::npos)
      << asExported.errors;
  EXPECT_TRUE(ReadFile(kConfig) == original_);

  const RunResult fieldless =
      Edit(kSetMenus40 + "printf 'UseComposer\\r\\n---------------------\\r\\n' >> \"$1\"\n");
  EXPECT_EQ(fieldless.exitCode, 0) << fieldless.output;
  EXPECT_NE(fieldless.output.find("Keyword error "), std::string::npos) << fieldless.output;
  EXPECT_TRUE(ReadFile(kConfig) == ConfigWith("C_Menus 40\nScreenBlankSeconds 300\n"));
}

// A signal while the text holds changes keeps it: passed to the editor while it runs, or while
// the edit waits for another writer's lock afterwards.
TEST_F(EditTest, ATerminatingSignalAfterAChangeKeepsTheText) {
  const RunResult duringEditor = Edit(kSetMenus40 + kFindDravlo + "kill -TERM $pid; sleep 0.2\n");
  EXPECT_EQ(duringEditor.exitCode, 128 + SIGTERM) << duringEditor.errors;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_EQ(ReadPath(KeptBy(duringEditor).changes), "C_Menus              40\r\n");

  if (ToolPath("flock").empty()) GTEST_SKIP() << "flock(1) is missing; it holds the lock";
  fs::remove_all(PathOf("tmp"));
  fs::create_directory(PathOf("tmp"));
  const RunResult waiting =
      Edit(kSetMenus40 + kFindDravlo +
           "flock .CORVANE.CFG.dravlo-lock sleep 5 >/dev/null 2>&1 & sleep 0.3\n"
           "(sleep 1; kill -TERM $pid) >/dev/null 2>&1 &\n");
  EXPECT_EQ(waiting.exitCode, 128 + SIGTERM) << waiting.errors;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_EQ(ReadPath(KeptBy(waiting).changes), "C_Menus              40\r\n");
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
  RunResult EditAnswering(const std::string& answer, const std::string& editorScript,
                          const std::vector<std::string>& arguments = {"edit"}) {
    const std::string editor = PathOf("editor.sh").string();
    WriteFile("editor.sh", "#!/bin/sh\n" + editorScript);
    fs::permissions(editor, fs::perms::owner_all);
    RunOptions options;
    options.withoutTerminal = true;
    options.environment = {{"EDITOR", "'" + editor + "'"},
                           {"VISUAL", ""},
                           {"TMPDIR", PathOf("tmp").string()},
                           {"DRAVLO", DRAVLO_BINARY}};
    options.wrapper = {"/bin/sh", "-c",
                       "printf '" + answer + "\\n' | exec '" + script_ + "' -qec \"$*\" /dev/null",
                       "sh"};
    return Run(arguments, options);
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
  EXPECT_NE(result.output.find("Edit again (e) or leave the configuration unchanged, dropping "
                               "your edit (q)? "),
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
  // end of the typed answers, which leaves the configuration unchanged and keeps the text.
  const RunResult result = EditAnswering(
      "e", "grep -q '^%% ' \"$1\" || { " + kSetMenus40 + "printf 'C_Menuz 7\\r\\n' >> \"$1\"; }\n");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_EQ(result.output.find("No changes"), std::string::npos) << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_TRUE(TextLeft());
}

// A second round that takes back every change of the first, ended by a signal: the text is kept,
// and the file of the changed lines no longer holds the change taken back, so the command named
// does not save it.
TEST_F(EditOnTerminalTest, AChangeTakenBackInTheNextRoundIsNotAmongTheKeptChanges) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  const RunResult result =
      EditAnswering("e",
                    "if grep -q '^%% ' \"$1\"; then sed -i '/^C_Menuz/d; "
                    "s/^C_Menus .*/C_Menus              30/' \"$1\"; " +
                        kFindDravlo + "kill -TERM $pid; sleep 0.2; else " + kSetMenus40 +
                        "printf 'C_Menuz 7\\r\\n' >> \"$1\"; fi\n");
  EXPECT_NE(result.output.find("Edit again (e)"), std::string::npos) << result.output;
  // Standard error is on the terminal too, its line ends made CR LF.
  RunResult onTerminal = result;
  onTerminal.errors.clear();
  std::remove_copy(result.output.begin(), result.output.end(),
                   std::back_inserter(onTerminal.errors), '\r');
  const Kept kept = KeptBy(onTerminal);
  EXPECT_EQ(ReadPath(kept.changes), "");
  EXPECT_NE(ReadPath(kept.text).find("\nC_Menus              30\n"), std::string::npos);
  EXPECT_TRUE(ReadFile(kConfig) == original_);
}

TEST_F(EditOnTerminalTest, LeavingItUnchangedEndsTheEditWithoutWriting) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  const RunResult result = EditAnswering("q", kTwoRounds);
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("Configuration unchanged"), std::string::npos) << result.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  // The copy is made at the start of a second round, so its absence shows that the editor was not
  // started again.
  EXPECT_FALSE(Exists("round2.txt"));
  EXPECT_FALSE(TextLeft());
}

// A line not stored as written is asked about on a terminal, after the changes: each answer.
TEST_F(EditOnTerminalTest, AWarningIsAskedAboutBeforeTheSave) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  // First round: 300, stored as 44. Second round (the notes at the top): 40.
  const std::string rounds = "if grep -q '^%% ' \"$1\"; then cp \"$1\" round2.txt; " + kSetMenus40 +
                             "else sed -i 's/^C_Menus .*/C_Menus              300/' \"$1\"; fi\n";
  const std::string question =
      "Save anyway (s), edit again (e) or leave the configuration "
      "unchanged, dropping your edit (q)? ";
  struct Case {
    const char* answer;
    int exitCode;
    std::string lines;  // the configuration's after the edit
    bool kept;
  };
  const Case cases[] = {
      {"s", 0, "C_Menus 44\nScreenBlankSeconds 300\n", false},
      {"e", 0, "C_Menus 40\nScreenBlankSeconds 300\n", false},
      {"q", 1, kOriginalLines, false},
      {"x", 1, kOriginalLines, true},  // no answer it takes, then the end of the terminal's input
  };
  for (const Case& c : cases) {
    WriteFile(kConfig, original_);
    fs::remove_all(PathOf("tmp"));
    fs::create_directory(PathOf("tmp"));
    const RunResult result = EditAnswering(c.answer, rounds);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.answer << result.output;
    EXPECT_TRUE(ReadFile(kConfig) == ConfigWith(c.lines)) << c.answer << result.output;
    // The warning and the changes come before the question.
    const std::size_t asked = result.output.find(question);
    ASSERT_NE(asked, std::string::npos) << c.answer << result.output;
    EXPECT_LT(result.output.find("C_Menus: \"300\" stored as 44"), asked);
    EXPECT_LT(result.output.find("-C_Menus              30\r"), asked) << result.output;
    EXPECT_LT(result.output.find("+C_Menus              44\r"), asked) << result.output;
    EXPECT_EQ(TextLeft(), c.kept) << c.answer;
    if (std::string(c.answer) == "e") {
      EXPECT_NE(ReadFile("round2.txt").find("%% Line 47: C_Menus: \"300\" stored as 44\r\n"),
                std::string::npos)
          << ReadFile("round2.txt");
    }
  }
  // A dry run saves nothing, so it asks nothing.
  WriteFile(kConfig, original_);
  const RunResult dry = EditAnswering("s", rounds, {"-n", "edit"});
  EXPECT_EQ(dry.exitCode, 0) << dry.output;
  EXPECT_EQ(dry.output.find(question), std::string::npos) << dry.output;
  EXPECT_NE(dry.output.find("1 setting would change"), std::string::npos) << dry.output;
  EXPECT_TRUE(ReadFile(kConfig) == original_);
}

// `dravlo edit 2>errors | cat > log`: standard output a pipe, standard error a file, the question
// on the terminal. The answer is typed only once the log holds the changes (or after 5 s): by
// then the warning they bring is in its file too, not waiting in the run's buffer.
TEST_F(EditOnTerminalTest, ALogThroughAPipeHasTheMessagesBeforeTheQuestion) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  const std::string editor = PathOf("editor.sh").string();
  WriteFile("editor.sh", "#!/bin/sh\nsed -i 's/^C_Menus .*/C_Menus              300/' \"$1\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  RunOptions options;
  options.withoutTerminal = true;
  options.environment = {{"EDITOR", editor}, {"VISUAL", ""}, {"TMPDIR", PathOf("tmp").string()}};
  options.wrapper = {
      "/bin/sh", "-c",
      "{ i=0; while [ $i -lt 50 ] && ! grep -q '^+C_Menus' log 2>/dev/null; do sleep 0.1; "
      "i=$((i+1)); done; cp log asked.txt; cp errors asked-errors.txt; printf 'q\\n'; } | '" +
          script_ + "' -qec \"'$1' edit 2>errors | cat > log\" /dev/null",
      "sh", DRAVLO_BINARY};
  const RunResult result = Run({}, options);
  EXPECT_NE(ReadFile("asked.txt").find("+C_Menus              44\r\n"), std::string::npos)
      << ReadFile("asked.txt");
  EXPECT_EQ(ReadFile("asked-errors.txt"),
            "dravlo: CORVANE.CFG.txt:45: C_Menus: \"300\" stored as 44\n");
  EXPECT_NE(result.output.find("Save anyway (s)"), std::string::npos) << result.output;
  EXPECT_NE(ReadFile("log").find("Configuration unchanged"), std::string::npos) << ReadFile("log");
  EXPECT_TRUE(ReadFile(kConfig) == original_);
  EXPECT_FALSE(TextLeft());
}

// A conflict settled by editing again: the second round shows the value saved meanwhile below a
// note, every line the user did not change as it is now, the user's other change as they left
// it; what the user then leaves is saved.
TEST_F(EditOnTerminalTest, AConflictIsSettledByEditingAgain) {
  if (script_.empty()) GTEST_SKIP() << "needs script(1) (util-linux)";
  WriteFile("other.txt", "C_Menus 35\r\nScreenBlankSeconds 600\r\n");
  const std::string firstRound =
      kOtherSaves + kSetMenus40 + "sed -i 's/^C_StatusLine .*/C_StatusLine         49/' \"$1\"\n";
  struct Case {
    const char* what;
    std::string secondRound;
    std::string lines;
  };
  const Case cases[] = {
      {"left as shown", "true\n", "C_Menus 35\nScreenBlankSeconds 600\nC_StatusLine 49\n"},
      {"the user's value again", kSetMenus40,
       "C_Menus 40\nScreenBlankSeconds 600\nC_StatusLine 49\n"},
  };
  for (const Case& c : cases) {
    WriteFile(kConfig, original_);
    const RunResult result =
        EditAnswering("e", "if grep -q '^%% ' \"$1\"; then cp \"$1\" round2.txt; " + c.secondRound +
                               "else " + firstRound + "fi\n");
    EXPECT_EQ(result.exitCode, 0) << c.what << result.output;
    EXPECT_NE(result.output.find("C_Menus edited to \"40\", but changed meanwhile to \"35\""),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(ReadFile(kConfig) == ConfigWith(c.lines)) << c.what << result.output;
    const std::string round2 = ReadFile("round2.txt");
    EXPECT_NE(round2.find("\r\n%% C_Menus edited to \"40\", but changed meanwhile to \"35\"; "
                          "below as saved meanwhile, what you leave there is saved\r\n"
                          "C_Menus              35\r\n"),
              std::string::npos)
        << round2;
    EXPECT_NE(round2.find("\r\nScreenBlankSeconds   600\r\n"), std::string::npos) << round2;
    EXPECT_NE(round2.find("\r\nC_StatusLine         49\r\n"), std::string::npos) << round2;
    EXPECT_FALSE(TextLeft()) << c.what;
  }
}

}  // namespace
}  // namespace dravlo::testing
