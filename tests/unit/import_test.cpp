// SPDX-License-Identifier: MIT
// The import reader: how a text is cut into lines, which lines are settings, what is reported
// for each line, and which value a line hands to its setting.
#include "textfile/import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/record.h"
#include "support/config_builder.h"

namespace dravlo::textfile {
namespace {

using testing::ConfigBuilder;

// Runs short texts through the import and checks three things: the bytes stored, whether every
// keyword was found, and what the observer was told. Import starts from StartingRecord, passes the
// text to ImportText with a RecordingObserver and returns all three in an Imported; OneTo builds
// the line counters to expect. One test calls ImportLines itself, to give it a source whose read
// fails. The constants here are byte offsets into the record.
constexpr std::size_t kAutoPaletteMono = 226;
constexpr std::size_t kCMenus = 333;
constexpr std::size_t kCEdit = 339;
constexpr std::size_t kFaxCommand = 8789;
constexpr std::size_t kUser1 = 12103;

// Keeps each callback's arguments in call order, one list per kind. The line comes as a
// string_view, so it is copied into a string that can be compared after the import has returned.
class RecordingObserver final : public ImportObserver {
 public:
  void LineRead(std::int16_t counter) override { counters.push_back(counter); }
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    unknown.emplace_back(counter, std::string(line));
  }
  void FieldlessKeyword(int index) override { fieldless.push_back(index); }

