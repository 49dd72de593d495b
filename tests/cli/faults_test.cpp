// SPDX-License-Identifier: MIT
// Bad text files and bad names given to the built binary: what the console shows, the exit
// code, and what becomes of the configuration file (exactly the lines' values, or its old
// bytes).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

// Starts from a valid configuration, hands the built binary an awkward text file or file name, and
// compares exit code, console and configuration bytes. Expected configurations are built afresh
// with ConfigBuilder and compared whole, so a stray change elsewhere in the block fails a test
// too. After a refused run the file must equal original_, which SetUp writes before each test.
constexpr const char* kConfig = "CORVANE.CFG";
constexpr const char* kText = "CONFIG.TXT";

// The import's console for a run that reads `lines` lines without an error report.
std::string ImportConsole(int lines) {
  return BannerBytes() + kReading + kImporting + Counters(lines) + kCounterWiped + kWriting +
         "\r\n";
}

class FaultsTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // Byte 333 is the field that C_Menus sets. It starts at 30 so that an imported 31 can be told
    // from a run that stored nothing.
    original_ = BytesOf(ConfigBuilder().Byte(333, 30).Build());
    WriteFile(kConfig, original_);
  }

  std::string original_;
};

TEST_F(FaultsTest, NulBytesAreOrdinaryCharactersOfALine) {
  using namespace std::string_literals;
  // The s suffix keeps the NULs: as a plain C string the text would end at the first one.
  WriteFile(kText, "% a note \0 with a NUL\r\nC_Menus 31\0\r\nPauseChar a\0b c\r\n"s);

  RunResult result = Run({"I"});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, ImportConsole(3));
  // The value ends at the blank, not at the NUL, so three characters are stored; the NUL behind 31
  // does not spoil the number.
  EXPECT_EQ(ReadFile(kConfig), BytesOf(ConfigBuilder().Byte(333, 31).Text(949, "a\0b"s).Build()));
}

TEST_F(FaultsTest, ALineStartingWithANulIsAnUnknownKeywordEchoedWhole) {
  using namespace std::string_literals;
  WriteFile(kText, "C_Menus 31\r\n\0C_Menus 5\r\n"s);

  RunResult result = Run({"I"});

  EXPECT_EQ(result.exitCode, 1);
  // A suffix on one of several adjoining literals covers them all, so the NUL in the echoed line
  // survives.
  EXPECT_EQ(result.output, BannerBytes() +
                               "Reading   : CORVANE.CFG\r\nImporting : CONFIG.TXT      "
                               "\b\b\b\b   1\b\b\b\b   2\r\nError in Line 2:\r\n\0C_Menus 5\r\n"s
                               "\b\b\b\b    \r\n\r\nCorrect error(s) and run DRAVLO again\r\n\r\n");
  EXPECT_EQ(ReadFile(kConfig), original_);
}

TEST_F(FaultsTest, AHundredThousandCharacterSettingLineStoresItsValueAndReadingGoesOn) {
  WriteFile(kText, "C_Menus 31 " + std::string(100000, 'x') + "\r\nC_MenuLine 7\r\n");

  RunResult result = Run({"I"});

  EXPECT_EQ(result.exitCode, 0);
  // Two counter steps: the long line counts once and its tail is not taken for further lines.
  EXPECT_EQ(result.output, ImportConsole(2));
  EXPECT_EQ(ReadFile(kConfig), BytesOf(ConfigBuilder().Byte(333, 31).Byte(334, 7).Build()));
}

TEST_F(FaultsTest, AHundredThousandCharacterUnknownLineIsEchoedByItsFirst255) {
  WriteFile(kText, std::string(100000, 'k') + "\r\n");

  RunResult result = Run({"I"});

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output,
            BannerBytes() +
                "Reading   : CORVANE.CFG\r\nImporting : CONFIG.TXT      "
                "\b\b\b\b   1\r\nError in Line 1:\r\n" +
                std::string(255, 'k') +
                "\r\n\b\b\b\b    \r\n\r\nCorrect error(s) and run DRAVLO again\r\n\r\n");
  EXPECT_EQ(ReadFile(kConfig), original_);
}

