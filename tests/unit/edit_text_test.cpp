// SPDX-License-Identifier: MIT
// The text an edit hands the editor, and the same text for another round.
#include "app/edit_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/messages_edit.h"
#include "config/record.h"
#include "platform/clock.h"
#include "support/config_builder.h"
#include "support/line_starting.h"
#include "textfile/edit_lines.h"
#include "textfile/export.h"
#include "textfile/keywords.h"

namespace dravlo {
namespace {

using testing::LineStarting;

constexpr platform::Date kDate{2, 12, 2026};
constexpr std::size_t kUploadPath = 4047;
constexpr std::size_t kHeaderText = 16145;

// A path with a blank imports as its first word: not shown as a line, but as a comment that
// stands for it; every other line is the export's but for the head's words on the import.
TEST(EditTextTest, AValueThatWouldNotComeBackStandsAsACommentForItsSetting) {
  const config::ConfigRecord record = testing::ConfigBuilder()
                                          .Separators()
                                          .Lines("C_Menus 30\n")
                                          .Text(kUploadPath, "C:\\MY FILES")
                                          .Text(kHeaderText, "a\x01z")
                                          .Build();
  const app::EditBase base =
      app::BaseText(record, "CORVANE.CFG", kDate, text::TextEncoding::CodePage865);
  const std::vector<std::string> exported =
      textfile::CutLines(textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", kDate));
  const std::vector<std::string>& lines = base.read.lines;
  ASSERT_EQ(lines.size(), exported.size());

  const std::size_t path = LineStarting(exported, "UploadPath ");
  EXPECT_EQ(lines[path],
            "% UploadPath is not shown, it would not come back as written: C:\\MY FILES");
  EXPECT_EQ(base.read.settings[path], textfile::kNoSetting);
  EXPECT_EQ(base.writtenFor[path], textfile::LookupWord("UploadPath"));
  // A control character that does not break the line is not lost on import: shown as it is.
  const std::size_t header = LineStarting(exported, "HeaderText ");
  EXPECT_EQ(lines[header], exported[header]);
  EXPECT_EQ(base.writtenFor[header], base.read.settings[header]);

  std::size_t differing = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) differing += lines[i] != exported[i];
  EXPECT_EQ(differing, 1 + 6);  // the path, and the head's six lines on the import
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.find("To Import") != line.npos; }),
      0);
}