  std::vector<std::int16_t> counters;
  std::vector<std::pair<std::int16_t, std::string>> unknown;
  std::vector<int> fieldless;
};

// A block with a recognisable value in the settings these tests touch.
config::ConfigRecord StartingRecord() {
  // The values are not 0 because a keyword without a value stores 0: a C_Menus of 7 afterwards
  // means untouched, 0 means written.
  return ConfigBuilder().Byte(kAutoPaletteMono, 9).Byte(kCMenus, 7).Byte(kCEdit, 7).Build();
}

struct Imported {
  config::ConfigRecord record;
  bool allFound;
  RecordingObserver seen;
};

Imported Import(std::string_view text) {
  Imported result{StartingRecord(), false, {}};
  result.allFound = ImportText(result.record, text, &result.seen);
  return result;
}

std::vector<std::int16_t> OneTo(int count) {
  std::vector<std::int16_t> counters;
  for (int n = 1; n <= count; ++n) counters.push_back(static_cast<std::int16_t>(n));
  return counters;
}

TEST(ImportReader, CommentsAndEmptyLinesStoreNothingButAreCounted) {
  const Imported imported = Import(
      "%\r\n"
      "% Screen and colours\r\n"
      "; C_Menus 31\r\n"
      "\r\n"
      "      \r\n"
      "\t \t\r\n"
      "%------------------| |-->\r\n");
  EXPECT_TRUE(imported.allFound);
  EXPECT_EQ(imported.record, StartingRecord());
  EXPECT_EQ(imported.seen.counters, OneTo(7));
  EXPECT_TRUE(imported.seen.unknown.empty());
}

TEST(ImportReader, EmptyTextReadsNoLine) {
  const Imported imported = Import("");
  EXPECT_TRUE(imported.allFound);
  EXPECT_EQ(imported.record, StartingRecord());
  EXPECT_TRUE(imported.seen.counters.empty());
}

TEST(ImportReader, WhereTheKeywordStandsAndWhatEndsIt) {
  struct Case {
    const char* name;
    std::string line;
    bool setting;  // stores into AutoPaletteMono; else an unknown keyword
    // A 9 is the starting value, so it stands for nothing stored.
    std::uint8_t stored;
  };
  const std::vector<Case> cases = {
      {"blanks before the keyword", "   AutoPaletteMono 2", true, 2},
      {"a tab before the keyword", "\tAutoPaletteMono 2", true, 2},
      {"keyword in any case", "aUTOpALETTEmONO 2", true, 2},
      {"a blank then a tab before the value", "AutoPaletteMono \t2", true, 2},
      {"a tab right after the keyword joins it to the value", "AutoPaletteMono\t2", false, 9},
      {"a comment mark after blanks is a word", "   % note", false, 9},
      {"a comment mark after a tab is a word", "\t; note", false, 9},
      {"no value stores 0", "AutoPaletteMono", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Imported imported = Import(c.line + "\r\n");
    EXPECT_EQ(imported.allFound, c.setting);
    EXPECT_EQ(imported.record.Byte(kAutoPaletteMono), c.stored);
    if (c.setting) {
      EXPECT_TRUE(imported.seen.unknown.empty());
    } else {
      // The whole line is reported, leading blanks and tabs included, not just the word that
      // failed to match.
      const std::vector<std::pair<std::int16_t, std::string>> reported = {{1, c.line}};
      EXPECT_EQ(imported.seen.unknown, reported);
    }
  }
}

TEST(ImportReader, UnknownKeywordsAreReportedInOrderAndReadingGoesOn) {
  std::string text;
  for (int n = 1; n <= 13; ++n) {
    if (n == 7) {
      text += "C_Menu 31\r\n";
    } else if (n == 12) {
      text += "Nonsense\tvalue  \r\n";
    } else if (n == 13) {
      text += "C_Edit 5\r\n";
    } else {
      text += "%\r\n";
    }
  }
  const Imported imported = Import(text);
  EXPECT_FALSE(imported.allFound);
  const std::vector<std::pair<std::int16_t, std::string>> reported = {{7, "C_Menu 31"},
                                                                      {12, "Nonsense\tvalue  "}};
  EXPECT_EQ(imported.seen.unknown, reported);
  EXPECT_EQ(imported.seen.counters, OneTo(13));
  EXPECT_EQ(imported.record.Byte(kCEdit), 5);  // the lines after an error are still read
}

TEST(ImportReader, KeywordsWithoutASettingAreReportedButNoError) {
  const Imported imported = Import(
      "---------------------\r\n"
      "FaxCommand RUN_FAX\r\n"
      "UseComposer True\r\n"
      "C_Menus 31\r\n");
  EXPECT_TRUE(imported.allFound);
  // 275 belongs to the row of hyphens and 476 to UseComposer, in text order; FaxCommand and
  // C_Menus store a value and so are absent.
  EXPECT_EQ(imported.seen.fieldless, (std::vector<int>{275, 476}));
  EXPECT_TRUE(imported.seen.unknown.empty());
  // An underscore in the value is stored as a blank.
  EXPECT_EQ(imported.record.Text(kFaxCommand), "RUN FAX");
  EXPECT_EQ(imported.record.Byte(kCMenus), 31);
}

TEST(ImportReader, RowsOfHyphensOtherThanTwentyOneAreUnknown) {
  for (std::size_t count : {20u, 22u}) {
    const Imported imported = Import(std::string(count, '-') + "\r\n");
    EXPECT_FALSE(imported.allFound) << count;
    EXPECT_TRUE(imported.seen.fieldless.empty()) << count;
  }
}

TEST(ImportReader, TheLaterOfTwoLinesWins) {
  const Imported imported = Import("C_Menus 31\r\nC_Edit 1\r\nc_menus 12\r\n");
  EXPECT_EQ(imported.record.Byte(kCMenus), 12);
  EXPECT_EQ(imported.record.Byte(kCEdit), 1);
}

TEST(ImportReader, OnlyTheFirst255CharactersOfALineAreRead) {
  // The value word starts at column 256, so nothing of it is read.
  const std::string longSetting = "C_Menus" + std::string(248, ' ') + "31";
  ASSERT_EQ(longSetting.size(), 257u);
  const std::string longUnknown = "Unknown " + std::string(292, 'x');
  ASSERT_EQ(longUnknown.size(), 300u);

  const Imported imported = Import(longSetting + "\r\n" + longUnknown + "\r\nC_Edit 5\r\n");
  // The keyword's 7 characters and 248 blanks fill all 255, leaving a keyword without a value.
  // That stores 0 rather than keeping the starting 7.
  EXPECT_EQ(imported.record.Byte(kCMenus), 0);
  EXPECT_EQ(imported.record.Byte(kCEdit), 5);
  // The tails past column 255 are dropped: read as lines of their own, they would add to the three
  // counters.
  EXPECT_EQ(imported.seen.counters, OneTo(3));
  ASSERT_EQ(imported.seen.unknown.size(), 1u);
  EXPECT_EQ(imported.seen.unknown[0].first, 2);
  EXPECT_EQ(imported.seen.unknown[0].second, longUnknown.substr(0, 255));
}

TEST(ImportReader, TabsCountAsEightBlanksWithinThe255) {
  // "C_Menus " and 31 tabs are 256 characters once expanded: the value after them is cut off.
  const Imported cut = Import("C_Menus " + std::string(31, '\t') + "31\r\n");
  EXPECT_EQ(cut.record.Byte(kCMenus), 0);
  // 30 tabs make 240 blanks, so with the 8 characters before them the value takes columns 249 and
  // 250.
  const Imported read = Import("C_Menus " + std::string(30, '\t') + "31\r\n");
  EXPECT_EQ(read.record.Byte(kCMenus), 31);
  // The leading tab counts too: 8 + 8 + 240 is 256, which pushes the value out although the same
  // line without that tab fits.
  const Imported afterTab = Import("\tC_Menus " + std::string(30, '\t') + "31\r\n");
  EXPECT_EQ(afterTab.record.Byte(kCMenus), 0);
}

TEST(ImportReader, HowLinesEnd) {
  struct Case {
    const char* name;
    std::string text;
    int lines;
    // A 7 here or in edit is the starting value: that setting was not reached.
    std::uint8_t menus;
    std::uint8_t edit;
  };
  const std::vector<Case> cases = {
      {"CR LF", "C_Menus 31\r\nC_Edit 5\r\n", 2, 31, 5},
      {"CR alone ends a line", "C_Menus 31\rC_Edit 5\r", 2, 31, 5},
      {"the last line needs no line end", "C_Menus 31\r\nC_Edit 5", 2, 31, 5},
      {"LF alone ends a line", "C_Menus 31\nC_Edit 5\n", 2, 31, 5},
      {"mixed line ends", "C_Menus 31\nC_Edit 5\r\n%\r", 3, 31, 5},
      {"LF CR is two line ends", "C_Menus 31\n\rC_Edit 5\n\r", 4, 31, 5},
      {"Ctrl-Z at a line start ends the text",
       "C_Menus 31\r\n\x1A"
       "C_Edit 5\r\n",
       1, 31, 7},
      {"Ctrl-Z inside a line ends it and the text", "C_Menus 31\x1A\r\nC_Edit 5\r\n", 1, 31, 7},
      {"Ctrl-Z as the first character",
       "\x1A"
       "C_Menus 31\r\n",
       0, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Imported imported = Import(c.text);
    EXPECT_TRUE(imported.allFound);
    // For LF CR the count is 4: the LF ends C_Menus 31, the CR then ends an empty line, and the
    // same happens after C_Edit 5. With a Ctrl-Z inside a line the part before it still counts as
    // a line; with one at a line start nothing is added.
    EXPECT_EQ(imported.seen.counters, OneTo(c.lines));
    EXPECT_EQ(imported.record.Byte(kCMenus), c.menus);
    EXPECT_EQ(imported.record.Byte(kCEdit), c.edit);
  }
}

TEST(ImportReader, AnLfOnlyTextIsReadLineByLine) {
  const Imported imported = Import("Unknown 1\nC_Menus 31\nC_Edit 5\n");
  EXPECT_FALSE(imported.allFound);
  const std::vector<std::pair<std::int16_t, std::string>> reported = {{1, "Unknown 1"}};
  EXPECT_EQ(imported.seen.unknown, reported);
  EXPECT_EQ(imported.seen.counters, OneTo(3));
  EXPECT_EQ(imported.record.Byte(kCMenus), 31);
  EXPECT_EQ(imported.record.Byte(kCEdit), 5);
}

TEST(ImportReader, AWholeLineRecordIsReadFromItsFirst65536Characters) {
  const std::string tokens = " Ann_Lee Secret City Phone True";
  // C_Edit 5 follows the user line in each text, so comparing whole records also covers whether
  // reading went on after it.
  const auto importUser = [](const std::string& line) {
    return Import(line + "\r\nC_Edit 5\r\n").record;
  };
  const config::ConfigRecord direct = importUser("User__1" + tokens);
  const config::ConfigRecord none = importUser("User__1");
  ASSERT_EQ(direct.Text(kUser1), "Ann Lee");
  ASSERT_NE(direct, none);

  // The tokens' last character is the line's 65,536th: all of them are read.
  const std::size_t fill = kMaxWholeLineLength - std::string("User__1").size() - tokens.size();
  // The keyword is 7 characters and the tokens 31, so fill is 65536 - 38 = 65498 blanks.
  EXPECT_EQ(importUser("User__1" + std::string(fill, ' ') + tokens), direct);
  // One blank more and the last token's last character is cut off: "Tru" is no true flag.
  const config::ConfigRecord cut = importUser("User__1" + std::string(fill + 1, ' ') + tokens);
  EXPECT_EQ(cut.Text(kUser1), "Ann Lee");
  EXPECT_EQ(direct.Byte(kUser1 + 112), 1);
  EXPECT_EQ(cut.Byte(kUser1 + 112), 0);
  // After 65,600 blanks no token is read; the next line still is.
  EXPECT_EQ(importUser("User__1" + std::string(65600, ' ') + tokens), none);
}

TEST(ImportReader, AFailingReadStopsAfterTheLinesBeforeIt) {
  // Hands out its text in pieces no larger than the span given, then returns EIO with no
  // characters once the text is used up.
  class FailingAfter final : public ChunkSource {
   public:
    ChunkRead Read(std::span<char> into) override {
      if (rest_.empty()) return {0, EIO};
      const std::size_t count = std::min(into.size(), rest_.size());
      std::copy_n(rest_.data(), count, into.data());
      rest_.remove_prefix(count);
      return {count, 0};
    }

   private:
    // The text stops without a line end, so C_Edit 5 is still unfinished when the error comes.
    std::string_view rest_ = "C_Menus 31\r\nNoSuch 1\r\nC_Edit 5";
  };
  FailingAfter source;
  config::ConfigRecord record = StartingRecord();
  RecordingObserver seen;
  // Pieces of 4 characters are shorter than any of these lines, so each line is put together from
  // several reads.
  const ImportResult result = ImportLines(record, source, &seen, 4);
  EXPECT_EQ(result.readError, EIO);
  EXPECT_FALSE(result.allFound);
  EXPECT_EQ(seen.counters, OneTo(2));  // the unfinished last line is not counted
  EXPECT_EQ(record.Byte(kCMenus), 31);
  // At an ordinary end of text a last line without a line end is stored; after a read error it is
  // not, as the rest of its value may be lacking.
  EXPECT_EQ(record.Byte(kCEdit), 7);
}

TEST(ImportReader, TheCounterWrapsAsSigned16Bits) {
  constexpr int kLines = 70000;
  std::string text;
  text.reserve(kLines * 3 + 16);
  for (int n = 1; n <= kLines; ++n) text += n == 40000 ? "?\r\n" : "%\r\n";
  const Imported imported = Import(text);

  const std::vector<std::int16_t>& counters = imported.seen.counters;
  ASSERT_EQ(counters.size(), static_cast<std::size_t>(kLines));
  EXPECT_EQ(counters[32766], 32767);
  EXPECT_EQ(counters[32767], -32768);
  EXPECT_EQ(counters[65535], 0);
  EXPECT_EQ(counters.back(), static_cast<std::int16_t>(kLines - 65536));
  const std::vector<std::pair<std::int16_t, std::string>> reported = {{40000 - 65536, "?"}};
  EXPECT_EQ(imported.seen.unknown, reported);
}

}  // namespace
}  // namespace dravlo::textfile
