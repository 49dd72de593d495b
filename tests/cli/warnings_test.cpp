// SPDX-License-Identifier: MIT
// Whole runs with warnings: on standard error one line per warned line, standard output and the
// files as without them; --strict refusing, --dry-run showing the changes and writing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "support/generators.h"
#include "textfile/export.h"
#include "textfile/import.h"

namespace dravlo::testing {
namespace {

using WarningsTest = CliTest;

constexpr std::size_t kCMenus = 333;

// The lines of a text, without their CR LF.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

const std::string kMistakes =
    "C_Menus 300\r\n"
    "WindowSound yes\r\n"
    "C_Menus 31 extra\r\n";

const std::string kMistakesReported =
    "dravlo: CONFIG.TXT:1: C_Menus: \"300\" stored as 44\n"
    "dravlo: CONFIG.TXT:2: WindowSound: \"yes\" stored as False\n"
    "dravlo: CONFIG.TXT:3: C_Menus: \"extra\" after the last value not read; set before on "
    "line 1, this line wins\n";

TEST_F(WarningsTest, AnImportWarnsOnStandardErrorAndOtherwiseRunsAsBefore) {
  WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
  WriteFile("CONFIG.TXT", kMistakes);
  const RunResult result = Run({"I"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : CONFIG.TXT      " + Counters(3) + "\b\b\b\b    \r\n" +
                               "Writing   : CORVANE.CFG\r\n\r\n");
  EXPECT_EQ(result.errors, kMistakesReported);
  EXPECT_EQ(ReadFile("CORVANE.CFG"), BytesOf(ConfigBuilder().Byte(kCMenus, 31).Build()));
}

TEST_F(WarningsTest, StrictShowsEveryWarningThenRefusesAndLeavesTheFileAsItWas) {
  const std::string original = BytesOf(ConfigBuilder().Byte(kCMenus, 7).Build());
  WriteFile("CORVANE.CFG", original);
  WriteFile("CONFIG.TXT", kMistakes);
  const RunResult result = Run({"--strict", "I"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : CONFIG.TXT      " + Counters(3) + "\b\b\b\b    \r\n" +
                               FatalBytes("Correct error(s) and run DRAVLO again"));
  EXPECT_EQ(result.errors, kMistakesReported + "dravlo: --strict: 3 warnings, nothing written\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == original);

  // A text that warns nowhere goes in.
  WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
  EXPECT_EQ(Run({"--strict", "I"}).exitCode, 0);
  EXPECT_EQ(ReadFile("CORVANE.CFG"), BytesOf(ConfigBuilder().Byte(kCMenus, 31).Build()));
}

TEST_F(WarningsTest, ADryRunShowsTheChangedLinesInPlaceOfTheSaveAndWritesNothing) {
  const std::string original = BytesOf(ConfigBuilder().Byte(kCMenus, 7).Build());
  WriteFile("CORVANE.CFG", original);
  WriteFile("CONFIG.TXT", "C_Menus 31\r\nC_Edit 0\r\nWindowSound TRUE\r\n");
  RunResult result = Run({"-n", "I"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : CONFIG.TXT      " + Counters(3) + "\b\b\b\b    \r\n" +
                               "-WindowSound          False\r\n"
                               "+WindowSound          True\r\n"
                               "-C_Menus              7\r\n"
                               "+C_Menus              31\r\n"
                               "2 settings would change\r\n\r\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == original);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));

  WriteFile("CONFIG.TXT", "C_Menus 7\r\n");
  result = Run({"--dry-run", "-q", "I"});
  EXPECT_EQ(result.output, "No setting would change\r\n");

  // A dry run that fails a check fails as the real run would.
  WriteFile("CONFIG.TXT", "C_Menus 300\r\n");
  result = Run({"-n", "--strict", "-q", "I"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, FatalBytes("Correct error(s) and run DRAVLO again"));
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == original);
}

// Over generated configurations: the dry run's lines are exactly the lines that differ between
// the exports before and after, and nothing is written.
TEST_F(WarningsTest, ADryRunListsExactlyTheLinesInWhichTheExportsBeforeAndAfterDiffer) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    ConfigGenerator generator(seed);
    const config::ConfigRecord before = generator.Clean();
    config::ConfigRecord after = WithHeaderOf(generator.Clean(), before);
    // Some settings of the second block as in the first, so that not every line changes.
    for (std::size_t at = 4000; at < 9000; ++at) after.SetByte(at, before.Byte(at));
    config::StoreCheck(after);
    const std::string exportBefore = textfile::ExportText(before, "A", "B", {1, 1, 2026});
    const std::string exportAfter = textfile::ExportText(after, "A", "B", {1, 1, 2026});
    // Half of the second export's setting lines: an import changes only what it names.
    std::string text;
    const std::vector<std::string> afterLines = LinesOf(exportAfter);
    const std::vector<std::string> beforeLines = LinesOf(exportBefore);
    ASSERT_EQ(afterLines.size(), beforeLines.size());
    std::string expected;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < afterLines.size(); ++i) {
      if (i % 2 == 0) continue;
      text += afterLines[i] + "\r\n";
      if (afterLines[i] == beforeLines[i]) continue;
      expected += "-" + beforeLines[i] + "\r\n+" + afterLines[i] + "\r\n";
      ++changed;
    }
    ASSERT_GT(changed, 1u);
    const std::string original = BytesOf(before);
    WriteFile("CORVANE.CFG", original);
    WriteFile("CONFIG.TXT", text);
    const RunResult result = Run({"-q", "-n", "I"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output, expected + std::to_string(changed) + " settings would change\r\n");
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == original);
  }
}

TEST_F(WarningsTest, TheExportNamesALineItCannotTakeBackAndTheImportTheTextAfterItsCtrlZ) {
  // A dial prefix holding a Ctrl-Z: exported as it is, which would end an import's text there.
  const std::string configuration = BytesOf(ConfigBuilder()
                                                .Text(2399, "AT\x1A")
                                                .Text(989, ".")
                                                .Text(991, ":")
                                                .Text(993, ",")
                                                .Text(995, " ")
                                                .Build());
  WriteFile("CORVANE.CFG", configuration);
  RunResult result = Run({"-q", "E"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  ASSERT_EQ(result.errors.substr(0, 25), "dravlo: CONFIG.TXT:198: D");
  EXPECT_EQ(result.errors.substr(25),
            "ialPrefix__1: \"AT^Z\" holds a Ctrl-Z, where an import stops reading the text\n");
  EXPECT_EQ(LinesOf(ReadFile("CONFIG.TXT"))[197], "DialPrefix__1        AT\x1A");

  // An edit below it is never read, and the import says so; the prefix itself loses its Ctrl-Z.
  std::string text = ReadFile("CONFIG.TXT");
  const std::size_t device = text.find("FaxDevice            0");
  ASSERT_NE(device, std::string::npos);
  WriteFile("CONFIG.TXT", text.replace(device, 22, "FaxDevice            9"));
  result = Run({"-q", "-n", "I"});
  EXPECT_EQ(
      result.output,
      "-DialPrefix__1        AT\x1A\r\n+DialPrefix__1        AT\r\n1 setting would change\r\n");
  EXPECT_EQ(result.errors,
            "dravlo: CONFIG.TXT:198: Ctrl-Z ends the text here: the rest, from line 199 on, is "
            "not read\n");

  // A dry run of the export checks and warns but makes no file.
  std::filesystem::remove(PathOf("CONFIG.TXT"));
  result = Run({"-n", "E", "CORVANE.CFG", "NEW.TXT"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output,
            BannerBytes() + "Reading   : CORVANE.CFG\r\nExporting : NEW.TXT\r\n\r\n");
  EXPECT_EQ(result.errors.substr(0, 22), "dravlo: NEW.TXT:198: D");
  EXPECT_EQ(Listing(), std::vector<std::string>{"CORVANE.CFG"});
}

// A dry run of the export fails where the real run cannot open its text file: a directory given
// as the text file, or a name in a directory that does not exist.
TEST_F(WarningsTest, ADryRunOfTheExportFailsWhereTheTextFileCannotBeOpened) {
  WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
  std::filesystem::create_directory(PathOf("ADIR"));
  for (const char* name : {"ADIR", "NODIR/NEW.TXT"}) {
    const RunResult real = Run({"-q", "E", "CORVANE.CFG", name});
    const RunResult dry = Run({"-q", "-n", "E", "CORVANE.CFG", name});
    EXPECT_EQ(real.exitCode, 1) << name;
    EXPECT_EQ(dry.exitCode, real.exitCode) << name;
    EXPECT_EQ(dry.output, real.output) << name;
    EXPECT_EQ(dry.errors, real.errors) << name;
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"ADIR", "CORVANE.CFG"}));
}

// Warnings are advice: a standard error that cannot take them (closed, as cron jobs and daemons
// may start a program) leaves the run as it was before there were warnings, whether they fail at
// the end or, for a text that warns on every line, in the middle of the import.
TEST_F(WarningsTest, WarningsThatCannotBeWrittenChangeNoExitCodeAndNoFile) {
  RunOptions closedErrors;
  closedErrors.closedDescriptors = {2};
  for (int lines : {1, 2000}) {
    SCOPED_TRACE(std::to_string(lines) + " warned lines");
    WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Byte(kCMenus, 7).Build()));
    std::string text;
    for (int line = 0; line < lines; ++line) text += "C_Menus 300\r\n";
    WriteFile("CONFIG.TXT", text);
    const RunResult result = Run({"I"}, closedErrors);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, BannerBytes() + kReading + kImporting + Counters(lines) +
                                 kCounterWiped + kWriting + "\r\n");
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == BytesOf(ConfigBuilder().Byte(kCMenus, 44).Build()))
        << "the configuration was not saved";
  }

  // The export's warnings the same: a text with a Ctrl-Z in a dial prefix.
  const std::string configuration = BytesOf(ConfigBuilder().Text(2399, "AT\x1A").Build());
  WriteFile("CORVANE.CFG", configuration);
  std::filesystem::remove(PathOf("CONFIG.TXT"));
  const RunResult result = Run({"E"}, closedErrors);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, BannerBytes() + kReading + kExporting + "\r\n");
  EXPECT_EQ(LinesOf(ReadFile("CONFIG.TXT"))[197], "DialPrefix__1        AT\x1A");
}

}  // namespace
}  // namespace dravlo::testing
