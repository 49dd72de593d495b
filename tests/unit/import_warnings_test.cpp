// SPDX-License-Identifier: MIT
// What the import says of the lines it did not take as written: one row per value kind and
// case, with the warning the user reads (after "dravlo: NAME:LINE: ") and the bytes stored,
// which are those the import stores without any warning.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/warning_texts.h"
#include "config/record.h"
#include "support/config_builder.h"
#include "support/generators.h"
#include "textfile/export.h"
#include "textfile/export_check.h"
#include "textfile/import.h"

namespace dravlo::textfile {
namespace {

using testing::ConfigBuilder;

class Warnings final : public ImportObserver {
 public:
  void LineRead(std::int16_t) override {}
  void UnknownKeyword(std::int16_t, std::string_view) override {}
  void FieldlessKeyword(int) override {}
  bool WantsWarnings() const override { return true; }
  void Warned(const LineWarning& warning) override {
    lines.push_back(std::to_string(warning.line) + ": " + app::ImportWarning(warning));
  }
  std::vector<std::string> lines;
};

// Every field these rows touch holds something else first, so that a store shows.
config::ConfigRecord Starting() {
  ConfigBuilder builder;
  for (std::size_t at = 226; at < 16700; ++at) builder.Byte(at, 0x5A);
  // The first user's address, the defaults of an address without zone or net.
  builder.Word(12256, 2).Word(12258, 236);
  return builder.BuildWithoutCheck();
}

struct Row {
  std::string line;
  std::string warning;  // what the user reads after "dravlo: CONFIG.TXT:1: ", or "" for none
  std::size_t offset;
  std::string stored;  // the bytes from `offset` after the import
};

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

constexpr std::size_t kCMenus = 333;
constexpr std::size_t kScreenBlankSeconds = 232;
constexpr std::size_t kWindowSound = 228;
constexpr std::size_t kGmt = 16625;
constexpr std::size_t kFaxBpsRate = 16060;
constexpr std::size_t kFindDrives = 998;
constexpr std::size_t kUArtSettings = 349;
constexpr std::size_t kSignature = 4859;
constexpr std::size_t kTagChar = 974;
constexpr std::size_t kDateSep = 989;
constexpr std::size_t kPauseChar = 949;
constexpr std::size_t kFaxInitStr = 16065;
constexpr std::size_t kLocation = 11987;
constexpr std::size_t kUser2Address = 12103 + 190 + 153;
constexpr std::size_t kDevice1 = 381;
constexpr std::size_t kExternal1 = 1012;

const std::string kTwentyOne = "ABCDEFGHIJKLMNOPQRSTU";
// The first user record up to its address, and after it.
const std::string kUserHead =
    "User__2 a b c d True True True True True True True True True True e ";
const std::string kUserTail = " True 1 2 f";

const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      // Number: the same number, leading zeros free; no sign, nothing after, within the field.
      {"C_Menus 31", "", kCMenus, Bytes({31})},
      {"C_Menus 007", "", kCMenus, Bytes({7})},
      {"C_Menus 300", R"(C_Menus: "300" stored as 44)", kCMenus, Bytes({44})},
      {"C_Menus -5", R"(C_Menus: "-5" stored as 0)", kCMenus, Bytes({0})},
      {"C_Menus +5", R"(C_Menus: "+5" stored as 0)", kCMenus, Bytes({0})},
      {"C_Menus 12abc", R"(C_Menus: "12abc" stored as 12)", kCMenus, Bytes({12})},
      {"C_Menus abc", R"(C_Menus: "abc" stored as 0)", kCMenus, Bytes({0})},
      {"C_Menus", R"(C_Menus: "" stored as 0)", kCMenus, Bytes({0})},
      {"C_Menus 31 extra", R"(C_Menus: "extra" after the last value not read)", kCMenus,
       Bytes({31})},
      {"ScreenBlankSeconds 65535", "", kScreenBlankSeconds, Bytes({0xFF, 0xFF})},
      {"ScreenBlankSeconds 65536", R"(ScreenBlankSeconds: "65536" stored as 0)",
       kScreenBlankSeconds, Bytes({0, 0})},
      {"ScreenBlankSeconds 99999999", R"(ScreenBlankSeconds: "99999999" stored as 57599)",
       kScreenBlankSeconds, Bytes({0xFF, 0xE0})},
      {"GMT -5", "", kGmt, Bytes({0xFB, 0xFF})},
      {"GMT -0005", "", kGmt, Bytes({0xFB, 0xFF})},
      {"GMT 40000", R"(GMT: "40000" stored as -25536)", kGmt, Bytes({0x40, 0x9C})},
      {"FaxBPSrate -2147483648", "", kFaxBpsRate, Bytes({0, 0, 0, 0x80})},
      {"FaxBPSrate 2147483648", R"(FaxBPSrate: "2147483648" stored as 0)", kFaxBpsRate,
       Bytes({0, 0, 0, 0})},
      // Flag: TRUE or FALSE in any case.
      {"WindowSound tRuE", "", kWindowSound, Bytes({1})},
      {"WindowSound false", "", kWindowSound, Bytes({0})},
      {"WindowSound yes", R"(WindowSound: "yes" stored as False)", kWindowSound, Bytes({0})},
      {"WindowSound 1", R"(WindowSound: "1" stored as False)", kWindowSound, Bytes({0})},
      {"WindowSound on", R"(WindowSound: "on" stored as False)", kWindowSound, Bytes({0})},
      // Hex: every `$` deleted, any case, leading zeros free; not empty, only digits, fits.
      {"FindDrives $03e8", "", kFindDrives, Bytes({0xE8, 3, 0, 0})},
      {"FindDrives 3E8", "", kFindDrives, Bytes({0xE8, 3, 0, 0})},
      {"FindDrives $$0000000003e8", "", kFindDrives, Bytes({0xE8, 3, 0, 0})},
      {"FindDrives", R"(FindDrives: "" stored as $00000000)", kFindDrives, Bytes({0, 0, 0, 0})},
      {"FindDrives $3G", R"(FindDrives: "$3G" stored as $00000000)", kFindDrives,
       Bytes({0, 0, 0, 0})},
      {"FindDrives $100000000", R"(FindDrives: "$100000000" stored as $00000000)", kFindDrives,
       Bytes({0, 0, 0, 0})},
      {"UArtSettings $03E8 $1FF $00 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 $0 "
       "$0 $0",
       R"(UArtSettings: value 2 "1FF" stored as $FF)", kUArtSettings, Bytes({0xE8, 3, 0xFF, 0})},
      // A record given short: the values left out are stored empty or 0.
      {"UArtSettings $03E8", "UArtSettings: 23 values of 24 missing, stored empty or 0",
       kUArtSettings, Bytes({0xE8, 3, 0, 0, 0, 0})},
      {"Device__1 1 0 Desk_modem 57600", "Device__1: 19 values of 23 missing, stored empty or 0",
       kDevice1, Bytes({1, 0, 10, 'D', 'e', 's', 'k', ' ', 'm', 'o', 'd', 'e', 'm'})},
      // ... and so do texts, where the export wrote a word for them; the blank that ends the
      // export's line when its last text is empty gives that text, empty.
      {"External__1 ABCD", "External__1: 1 value of 2 missing, stored empty or 0", kExternal1,
       Bytes({4, 'A', 'B', 'C', 'D', 0})},
      {"External__1 ABCD ", "", kExternal1, Bytes({4, 'A', 'B', 'C', 'D', 0})},
      {"External__1", "External__1: 2 values of 2 missing, stored empty or 0", kExternal1,
       Bytes({0, 'Z', 'Z', 'Z', 'Z', 0})},
      // HexBytes: the same digits in any case.
      {"Z_Signature 0a1B", "", kSignature, Bytes({2, 0x0A, 0x1B})},
      {"Z_Signature 0a1", R"(Z_Signature: "0a1" stored as 0A)", kSignature, Bytes({1, 0x0A})},
      {"Z_Signature 0G", R"(Z_Signature: "0G" stored as 00)", kSignature, Bytes({1, 0})},
      {"Z_Signature 0102030405060708090A0B",
       R"(Z_Signature: "0102030405060708090A0B" stored as 0102030405060708090A)", kSignature,
       Bytes({10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
      // Letter and separator: one character; none stores a blank.
      {"TagChar x", "", kTagChar, "x"},
      {"TagChar", "", kTagChar, " "},
      {"TagChar xy", R"(TagChar: "xy" stored as "x")", kTagChar, "x"},
      {"DateSep -", "", kDateSep, Bytes({1, '-'})},
      {"DateSep", "", kDateSep, Bytes({1, ' '})},
      {"DateSep --", R"(DateSep: "--" stored as "-")", kDateSep, Bytes({1, '-'})},
      // Texts: the same characters; one cut to its field's capacity warns.
      {"PauseChar " + kTwentyOne.substr(0, 20), "", kPauseChar, "\x14" + kTwentyOne.substr(0, 20)},
      {"PauseChar " + kTwentyOne,
       "PauseChar: \"" + kTwentyOne + "\" stored as \"" + kTwentyOne.substr(0, 20) + "\"",
       kPauseChar, "\x14" + kTwentyOne.substr(0, 20)},
      {"FaxInitStr   AT Z  M0", "", kFaxInitStr, Bytes({8}) + "AT Z  M0"},
      {"Location a_b", "", kLocation, Bytes({3, 'a', ' ', 'b'})},
      // NodeAddress: the same four numbers; no zone or net, or an @domain, are shorthands.
      {kUserHead + "3:236/12.5" + kUserTail, "", kUser2Address, Bytes({3, 0, 236, 0, 12, 0, 5, 0})},
      {kUserHead + "236/12" + kUserTail, "", kUser2Address, Bytes({2, 0, 236, 0, 12, 0, 0, 0})},
      {kUserHead + "3:236/12@fidonet" + kUserTail, "", kUser2Address,
       Bytes({3, 0, 236, 0, 12, 0, 0, 0})},
      {kUserHead + "9999:1/1" + kUserTail, R"(User__2: value 16 "9999:1/1" stored as 4096:1/1)",
       kUser2Address, Bytes({0, 0x10, 1, 0, 1, 0, 0, 0})},
      {kUserHead + "abc" + kUserTail, R"(User__2: value 16 "abc" stored as 2:236/0)", kUser2Address,
       Bytes({2, 0, 236, 0, 0, 0, 0, 0})},
      // The line is longer than the import reads: only more than blanks or tabs cut off warns.
      {"C_Menus 31" + std::string(300, ' '), "", kCMenus, Bytes({31})},
      {"C_Menus 31" + std::string(250, ' ') + "x",
       "C_Menus: line longer than 255 characters, the rest not read", kCMenus, Bytes({31})},
      {"C_Menus 31" + std::string(31, '\t') + "x",
       "C_Menus: line longer than 255 characters, the rest not read", kCMenus, Bytes({31})},
  };
  return rows;
}

TEST(ImportWarnings, EachKindWarnsExactlyForWhatItDidNotTakeAndStoresAsWithoutWarnings) {
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.line);
    const std::string text = row.line + "\r\n";
    config::ConfigRecord warned = Starting();
    Warnings seen;
    ASSERT_TRUE(ImportText(warned, text, &seen));
    config::ConfigRecord silent = Starting();
    ASSERT_TRUE(ImportText(silent, text, nullptr));

    EXPECT_TRUE(warned == silent) << "the warnings changed what is stored";
    const auto bytes = warned.Bytes();
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(bytes.data()) + row.offset, row.stored.size()),
        row.stored);
    if (row.warning.empty()) {
      EXPECT_TRUE(seen.lines.empty()) << seen.lines.front();
    } else {
      EXPECT_EQ(seen.lines, std::vector<std::string>{"1: " + row.warning});
    }
  }
}

