// SPDX-License-Identifier: MIT
// Values lost without a word, through the built binary. A line naming a record of texts with
// fewer words than the export of the record, as it stood, writes warns with the missing-values
// warning where that export writes a word (`_` for an empty text included), and --strict refuses
// it; the blank with which the export ends a line whose last text is empty gives that text. An
// empty separator, which an import takes back as a blank, warns on export; a blank or a character
// does not, and the import of the line stays silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "config/catalog.h"
#include "support/config_builder.h"
#include "text/strings.h"
#include "textfile/keywords.h"

namespace dravlo::testing {
namespace {

using LostValuesTest = CliTest;

std::string KeywordName(int keyword) {
  return std::string(text::TrimRight(textfile::KeywordText(keyword)));
}

// The number of the first line of `text` that starts with `start`, from 1; 0 when none does.
std::size_t LineNumberOf(const std::string& text, const std::string& start) {
  std::size_t number = 1;
  for (std::size_t at = 0; at < text.size(); ++number) {
    if (text.compare(at, start.size(), start) == 0) return number;
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return 0;
}

// A record every token of which is a text: its last keyword, and how many texts it holds.
struct TextRecord {
  std::string keyword;
  std::size_t texts;
};

// Every record of texts of the catalogue, by its last element (all elements read alike).
std::vector<TextRecord> TextRecords() {
  std::vector<TextRecord> records;
  for (const config::Section* section : config::Sections())
    for (const config::Row& row : section->rows) {
      if (!row.IsMultiToken()) continue;
      bool texts = true;
      for (const config::Token& token : row.tokens)
        texts = texts && token.field.kind == config::FieldKind::Text;
      if (texts)
        records.push_back({KeywordName(row.keyword + row.elements - 1), row.tokens.size()});
    }
  return records;
}

// `count` words from `letter`1 on: "n1 n2".
std::string Words(char letter, std::size_t count) {
  std::string words;
  for (std::size_t i = 1; i <= count; ++i) {
    if (i > 1) words.push_back(' ');
    words.push_back(letter);
    words += std::to_string(i);
  }
  return words;
}

TEST_F(LostValuesTest, ARecordOfTextsGivenShortWarnsWhereItsExportWroteAWord) {
  const std::vector<TextRecord> records = TextRecords();
  ASSERT_GE(records.size(), 7u);  // external support, host externals, wildcards, modem match,
                                  // mini scripts, phone conversions, custom notes

  // Whether a record's last text, when empty, is written as nothing (`_` when not): from the
  // export of a block whose texts are all empty, whose line then has fewer words than texts.
  WriteFile("EMPTY.CFG", BytesOf(ConfigBuilder().Separators().Build()));
  const RunResult emptyExport = Run({"-q", "E", "EMPTY.CFG", "-"});
  ASSERT_EQ(emptyExport.errors, "");
  std::vector<bool> lastWrittenAsNothing;
  for (const TextRecord& record : records) {
    const std::size_t at = emptyExport.output.find("\r\n" + record.keyword + " ");
    ASSERT_NE(at, std::string::npos) << record.keyword;
    const std::string line =
        emptyExport.output.substr(at + 2, emptyExport.output.find('\r', at + 2) - at - 2);
    std::size_t words = 0;
    for (int k = 2; !text::WordAt(line, k).empty(); ++k) ++words;
    lastWrittenAsNothing.push_back(words < record.texts);
  }

  struct Case {
    bool textsHeld;       // the texts hold words before the line; else all empty
    std::size_t leftOut;  // texts at the end of the line left out; kAll for every one
    bool exportsBlank;    // the line ends in a blank after its words, as the export's does
    // The values the warning names as missing (0: no warning): for a record whose last text is
    // written as nothing when empty, and for one whose texts are all written as `_` when empty.
    std::size_t missingLastAsNothing;
    std::size_t missingNeverEmpty;
  };
  constexpr std::size_t kAll = 99;
  const std::vector<Case> cases = {
      // No value at all: the first text is never empty, written as `_` at least.
      {false, kAll, false, kAll, kAll},
      {true, kAll, false, kAll, kAll},
      {true, kAll, true, kAll, kAll},
      // The last text left out: lost where it held a word, or where `_` stood for it.
      {false, 1, false, 0, 1},
      {true, 1, false, 1, 1},
      // ... and as the export writes an empty last text, with its blank: that text is given,
      // empty, where the export writes it as nothing.
      {false, 1, true, 0, 1},
      {true, 1, true, 0, 1},
      // Every text given.
      {false, 0, false, 0, 0},
      {true, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.textsHeld ? "texts held" : "texts empty") + ", " +
                 (c.leftOut == kAll ? std::string("all") : std::to_string(c.leftOut)) +
                 " left out" + (c.exportsBlank ? ", blank after" : ""));
    ConfigBuilder builder;
    builder.Separators();
    std::string lines;  // each ended by a line feed, the text file's by CR LF
    std::string warnings;
    std::size_t warned = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const TextRecord& record = records[i];
      if (c.textsHeld) builder.Lines(record.keyword + " " + Words('a', record.texts) + "\n");
      const std::size_t leftOut = c.leftOut == kAll ? record.texts : c.leftOut;
      std::string line = record.keyword;
      if (leftOut < record.texts) line.append(" ").append(Words('n', record.texts - leftOut));
      if (c.exportsBlank) line += " ";
      lines += line + "\n";
      std::size_t missing = lastWrittenAsNothing[i] ? c.missingLastAsNothing : c.missingNeverEmpty;
      if (missing == kAll) missing = record.texts;
      if (missing == 0) continue;
      ++warned;
      warnings += "dravlo: CONFIG.TXT:" + std::to_string(i + 1) + ": " + record.keyword + ": " +
                  std::to_string(missing) + (missing == 1 ? " value" : " values") + " of " +
                  std::to_string(record.texts) + " missing, stored empty or 0\n";
    }
    const std::string original = BytesOf(builder.Build());
    const std::string stored = BytesOf(ConfigBuilder(builder).Lines(lines).Build());
    std::string text;
    for (char ch : lines) {
      if (ch == '\n') text.push_back('\r');
      text.push_back(ch);
    }
    WriteFile("CONFIG.TXT", text);

    WriteFile("CORVANE.CFG", original);
    const RunResult strict = Run({"-q", "--strict", "I"});
    EXPECT_EQ(strict.errors,
              warned == 0 ? warnings
                          : warnings + "dravlo: --strict: " + std::to_string(warned) +
                                (warned == 1 ? " warning" : " warnings") + ", nothing written\n");
    EXPECT_EQ(strict.exitCode, warned == 0 ? 0 : 1);
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == (warned == 0 ? stored : original));