// The line has 9 + 65,000 + 3 = 65,012 characters, just inside the limit.
TEST_F(FaultsTest, ASixtyFiveThousandTabRecordLineIsReadWhole) {
  // A protocol record is read from its whole line, up to 65,536 characters: 65,000 tabs become
  // 520,000 blanks before its first token.
  WriteFile(kText, "PRecs__1 " + std::string(65000, '\t') + "Zap\r\n");

  RunResult result = Run({"I"});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, ImportConsole(1));
  EXPECT_EQ(ReadFile(kConfig),
            BytesOf(ConfigBuilder().Byte(333, 30).Text(4894, "Zap").Byte(5012, 32).Build()));
}

TEST_F(FaultsTest, AUserRecordWhoseTokensStandAfter65600BlanksStoresNoneOfThem) {
  // The same configuration imported three times: the record line with nothing after its
  // keyword, with the tokens right after it, and with them after 65,600 blanks.
  const std::string tokens = " Ann_Lee Secret City Phone True\r\nC_MenuLine 7\r\n";
  const auto importUser = [&](const std::string& text) {
    // Each run starts from the same bytes, so the results can differ only through the record line.
    WriteFile(kConfig, original_);
    WriteFile(kText, text);
    RunResult result = Run({"I"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, ImportConsole(2));
    return ReadFile(kConfig);
  };
  const std::string none = importUser("User__1\r\nC_MenuLine 7\r\n");
  const std::string direct = importUser("User__1" + tokens);
  // Without this check the last comparison would also hold if user records were never stored at
  // all.
  ASSERT_NE(none, direct);
  // A length byte of 7, then the name with its underscore turned into a blank. The literal is
  // split because \x07A would be read as one hex escape.
  EXPECT_EQ(direct.substr(12103, 8),
            "\x07"
            "Ann Lee");
  EXPECT_EQ(importUser("User__1" + std::string(65600, ' ') + tokens), none);
}

TEST_F(FaultsTest, SeventyThousandLinesWrapTheCounterAndTheRunFinishes) {
  std::string text;
  for (int n = 1; n < 70000; ++n) text += n % 2 == 0 ? "; note\r\n" : "C_Menus 1\r\n";
  text += "C_Menus 31\r\n";
  WriteFile(kText, text);

  RunResult result = Run({"I"});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, ImportConsole(70000));
  EXPECT_EQ(ReadFile(kConfig), BytesOf(ConfigBuilder().Byte(333, 31).Build()));
}

TEST_F(FaultsTest, AnUnknownKeywordPastTheWrapIsReportedWithTheWrappedNumber) {
  std::string text;
  for (int n = 1; n < 40000; ++n) text += "\r\n";
  text += "NoSuchKeyword 1\r\n";
  WriteFile(kText, text);

  RunResult result = Run({"I"});

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("\b\b\b\b?536\r\nError in Line -25536:\r\nNoSuchKeyword 1\r\n"),
            std::string::npos);
  EXPECT_TRUE(result.output.ends_with("Correct error(s) and run DRAVLO again\r\n\r\n"));
  EXPECT_EQ(ReadFile(kConfig), original_);
}

TEST_F(FaultsTest, ATextFileNameThatIsADirectoryCannotBeOpened) {
  for (const char* command : {"I", "E"}) {
    SCOPED_TRACE(command);
    // On the second round the directory already exists; create_directory then returns false and
    // does not throw.
    std::filesystem::create_directory(PathOf(kText));

    RunResult result = Run({command});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, BannerBytes() +
                                 "Reading   : CORVANE.CFG\r\n\r\nError opening: CONFIG.TXT\r\n" +
                                 UsageBytes());
    EXPECT_EQ(ReadFile(kConfig), original_);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf(kText)));
    EXPECT_TRUE(std::filesystem::is_empty(PathOf(kText)));
    EXPECT_EQ(Listing(), (std::vector<std::string>{kText, kConfig}));
  }
}

}  // namespace
}  // namespace dravlo::testing