TEST(ImportWarnings, ASettingNamedAgainWarnsOnTheLaterLineTogetherWithItsValue) {
  config::ConfigRecord record = Starting();
  Warnings seen;
  ImportText(record, "C_Menus 1\r\n% between\r\nC_Menus 300\r\nC_Edit 2\r\nC_Menus 3\r\n", &seen);
  EXPECT_EQ(seen.lines,
            (std::vector<std::string>{
                R"(3: C_Menus: "300" stored as 44; set before on line 1, this line wins)",
                "5: C_Menus: set before on line 3, this line wins"}));
  EXPECT_EQ(record.Byte(kCMenus), 3);
}

TEST(ImportWarnings, TextAfterACtrlZThatEndsTheTextIsNamedWithTheLineItStartsOn) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"C_Menus 1\r\n\x1A\r\nC_Menus 2\r\n",
       {"2: Ctrl-Z ends the text here: the rest, from line 3 on, is not read"}},
      {"C_Menus 1\x1A x\r\n",
       {"1: Ctrl-Z ends the text here: the rest, from line 1 on, is not read"}},
      {"C_Menus 1\r\n\x1A \r\n\n\x1A\t\r\n", {}},
      {"C_Menus 1\r\n\x1A", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    config::ConfigRecord record = Starting();
    Warnings seen;
    ImportText(record, c.text, &seen);
    EXPECT_EQ(seen.lines, c.lines);
    EXPECT_EQ(record.Byte(kCMenus), 1);
  }
}

