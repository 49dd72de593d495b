// SPDX-License-Identifier: MIT
// How the built binary cuts a text file into lines: CR LF, CR alone and LF alone each end a
// line, LF CR is two line ends, Ctrl-Z ends the file; and a boundary of the reader's chunks,
// wherever it falls, changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "textfile/line_reader.h"

namespace dravlo::testing {
namespace {

using LineEndsTest = CliTest;

constexpr std::size_t kChunk = textfile::kDefaultChunkSize;

// A comment line that, with its CR LF, fills `length` characters.
std::string Filler(std::size_t length) {
  std::string line(length, '-');
  line.front() = '%';
  line.replace(length - 2, 2, "\r\n");
  return line;
}

TEST_F(LineEndsTest, EachLineIsReadWhateverEndsItAndWhereverTheChunksEnd) {
  struct Case {
    const char* name;
    std::string text;
    int lines;
    ConfigBuilder expected;  // over a configuration with C_Menus 30
  };
  const auto base = [] { return ConfigBuilder().Byte(333, 30); };
  const auto all3 = [&] { return base().Text(4188, "vi").Word(232, 60).Byte(333, 31); };
  const std::vector<Case> cases = {
      {"CR LF", "EditorName vi\r\nScreenBlankSeconds 60\r\nC_Menus 31\r\n", 3, all3()},
      {"LF only", "EditorName vi\nScreenBlankSeconds 60\nC_Menus 31\n", 3, all3()},
      {"CR only", "EditorName vi\rScreenBlankSeconds 60\rC_Menus 31\r", 3, all3()},
      {"mixed", "EditorName vi\r\nScreenBlankSeconds 60\nC_Menus 31\r", 3, all3()},
      {"LF CR is two line ends", "EditorName vi\n\rScreenBlankSeconds 60\n\rC_Menus 31\n\r", 6,
       all3()},
      {"a chunk ends between CR and LF", Filler(kChunk + 1) + "C_Menus 31\r\n", 2,
       base().Byte(333, 31)},
      {"a chunk ends between LF and CR",
       Filler(kChunk + 1).replace(kChunk - 1, 2, "\n\r") + "C_Menus 31\r\n", 3,
       base().Byte(333, 31)},
      {"a chunk ends inside a keyword", Filler(kChunk - 3) + "C_Menus 31\r\n", 2,
       base().Byte(333, 31)},
      {"a chunk ends inside a value", Filler(kChunk - 9) + "C_Menus 31\r\n", 2,
       base().Byte(333, 31)},
      {"a chunk ends right before a Ctrl-Z",
       "C_Menus 31\r\n" + Filler(kChunk - 12) + "\x1A" + "C_Menus 5\r\n", 2, base().Byte(333, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("CORVANE.CFG", BytesOf(base().Build()));
    WriteFile("CONFIG.TXT", c.text);

    RunResult result = Run({"I"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                                 "Importing : CONFIG.TXT      " + Counters(c.lines) +
                                 "\b\b\b\b    \r\nWriting   : CORVANE.CFG\r\n\r\n");
    EXPECT_EQ(ReadFile("CORVANE.CFG"), BytesOf(ConfigBuilder(c.expected).Build()));
  }
}

TEST_F(LineEndsTest, AnUnknownKeywordOfAnLfFileIsEchoedAsItsOwnLine) {
  const std::string original = BytesOf(ConfigBuilder().Build());
  WriteFile("CORVANE.CFG", original);
  WriteFile("CONFIG.TXT", "C_Menus 31\nNoSuch 1\nC_Edit 5\n");

  RunResult result = Run({"I"});

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : CONFIG.TXT      " + Counters(2) +
                               "\r\nError in Line 2:\r\nNoSuch 1\r\n" + Counters(3).substr(16) +
                               "\b\b\b\b    \r\n\r\nCorrect error(s) and run DRAVLO again\r\n\r\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG"), original);
}

}  // namespace
}  // namespace dravlo::testing
