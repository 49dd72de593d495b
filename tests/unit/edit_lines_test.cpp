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
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo {
namespace {

using textfile::Conflict;
using textfile::SettingChange;

constexpr platform::Date kDate{2, 12, 2026};

std::string ExportOf(const config::ConfigRecord& record) {
  return textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", kDate);
}

// The index of the line that starts with `start`.
std::size_t LineStarting(const std::vector<std::string>& lines, std::string_view start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(start)) return i;
  ADD_FAILURE() << "no line starts with " << start;
  return 0;
}

TEST(EditLinesTest, LinesAreCutAsTheImportCutsThem) {
  EXPECT_EQ(textfile::CutLines("a\r\nb\nc\rd\n\re\x1A"
                               "f\r\n"),
            (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_TRUE(textfile::CutLines("").empty());
}

TEST(EditLinesTest, OnlySettingLinesWhoseTextDiffersAreRead) {
  const config::ConfigRecord record =
      testing::ConfigBuilder().Lines("C_Menus 31\nScreenBlankSeconds 300\n").Build();
  const std::vector<std::string> base = textfile::CutLines(ExportOf(record));
  std::vector<std::string> edited = base;
  const std::size_t menus = LineStarting(edited, "C_Menus ");
  const std::size_t blank = LineStarting(edited, "ScreenBlankSeconds ");
  const std::size_t palette = LineStarting(edited, "AutoPaletteMono ");
  edited[menus] = "C_Menus              40";                          // changed
  edited.push_back(edited[blank]);                                    // moved to the end, unchanged
  edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(blank));  // deleted from its place
  edited[0] = "% my own note";                                        // a comment
  edited.insert(edited.begin() + 1, "C_Menuz 7");                     // no keyword
  edited.insert(edited.begin() + 2, "---------------------");         // a keyword without a setting
  edited.insert(edited.begin() + 3, "   ");                           // blank
  edited.push_back("AutoPaletteMono 2");                              // named again, another text
  (void)palette;

  const std::vector<bool> changed = textfile::LinesChanged(base, edited);
  ASSERT_EQ(changed.size(), edited.size());
  std::vector<std::string> read;
  for (std::size_t i = 0; i < edited.size(); ++i)
    if (changed[i]) read.push_back(edited[i]);
  EXPECT_EQ(read, (std::vector<std::string>{"C_Menuz 7", "C_Menus              40",
                                            "AutoPaletteMono 2"}));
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
  ASSERT_TRUE(textfile::ImportText(
      mine,
      textfile::KeepOnly(edited,
                         textfile::LinesChanged(textfile::CutLines(ExportOf(base)), edited)),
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