TEST(ImportWarnings, LinesAreNumberedWithoutTheCountersWrap) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "%\r\n";
  text += "C_Menus 300\r\n";
  config::ConfigRecord record = Starting();
  Warnings seen;
  ImportText(record, text, &seen);
  EXPECT_EQ(seen.lines, std::vector<std::string>{R"(40001: C_Menus: "300" stored as 44)"});
}

// Exported, then imported: a configuration whose settings all come back warns nowhere.
TEST(ImportWarnings, AnExportOfACleanConfigurationImportsAndExportsWithoutAWarning) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const config::ConfigRecord clean = testing::ConfigGenerator(seed).Clean();
    const std::vector<ExportWarning> exported = ExportWarnings(clean);
    EXPECT_TRUE(exported.empty()) << app::ExportWarning(exported.front());
    config::ConfigRecord record = clean;
    Warnings seen;
    ASSERT_TRUE(ImportText(record, ExportText(clean, "C.CFG", "C.TXT", {1, 1, 2026}), &seen));
    EXPECT_TRUE(seen.lines.empty()) << seen.lines.front();
  }
}

TEST(ImportWarnings, TheBundledSampleExportsAndImportsWithoutAWarning) {
  const std::string bytes = testing::ReadFileBytes(DRAVLO_SOURCE_DIR "/examples/CORVANE.CFG");
  ASSERT_EQ(bytes.size(), config::kConfigSize);
  config::ConfigRecord sample;
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(sample.Bytes().data()));
  EXPECT_TRUE(ExportWarnings(sample).empty());
  Warnings seen;
  config::ConfigRecord record = sample;
  ImportText(record, ExportText(sample, "C.CFG", "C.TXT", {1, 1, 2026}), &seen);
  EXPECT_TRUE(seen.lines.empty()) << seen.lines.front();
}