    // Without --strict the same warnings, and the lines stored all the same.
    WriteFile("CORVANE.CFG", original);
    const RunResult imported = Run({"-q", "I"});
    EXPECT_EQ(imported.exitCode, 0);
    EXPECT_EQ(imported.errors, warnings);
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == stored);
  }
}

TEST_F(LostValuesTest, OnlyAnEmptySeparatorWarnsOnExportAndItsImportStaysSilent) {
  std::vector<std::pair<std::string, std::size_t>> separators;  // keyword, offset
  for (const config::Section* section : config::Sections())
    for (const config::Row& row : section->rows)
      if (!row.IsMultiToken() && row.single.field.form == config::TextForm::Separator)
        separators.emplace_back(KeywordName(row.keyword), row.offset + row.single.offset);
  ASSERT_EQ(separators.size(), 4u);  // date, time, decimal and thousands

  struct Case {
    std::uint8_t length;
    char character;
    bool warns;
  };
  const Case cases[] = {{0, '\0', true}, {0, ' ', true}, {1, ' ', false}, {1, '/', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length) + ", character " +
                 std::to_string(static_cast<int>(c.character)));
    ConfigBuilder builder;
    for (const auto& [keyword, offset] : separators)
      builder.Byte(offset, c.length).Byte(offset + 1, static_cast<std::uint8_t>(c.character));
    WriteFile("CORVANE.CFG", BytesOf(builder.Build()));
    const RunResult exported = Run({"-q", "E"});
    EXPECT_EQ(exported.exitCode, 0);
    const std::string text = ReadFile("CONFIG.TXT");
    std::string warnings;
    for (const auto& [keyword, offset] : separators) {
      const std::string column = keyword + std::string(21 - keyword.size(), ' ');
      const std::size_t number = LineNumberOf(text, column);
      ASSERT_NE(number, 0u) << keyword;
      if (c.warns)
        warnings += "dravlo: CONFIG.TXT:" + std::to_string(number) + ": " + keyword +
                    ": \"\" would be imported as \" \"\n";
    }
    EXPECT_EQ(exported.errors, warnings);

    // The import of that text takes a separator without a word as its blank, and says nothing.
    const RunResult imported = Run({"-q", "--strict", "I"});
    EXPECT_EQ(imported.exitCode, 0);
    EXPECT_EQ(imported.errors, "");
    EXPECT_EQ(Run({"-q", "E", "CORVANE.CFG", "AGAIN.TXT"}).errors, "");
  }
}

// The user record ends every line in a blank, so its export of an empty last text ends in two
// blanks: a line that ends in one after its last word has left out a last text that held one,
// and warns; the export's own line, with its two, gives that text empty and says nothing.
TEST_F(LostValuesTest, AUserLineEndingInOneBlankHasLeftItsLastTextOut) {
  const std::string head =
      "User__1 Kari Kari Harbour north False False False False False False "
      "False False False False Bergen 2:236/12.5 False 1 3";
  const std::string original =
      BytesOf(ConfigBuilder().Separators().Lines(head + " Sysop\n").Build());
  struct Case {
    std::string end;
    bool warns;
  };
  for (const Case& c : {Case{" ", true}, Case{"  ", false}, Case{"", true}}) {
    SCOPED_TRACE("ends in \"" + c.end + "\"");
    WriteFile("CORVANE.CFG", original);
    WriteFile("CONFIG.TXT", head + c.end + "\r\n");
    const RunResult strict = Run({"-q", "--strict", "I"});
    EXPECT_EQ(strict.errors, c.warns ? "dravlo: CONFIG.TXT:1: User__1: 1 value of 20 missing, "
                                       "stored empty or 0\n"
                                       "dravlo: --strict: 1 warning, nothing written\n"
                                     : "");
    EXPECT_EQ(strict.exitCode, c.warns ? 1 : 0);
  }
}

}  // namespace
}  // namespace dravlo::testing
