// SPDX-License-Identifier: MIT
// An edited text against the export it came from, by setting line, and the three-way check
// against the configuration as it is now.
#include "textfile/edit_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/record.h"
#include "platform/clock.h"
#include "support/config_builder.h"
#include "support/line_starting.h"
#include "textfile/export.h"
#include "textfile/export_check.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo {
namespace {

using testing::LineStarting;

using textfile::Conflict;
using textfile::SettingChange;

constexpr platform::Date kDate{2, 12, 2026};

std::string ExportOf(const config::ConfigRecord& record) {
  return textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", kDate);
}

TEST(EditLinesTest, LinesAreCutAsTheImportCutsThem) {
  EXPECT_EQ(textfile::CutLines("a\r\nb\nc\rd\n\re\x1A"
                               "f\r\n"),
            (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_TRUE(textfile::CutLines("").empty());
}

// The lines of `edited` that LinesChanged marks, against `base`.
std::vector<std::string> LinesRead(const std::vector<std::string>& base,
                                   const std::vector<std::string>& edited) {
  const textfile::SettingLines baseLines =
      textfile::ReadSettingLines(textfile::KeepOnly(base, std::vector<bool>(base.size(), true)));
  const textfile::SettingLines editedLines = textfile::ReadSettingLines(
      textfile::KeepOnly(edited, std::vector<bool>(edited.size(), true)));
  EXPECT_EQ(editedLines.lines, edited);
  const std::vector<bool> changed = textfile::LinesChanged(baseLines, editedLines);
  EXPECT_EQ(changed.size(), edited.size());
  std::vector<std::string> read;
  for (std::size_t i = 0; i < edited.size() && i < changed.size(); ++i)
    if (changed[i]) read.push_back(edited[i]);
  return read;
}

TEST(EditLinesTest, OnlySettingLinesWhoseTextDiffersAreRead) {
  const config::ConfigRecord record =
      testing::ConfigBuilder().Lines("C_Menus 31\nScreenBlankSeconds 300\n").Build();
  const std::vector<std::string> base = textfile::CutLines(ExportOf(record));
  std::vector<std::string> edited = base;
  const std::size_t menus = LineStarting(edited, "C_Menus ");
  const std::size_t blank = LineStarting(edited, "ScreenBlankSeconds ");
  edited[menus] = "C_Menus              40";                          // changed
  edited.push_back(edited[blank]);                                    // moved to the end, unchanged
  edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(blank));  // deleted from its place
  edited[0] = "% my own note";                                        // a comment
  edited.insert(edited.begin() + 1, "C_Menuz 7");                     // no keyword
  edited.insert(edited.begin() + 2, "---------------------");         // a keyword without a setting
  edited.insert(edited.begin() + 3, "   ");                           // blank
  edited.insert(edited.begin() + 4, ";C_Menus 41");                   // a comment too
  // A keyword that starts before the 255th character and ends after it is cut there, as the
  // import cuts every line: what is left is no keyword.
  edited.insert(edited.begin() + 5, std::string(250, ' ') + "C_Menus 42");
  // Named again with another text: its line as exported is read too, the later line winning.
  const std::string palette = edited[LineStarting(edited, "AutoPaletteMono ")];
  edited.push_back("AutoPaletteMono 2");

  EXPECT_EQ(LinesRead(base, edited),
            (std::vector<std::string>{"C_Menuz 7", "---------------------",
                                      std::string(250, ' ') + "C_Menus 42", palette,
                                      "C_Menus              40", "AutoPaletteMono 2"}));
  EXPECT_EQ(textfile::ReadSettingLines(std::string(250, ' ') + "C_Menus 42\r\n").settings,
            std::vector<int>{textfile::kNoKeyword});
}

// A setting on two lines is read from both, the later winning as in an import, even where one of
// them is the line as it was written.
TEST(EditLinesTest, ASettingOnMoreThanOneLineIsReadFromEach) {
  const config::ConfigRecord record = testing::ConfigBuilder().Lines("C_Menus 30\n").Build();
  const std::vector<std::string> base = textfile::CutLines(ExportOf(record));
  std::vector<std::string> edited = base;
  const std::string exported = edited[LineStarting(edited, "C_Menus ")];
  edited[LineStarting(edited, "C_Menus ")] = "C_Menus              31";
  edited.push_back(exported);
  EXPECT_EQ(LinesRead(base, edited),
            (std::vector<std::string>{"C_Menus              31", exported}));
}

// Which setting a line names is the import's own decision, read from a UTF-8 text as it is read
// when imported: a line that cannot be converted is one the import reports.
TEST(EditLinesTest, AUtf8TextIsReadAsTheImportReadsIt) {
  const textfile::SettingLines read = textfile::ReadSettingLines(
      "\xEF\xBB\xBF"
      "C_Menus 31\r\nPauseChar \xE2\x82\xAC\r\n% K\xC3\xA5re\r\n",
      text::TextEncoding::Utf8);
  ASSERT_EQ(read.settings.size(), 3u);
  EXPECT_GT(read.settings[0], 0);
  EXPECT_EQ(read.settings[1], textfile::kNoKeyword);
  EXPECT_EQ(read.settings[2], textfile::kNoSetting);
}

// The export an edit shows: a value's CR, LF or Ctrl-Z stays inside its line, and the lines put
// together again are the export.
TEST(EditLinesTest, TheExportForAnEditKeepsAValuesLineEndInsideItsLine) {
  for (const char breaker : {'\r', '\n', '\x1A'}) {
    const config::ConfigRecord record = testing::ConfigBuilder()
                                            .Separators()
                                            .Lines("C_Menus 30\n")
                                            .Text(16145, std::string("Harbour") + breaker + "old")
                                            .Build();
    const textfile::ExportedLines exported = textfile::ExportForEdit(record, "CORVANE.CFG", kDate);
    std::string joined;
    for (const std::string& line : exported.lines) joined.append(line).append("\r\n");
    EXPECT_EQ(joined, textfile::ExportText(record, "CORVANE.CFG", "", kDate));
    ASSERT_EQ(exported.warnings.size(), 1u);
    const textfile::ExportWarning& warning = exported.warnings[0];
    EXPECT_EQ(warning.breaker, breaker);
    EXPECT_EQ(exported.lines.at(warning.line - 1),
              std::string(textfile::KeywordText(warning.keyword)) + "Harbour" + breaker + "old");
  }
}

// A setting's fields taken from another block, and nothing else.
TEST(EditLinesTest, TakeSettingCopiesThatSettingAlone) {
  const config::ConfigRecord from =
      testing::ConfigBuilder().Lines("C_Menus 40\nScreenBlankSeconds 600\n").Build();
  config::ConfigRecord to =
      testing::ConfigBuilder().Lines("C_Menus 30\nScreenBlankSeconds 300\n").Build();
  const config::ConfigRecord expected =
      testing::ConfigBuilder().Lines("C_Menus 40\nScreenBlankSeconds 300\n").Build();
  textfile::TakeSetting(to, from, textfile::SettingChanges(to, expected).at(0).keyword);
  EXPECT_TRUE(textfile::SettingChanges(to, expected).empty());
  EXPECT_EQ(textfile::SettingChanges(to, from).size(), 1u);
}

TEST(EditLinesTest, KeepOnlyBlanksTheOtherLinesAndKeepsTheirCount) {
  const std::vector<std::string> lines = {"a", "b", "c"};
  EXPECT_EQ(textfile::KeepOnly(lines, {false, true, false}), "\r\nb\r\n\r\n");
}

TEST(EditLinesTest, ThreeWayTakesMineKeepsTheirsAndNamesConflicts) {
  const std::vector<SettingChange> mine = {
      {21, "C_Menus 31", "C_Menus 40"},  // theirs too, the same: nothing to do
      {22, "C_Text 1", "C_Text 2"},      // only mine: taken
      {23, "C_Frame 1", "C_Frame 5"},    // theirs differ: a conflict
  };
  const std::vector<SettingChange> theirs = {
      {21, "C_Menus 31", "C_Menus 40"},
      {23, "C_Frame 1", "C_Frame 6"},
      {24, "C_Other 0", "C_Other 9"},  // only theirs: kept by not touching it
  };
  const textfile::Merge merge = textfile::ThreeWay(mine, theirs);
  EXPECT_EQ(merge.take, std::vector<int>{22});
  ASSERT_EQ(merge.conflicts.size(), 1u);
  EXPECT_EQ(merge.conflicts[0].keyword, 23);
  EXPECT_EQ(merge.conflicts[0].edited, "C_Frame 5");
  EXPECT_EQ(merge.conflicts[0].saved, "C_Frame 6");
}

// The whole path an edit takes in memory: the changed lines stored into the export's
// configuration give the user's changes; with another's changes meanwhile the merge keeps both.
TEST(EditLinesTest, AnEditAndAnotherChangeMeanwhileAreBothKept) {
  const config::ConfigRecord base =
      testing::ConfigBuilder().Lines("C_Menus 31\nScreenBlankSeconds 300\n").Build();
  std::vector<std::string> edited = textfile::CutLines(ExportOf(base));
  edited[LineStarting(edited, "C_Menus ")] = "C_Menus              40";
  // A line written differently with the same value is read but changes nothing.
  edited[LineStarting(edited, "ScreenBlankSeconds ")] = "screenblankseconds   0300";

  config::ConfigRecord mine = base;
  const textfile::SettingLines editedLines = textfile::ReadSettingLines(
      textfile::KeepOnly(edited, std::vector<bool>(edited.size(), true)));
  ASSERT_TRUE(textfile::ImportText(
      mine,
      textfile::KeepOnly(
          edited, textfile::LinesChanged(textfile::ReadSettingLines(ExportOf(base)), editedLines)),
      nullptr));
  const std::vector<SettingChange> myChanges = textfile::SettingChanges(base, mine);
  ASSERT_EQ(myChanges.size(), 1u);
  EXPECT_EQ(myChanges[0].after, "C_Menus              40");

  config::ConfigRecord current = base;
  ASSERT_TRUE(textfile::ImportText(current, "ScreenBlankSeconds 600\r\n", nullptr));
  const textfile::Merge merge =
      textfile::ThreeWay(myChanges, textfile::SettingChanges(base, current));
  EXPECT_TRUE(merge.conflicts.empty());
  EXPECT_EQ(merge.take, std::vector<int>{myChanges[0].keyword});
}

}  // namespace
}  // namespace dravlo