// The export names the lines an import would not take back as written, with the line's number
// in the text it writes.
TEST(ExportWarnings, LinesThatDoNotComeBackAreNamedAndNegativeNumbersAreNot) {
  struct Case {
    std::string keyword;
    std::size_t offset;
    std::string stored;  // from `offset`
    std::string warning;
  };
  const Case cases[] = {
      {"DialPrefix__1", 2399,
       "\x04"
       "AT\x1AX",
       "DialPrefix__1: \"AT^ZX\" holds a Ctrl-Z, where an import stops reading the text"},
      {"HostInit", 8518,
       "\x03"
       "A\rB",
       "HostInit: \"A^MB\" holds a line end, where an import "
       "splits the line"},
      {"HostInit", 8518,
       "\x03"
       "A\nB",
       "HostInit: \"A^JB\" holds a line end, where an import "
       "splits the line"},
      {"PauseChar", 949,
       "\x03"
       "a b",
       R"(PauseChar: "a b" would be imported as "a")"},
      {"FaxInitStr", 16065,
       "\x05"
       "  ATZ",
       R"(FaxInitStr: "  ATZ" would be imported as "ATZ")"},
      {"AutoRequest__1", 15419 + 2,
       "\x03"
       "x y",
       R"(AutoRequest__1: value 3 "x y" would be imported as "x")"},
      {"GMT", 16625, Bytes({0xFB, 0xFF}), ""},
      {"FaxBPSrate", 16060, Bytes({0, 0, 0, 0x80}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    const config::ConfigRecord clean = testing::ConfigGenerator(7).Clean();
    config::ConfigRecord record = clean;
    for (std::size_t i = 0; i < c.stored.size(); ++i)
      record.SetByte(c.offset + i, static_cast<std::uint8_t>(c.stored[i]));
    const std::vector<ExportWarning> warnings = ExportWarnings(record);
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << app::ExportWarning(warnings.front());
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(app::ExportWarning(warnings.front()), c.warning);
    // The line named is the keyword's line in the text written.
    const std::string text = ExportText(record, "C.CFG", "C.TXT", {1, 1, 2026});
    std::size_t at = 0;
    for (std::uint64_t line = 1; line < warnings.front().line; ++line)
      at = text.find("\r\n", at) + 2;
    EXPECT_EQ(text.substr(at, c.keyword.size() + 1), c.keyword + " ");
  }
}

}  // namespace
}  // namespace dravlo::textfile