// An empty separator, which an import takes back as a blank, says so in its comment rather
// than ending it in an empty value.
TEST(EditTextTest, AnEmptySeparatorsCommentSaysItIsEmpty) {
  constexpr std::size_t kDateSep = 989;
  const config::ConfigRecord record =
      testing::ConfigBuilder().Separators().Lines("C_Menus 30\n").Text(kDateSep, "").Build();
  const app::EditBase base =
      app::BaseText(record, "CORVANE.CFG", kDate, text::TextEncoding::CodePage865);
  const std::vector<std::string> exported =
      textfile::CutLines(textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", kDate));
  const std::size_t dateSep = LineStarting(exported, "DateSep ");
  EXPECT_EQ(base.read.lines[dateSep],
            "% DateSep is not shown, it is empty and would not come back as written");
  EXPECT_EQ(base.writtenFor[dateSep], textfile::LookupWord("DateSep"));
}

// After a conflict the next round starts from the configuration as it was then: every line the
// user left is written anew from it (a setting shown as a comment before as its line now), the
// user's other change stays, the conflicting setting shows the saved value below its note, and
// the notes of the last round are gone, the new ones naming their lines in the new text.
TEST(EditTextTest, TheRoundAfterAConflictStartsFromTheConfigurationAsItIsNow) {
  const text::TextEncoding encoding = text::TextEncoding::CodePage865;
  const app::EditBase from =
      app::BaseText(testing::ConfigBuilder()
                        .Lines("C_Menus 30\nScreenBlankSeconds 300\nC_StatusLine 7\n")
                        .Text(kHeaderText,
                              "a\x1A"
                              "b")
                        .Build(),
                    "CORVANE.CFG", kDate, encoding);
  const app::EditBase to = app::BaseText(
      testing::ConfigBuilder()
          .Lines("C_Menus 35\nScreenBlankSeconds 600\nC_StatusLine 7\nHeaderText Plain\n")
          .Build(),
      "CORVANE.CFG", kDate, encoding);

  std::vector<std::string> lines = from.read.lines;
  const std::size_t menus = LineStarting(lines, "C_Menus ");
  lines[menus] = "C_Menus 40";
  lines[LineStarting(lines, "C_StatusLine ")] = "C_StatusLine 49";
  lines.insert(lines.begin(), "%% Line 3: an old note");
  const textfile::SettingLines edited = textfile::ReadSettingLines(app::Joined(lines));
  const std::vector<bool> changed = textfile::LinesChanged(from.read, edited);

  const std::vector<app::Note> notes = {{menus + 2, "C_Menus edited to \"40\""}};
  const std::vector<int> conflicting = {textfile::LookupWord("C_Menus")};
  const app::Rebase rebase{&from, &to, &changed, notes, conflicting};
  const std::vector<std::string> next =
      textfile::CutLines(app::NextRound(edited, notes, &rebase, encoding));

  ASSERT_GE(next.size(), 2u);
  EXPECT_EQ(next[0], "%% Not saved. Correct these lines, save and quit the editor:");
  EXPECT_EQ(
      std::count_if(next.begin(), next.end(),
                    [](const std::string& line) { return line.find("old note") != line.npos; }),
      0);
  const std::size_t shownAt = LineStarting(next, "C_Menus ");
  EXPECT_EQ(next[1], "%% Line " + std::to_string(shownAt + 1) + ": C_Menus edited to \"40\"");
  EXPECT_EQ(next[shownAt], "C_Menus              35");
  EXPECT_EQ(next[shownAt - 1],
            "%% C_Menus edited to \"40\"; below as saved meanwhile, what you leave there is saved");
  EXPECT_EQ(next[LineStarting(next, "ScreenBlankSeconds ")], "ScreenBlankSeconds   600");
  EXPECT_EQ(next[LineStarting(next, "C_StatusLine ")], "C_StatusLine 49");
  EXPECT_EQ(next[LineStarting(next, "HeaderText ")], "HeaderText           Plain");
  // The user's line is the only change against the new base.
  const std::vector<bool> now =
      textfile::LinesChanged(to.read, textfile::ReadSettingLines(app::Joined(next)));
  EXPECT_EQ(std::count(now.begin(), now.end(), true), 1);
}

// A Linux file name may hold a line end; the text's head keeps its lines all the same.
TEST(EditTextTest, ANameWithALineEndKeepsTheHeadWhole) {
  const config::ConfigRecord record = testing::ConfigBuilder().Lines("C_Menus 30\n").Build();
  const app::EditBase base =
      app::BaseText(record, "A\nB.CFG", kDate, text::TextEncoding::CodePage865);
  EXPECT_EQ(base.read.lines.size(),
            textfile::CutLines(textfile::ExportText(record, "AB.CFG", "CONFIG.TXT", kDate)).size());
  EXPECT_EQ(base.read.lines[3], "% Configuration Exported from A?B.CFG Version 1.51");
}

TEST(EditTextTest, AWordIsQuotedForTheShellWhenItNeedsTo) {
  const std::pair<std::string, std::string> cases[] = {
      {"CORVANE.CFG", "CORVANE.CFG"},
      {"/tmp/dravlo-Ab1_x/CORVANE.CFG.changes.txt", "/tmp/dravlo-Ab1_x/CORVANE.CFG.changes.txt"},
      {"my config.cfg", "'my config.cfg'"},
      {"it's", "'it'\\''s'"},
      {"$HOME*", "'$HOME*'"},
      {"", "''"},
  };
  for (const auto& [word, quoted] : cases)
    EXPECT_EQ(app::messages::ShellWord(word), quoted) << word;
  // A word that starts with a hyphen comes after a `--`, not taken for an option.
  EXPECT_EQ(app::messages::SaveChanges(false, "CORVANE.CFG", "/tmp/d/CORVANE.CFG.changes.txt"),
            "dravlo --encoding=CP865 I CORVANE.CFG /tmp/d/CORVANE.CFG.changes.txt");
  EXPECT_EQ(app::messages::SaveChanges(true, "-a b.cfg", "t/-a b.cfg.changes.txt"),
            "dravlo --encoding=UTF-8 I -- '-a b.cfg' 't/-a b.cfg.changes.txt'");
  EXPECT_EQ(app::messages::TakeTheirs("C_Menus", "34", "-x.cfg"),
            "  to take theirs: dravlo set -- -x.cfg C_Menus=34");
}

}  // namespace
}  // namespace dravlo
