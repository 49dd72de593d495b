// SPDX-License-Identifier: MIT
// Text files in UTF-8 (--encoding=UTF-8): both directions, and the lines the code page cannot
// hold refused with their numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "support/generators.h"
#include "text/codepage.h"

namespace dravlo::testing {
namespace {

using Utf8TextTest = CliTest;

// A clean configuration whose texts hold the 128 characters of the upper half of the code page
// in turn: every one of them ends up in some text, none changes how a text reads back.
std::string WithUpperHalf(std::uint64_t seed) {
  config::ConfigRecord record = ConfigGenerator(seed).Clean();
  unsigned next = 0;
  for (const NamedField& field : NamedFields()) {
    if (config::TraitsOf(field.token->field).valueClass != config::ValueClass::Text) continue;
    for (char& c : record.TextCharacters(field.offset)) c = static_cast<char>(128 + next++ % 128);
  }
  EXPECT_GE(next, 128u);
  config::StoreCheck(record);
  return BytesOf(record);
}

std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(Utf8TextTest, AUtf8ExportImportedAsUtf8GivesBackTheSameBytes) {
  for (std::uint64_t seed : {11u, 12u, 13u, 14u}) {
    SCOPED_TRACE(seed);
    const std::string original = WithUpperHalf(seed);
    WriteFile("A.CFG", original);
    WriteFile("B.CFG", BytesOf(ConfigGenerator(seed + 100).Clean()));  // every setting differs

    ASSERT_EQ(Run({"-q", "E", "A.CFG", "CP.TXT"}).exitCode, 0);
    const std::string codePage = ReadFile("CP.TXT");
    const RunResult exported = Run({"--encoding=UTF-8", "E", "A.CFG", "UTF8.TXT"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.output, BannerBytes() + "Reading   : A.CFG\r\nExporting : UTF8.TXT\r\n\r\n");
    // Nothing but the characters' form differs from the code-page export.
    std::string expected;
    text::AppendCodePageTextAsUtf8(codePage, expected);
    const std::string utf8 = ReadFile("UTF8.TXT");
    EXPECT_EQ(utf8, ReplacedOnce(expected, "CP.TXT", "UTF8.TXT"));
    EXPECT_NE(utf8.find("\xC3\xA5"), std::string::npos);      // å
    EXPECT_NE(utf8.find("\xE2\x96\x91"), std::string::npos);  // ░ (176)

    // Into another configuration: its settings become A's.
    const RunResult imported = Run({"-q", "--encoding", "utf-8", "I", "B.CFG", "UTF8.TXT"});
    EXPECT_EQ(imported.exitCode, 0) << imported.output << imported.errors;
    ASSERT_EQ(Run({"-q", "E", "B.CFG", "CP.TXT"}).exitCode, 0);
    EXPECT_EQ(ReplacedOnce(ReplacedOnce(ReadFile("CP.TXT"), "B.CFG", "A.CFG"), "B.CFG", "A.CFG"),
              codePage);

    // Into a copy of A itself: byte for byte.
    WriteFile("C.CFG", original);
    ASSERT_EQ(Run({"-q", "--encoding=UTF-8", "I", "C.CFG", "UTF8.TXT"}).exitCode, 0);
    EXPECT_EQ(ReadFile("C.CFG"), original);
  }
}

TEST_F(Utf8TextTest, ALineTheCodePageCannotHoldIsRefusedWithItsNumber) {
  const std::string config = BytesOf(ConfigBuilder().Byte(333, 12).Build());
  WriteFile("CORVANE.CFG", config);
  WriteFile("CONFIG.TXT",
            "\xEF\xBB\xBF"    // a byte-order mark, dropped
            "C_Menus 31\r\n"  // line 1
            "% \xFF comments are skipped as they stand\r\n"
            "HeaderText Price 5 \xE2\x82\xAC\r\n"  // line 3: the euro sign
            "HeaderText K\xC3\xA5re\r\n"           // å has its code-page form
            "HeaderText \xC3\r\n"                  // line 5: a character cut short
            "FaxTo \xF0\x9F\x98\x80\r\n");         // line 6: outside the basic plane
  const RunResult refused = Run({"-q", "--encoding=UTF-8", "I"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output,
            "\r\nError in Line 3:\r\nHeaderText Price 5 \xE2\x82\xAC\r\n"
            "\r\nError in Line 5:\r\nHeaderText \xC3\r\n"
            "\r\nError in Line 6:\r\nFaxTo \xF0\x9F\x98\x80\r\n" +
                FatalBytes("Correct error(s) and run DRAVLO again"));
  EXPECT_EQ(refused.errors,
            "dravlo: CONFIG.TXT:3: U+20AC has no form in code page 865\n"
            "dravlo: CONFIG.TXT:5: byte 0xC3 is not UTF-8\n"
            "dravlo: CONFIG.TXT:6: U+1F600 has no form in code page 865\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG"), config);

  // A UTF-8 console shows the refused line as the characters it holds, controls made visible;
  // the lines it took are shown in the code page as always.
  WriteFile("CONFIG.TXT", "Nope K\xC3\xA5re\r\nHeaderText \x1B[1m\xE2\x82\xAC\r\n");
  RunOptions utf8;
  utf8.environment = {{"LC_ALL", "C.UTF-8"}};
  const RunResult shown = Run({"-q", "--encoding=UTF-8", "I"}, utf8);
  EXPECT_EQ(shown.exitCode, 1);
  EXPECT_EQ(shown.output,
            "\r\nError in Line 1:\r\nNope K\xC3\xA5re\r\n"
            "\r\nError in Line 2:\r\nHeaderText \xE2\x86\x90[1m\xE2\x82\xAC\r\n" +
                FatalBytes("Correct error(s) and run DRAVLO again"));
  EXPECT_EQ(ReadFile("CORVANE.CFG"), config);
}

TEST_F(Utf8TextTest, TheLineLimitCountsCodePageCharacters) {
  // HeaderText reads the rest of its line, which ends at the 255th character: 20 of the 30 å
  // (two bytes each in UTF-8) stand before it.
  WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
  std::string line = "HeaderText" + std::string(225, ' ');
  for (int i = 0; i < 30; ++i) line += "\xC3\xA5";
  WriteFile("CONFIG.TXT", line + "\r\n");
  ASSERT_EQ(Run({"-q", "--encoding=UTF-8", "I"}).exitCode, 0);
  const std::string stored = ReadFile("CORVANE.CFG");
  EXPECT_EQ(static_cast<unsigned char>(stored.at(16145)), 20);
  EXPECT_EQ(stored.substr(16146, 20), std::string(20, '\x86'));
}

}  // namespace
}  // namespace dravlo::testing
