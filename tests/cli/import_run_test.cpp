// SPDX-License-Identifier: MIT
// The console of whole import runs, byte for byte: the counter, the error reports, the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "textfile/line_reader.h"

namespace dravlo::testing {
namespace {

using ImportRunTest = CliTest;
using namespace std::string_literals;

// Compares the console of import runs with text put together from the harness's pieces, which
// fixes the order of counter steps and messages as well as their wording. Counter gives the step
// of a single line by asking Counters for the range from n to n, so a test can place a report
// between two steps. After an unknown line or a read error the configuration must keep its old
// bytes, while a keyword without a field only adds a message and the save goes ahead.
std::string Counter(int n) {
  return Counters(n, n);
}

TEST_F(ImportRunTest, ErrorsAndFieldlessKeywordsAreReportedInOrderAndNothingIsWritten) {
  const std::string original = BytesOf(ConfigBuilder().Build());
  WriteFile("CORVANE.CFG", original);
  WriteFile("CONFIG.TXT",
            "% head\r\n"
            "C_Menus 31\r\n"
            "---------------------\r\n"
            "NoSuchThing 1\r\n"
            "\r\n"
            "UseComposer x\r\n"
            "   % not a comment\r\n");
  RunResult result = Run({"I"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output,
            BannerBytes() + "Reading   : CORVANE.CFG\r\n" + "Importing : CONFIG.TXT      " +
                Counter(1) + Counter(2) + Counter(3) + "Keyword error 275\r\n" + Counter(4) +
                "\r\nError in Line 4:\r\nNoSuchThing 1\r\n" + Counter(5) + Counter(6) +
                "Keyword error 476\r\n" + Counter(7) +
                "\r\nError in Line 7:\r\n   % not a comment\r\n" + "\b\b\b\b    \r\n" +
                "\r\nCorrect error(s) and run DRAVLO again\r\n\r\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == original);
}

TEST_F(ImportRunTest, FieldlessKeywordsAloneDoNotStopTheSave) {
  WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
  WriteFile("CONFIG.TXT", "---------------------\r\nC_Menus 31\r\n");
  RunResult result = Run({"I"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : CONFIG.TXT      " + Counter(1) +
                               "Keyword error 275\r\n" + Counter(2) + "\b\b\b\b    \r\n" +
                               "Writing   : CORVANE.CFG\r\n\r\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG")[333], 31);
}

TEST_F(ImportRunTest, ATextFileThatCannotBeReadEndsTheRunWithoutWriting) {
  // Reading the process's own memory from offset 0 fails with an I/O error.
  const std::string original = BytesOf(ConfigBuilder().Build());
  WriteFile("CORVANE.CFG", original);
  // The file opens without trouble, so the fault shows up as a read error and not as an opening
  // error.
  RunResult result = Run({"I", "CORVANE.CFG", "/proc/self/mem"});
  EXPECT_EQ(result.exitCode, 1);
  // No line was read, so there is no counter step, and none is wiped before the message.
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : /PROC/SELF/MEM      " +
                               "\r\n\r\nError while reading\r\n\r\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == original);
}

TEST_F(ImportRunTest, AReadErrorInMidFileShowsTheLinesReadBeforeItThenTheMessage) {
  // strace makes the second read of the text file fail with EIO (only the reads of the text
  // file are counted): the lines of the first chunk are read and shown, then the run ends.
  RunOptions options;
  // Only the second read fails, so the first chunk reaches the importer whole.
  options.wrapper = StraceInjecting("inject=read:error=EIO:when=2");
  if (options.wrapper.empty()) GTEST_SKIP() << "strace cannot inject faults into this binary here";

  const std::string original = BytesOf(ConfigBuilder().Build());
  WriteFile("CORVANE.CFG", original);
  // A comment: a setting named on every line would warn on each.
  const std::string line = "; C_Menus 31  \r\n";
  // The line is 16 bytes long. The assertion below makes sure that a chunk holds whole lines only;
  // otherwise a line cut in two would upset the number of counter steps expected.
  const std::size_t linesPerChunk = textfile::kDefaultChunkSize / line.size();
  ASSERT_EQ(linesPerChunk * line.size(), textfile::kDefaultChunkSize);
  std::string text;
  // Three chunks of text, so that the failing second read falls in the middle of the file.
  for (std::size_t n = 0; n < 3 * linesPerChunk; ++n) text += line;
  WriteFile("CONFIG.TXT", text);
  // Limits the counting of reads to this path. It is added only now because canonical needs the
  // file to exist.
  options.wrapper.insert(options.wrapper.end(),
                         {"-P", std::filesystem::canonical(PathOf("CONFIG.TXT")).string()});

  RunResult result = Run({"I"}, options);

  std::string counters;
  for (std::size_t n = 1; n <= linesPerChunk; ++n) counters += Counter(static_cast<int>(n));
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : CONFIG.TXT      " + counters +
                               "\r\n\r\nError while reading\r\n\r\n");
  // The system's reason appears on standard error, apart from the console's own message.
  EXPECT_EQ(result.errors, "dravlo: CONFIG.TXT: Input/output error\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == original);
}

TEST_F(ImportRunTest, AnEmptyTextFileShowsNoCounterAndWritesTheSameBytes) {
  const std::string original = BytesOf(ConfigBuilder().Byte(333, 7).Build());
  WriteFile("CORVANE.CFG", original);
  WriteFile("CONFIG.TXT", "");
  RunResult result = Run({"I"});
  EXPECT_EQ(result.exitCode, 0);
  // The counter's four columns are wiped even though no number was shown in them.
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : CONFIG.TXT      \b\b\b\b    \r\n" +
                               "Writing   : CORVANE.CFG\r\n\r\n");
  // No field was set, so the check value comes out the same as well.
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == original);
}

TEST_F(ImportRunTest, AnEchoedLineIsShownInUtf8OnAUtf8Console) {
  WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
  WriteFile("CONFIG.TXT", "\x9B\x9D 1\r\n");  // ø Ø
  RunOptions utf8;
  // LC_ALL overrides the other locale variables, so the settings of the machine do not matter.
  utf8.environment = {{"LC_ALL", "C.UTF-8"}};
  RunResult result = Run({"I"}, utf8);
  EXPECT_EQ(result.exitCode, 1);
  // Each of the two letters is one byte in the text file and two bytes in UTF-8, so the echo is
  // longer than the line that was read.
  EXPECT_NE(result.output.find("Error in Line 1:\r\n\xC3\xB8\xC3\x98 1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace dravlo::testing
