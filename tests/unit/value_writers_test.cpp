// SPDX-License-Identifier: MIT
// The export writes its text straight into its lines: each kind's writer in place, the writers
// chosen by a switch, whether a line comes back decided while it is written. Each of these is held
// here to the definition it stands for: the value texts as strings made by the standard library,
// the rule of what comes back as the import reads each value, and the text as the value text of
// each line after its keyword.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/value_kinds.h"
#include "config/value_text.h"
#include "support/generators.h"
#include "text/strings.h"
#include "textfile/export.h"
#include "textfile/export_check.h"
#include "textfile/keywords.h"
#include "textfile/line_coming_back.h"
#include "unit/sample_record.h"

namespace dravlo {
namespace {

using config::ConfigRecord;
using config::FieldKind;
using config::Place;
using config::TextForm;

// Blocks of every sort: generated clean (every value as its form carries it) and wild (every byte
// random: lengths past capacity, any character), and the sample with ever more of its settings'
// bytes made blanks, underscores, dollars, tabs, 255, 0 or anything. Every other one is the one
// before with a third of its texts and byte runs emptied, so that empty values stand between
// others in records, or with a `$` in a third of its texts and letters.
std::vector<ConfigRecord> Blocks(int count) {
  const ConfigRecord sample = testing::SampleRecord();
  testing::ConfigGenerator generator(33);
  std::mt19937 random(17);
  std::vector<ConfigRecord> blocks;
  for (int round = 0; round < count; ++round) {
    if (round % 2 == 1) {
      ConfigRecord changed = blocks.back();
      for (const testing::NamedField& field : testing::NamedFields()) {
        if (random() % 3 != 0) continue;
        const config::ValueClass shape = config::TraitsOf(field.token->field).valueClass;
        if (round % 4 == 1) {
          if (shape == config::ValueClass::Text || shape == config::ValueClass::ByteRun)
            changed.SetByte(field.offset, 0);
        } else if (shape == config::ValueClass::Letter) {
          changed.SetByte(field.offset, '$');
        } else if (shape == config::ValueClass::Text && changed.Byte(field.offset) != 0) {
          changed.SetByte(field.offset + 1 + random() % changed.Byte(field.offset), '$');
        }
      }
      blocks.push_back(changed);
      continue;
    }
    const int sort = round / 2 % 3;
    ConfigRecord record = sort == 0 ? generator.Clean() : sort == 1 ? generator.Wild() : sample;
    if (sort == 2) {
      testing::SprinkleAwkwardBytes(record, round * 5, random);
    }
    blocks.push_back(record);
  }
  return blocks;
}

config::Place PlaceOf(const config::Row& row) {
  return row.IsMultiToken() ? Place::InRecord : Place::Alone;
}

std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string Underscored(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

// What each kind writes, by its definition, made as a string.
std::string DefinedText(const ConfigRecord& record, std::size_t at, const config::Field& field,
                        Place place) {
  switch (field.kind) {
    case FieldKind::Byte:
      return std::to_string(record.Byte(at));
    case FieldKind::Word:
      return std::to_string(record.Word(at));
    case FieldKind::Int16:
      return std::to_string(static_cast<std::int16_t>(record.Word(at)));
    case FieldKind::Int32:
      return std::to_string(static_cast<std::int32_t>(record.Dword(at)));
    case FieldKind::Bool:
      return record.Byte(at) != 0 ? "True" : "False";
    case FieldKind::Char: {
      const char letter = static_cast<char>(record.Byte(at));
      return std::string(1, place == Place::InRecord && letter == ' ' ? '_' : letter);
    }
    case FieldKind::Text: {
      const std::string stored(record.Text(at));
      switch (field.form) {
        case TextForm::None:
        case TextForm::Plain:
        case TextForm::Separator:
          return stored;
        case TextForm::Underscore:
          return Underscored(stored);
        case TextForm::NeverEmpty:
        case TextForm::NeverEmptyBlankReadsEmpty:
        case TextForm::NeverEmptyReadPlain:
          return stored.empty() ? "_" : Underscored(stored);
      }
      return {};
    }
    case FieldKind::Hex2:
      return std::string("$").append(Hex(record.Byte(at), 2));
    case FieldKind::Hex4:
      return std::string("$").append(Hex(record.Word(at), 4));
    case FieldKind::Hex8:
      return std::string("$").append(Hex(record.Dword(at), 8));
    case FieldKind::HexBytes: {
      std::string pairs;
      for (std::size_t i = 1; i <= std::min<std::size_t>(record.Byte(at), field.capacity); ++i)
        pairs += Hex(record.Byte(at + i), 2);
      return pairs;
    }
    case FieldKind::NodeAddress: {
      std::string address = std::to_string(record.Word(at));
      address.append(":").append(std::to_string(record.Word(at + 2)));
      address.append("/").append(std::to_string(record.Word(at + 4)));
      if (record.Word(at + 6) != 0) address.append(".").append(std::to_string(record.Word(at + 6)));
      return address;
    }
  }
  return {};
}

// Every field of the catalog in every sort of block: the kind's `write` (its `put`) writes what
// its definition writes, within its longest text, and the export's switches write and judge it as
// the row's `put` and `comesBack` do. A kind said always to come back as a word writes one:
// characters above the blank, never empty, a `$` only as a hex kind's first character.
TEST(ValueWriters, EachKindWritesItsDefinedText) {
  std::vector<int> seen(config::kFieldKindCount, 0);
  for (const ConfigRecord& record : Blocks(45)) {
    for (const testing::NamedField& named : testing::NamedFields()) {
      const config::Field& field = named.token->field;
      const config::KindTraits& traits = config::TraitsOf(field);
      const Place place = PlaceOf(*named.line);
      ++seen[static_cast<std::size_t>(field.kind)];
      std::string written;
      traits.write(record, named.offset, field, place, written);
      const std::string defined = DefinedText(record, named.offset, field, place);
      ASSERT_EQ(written, defined) << traits.typeName << " of keyword " << named.keyword;
      ASSERT_LE(written.size(), traits.longestText) << traits.typeName;

      std::string byRow(traits.longestText, '#');
      std::string bySwitch(traits.longestText, '#');
      byRow.resize(static_cast<std::size_t>(
          traits.put(record, named.offset, field, place, byRow.data()) - byRow.data()));
      bySwitch.resize(static_cast<std::size_t>(
          config::PutValue(record, named.offset, field, place, bySwitch.data()) - bySwitch.data()));
      ASSERT_EQ(byRow, defined);
      ASSERT_EQ(bySwitch, defined) << traits.typeName;
      ASSERT_EQ(config::ComesBack(record, named.offset, field, written),
                traits.comesBack(record, named.offset, field, written))
          << traits.typeName << " [" << written << "]";

      if (!traits.alwaysComesBackAsWord) continue;
      ASSERT_TRUE(config::AlwaysComesBackAsWord(field.kind));
      ASSERT_FALSE(written.empty());
      ASSERT_LT(written.size(), text::kMaxWordLength);
      for (std::size_t i = 0; i < written.size(); ++i) {
        ASSERT_GT(static_cast<unsigned char>(written[i]), ' ') << written;
        ASSERT_TRUE(written[i] != '$' || (i == 0 && traits.hexDigits != 0)) << written;
      }
    }
  }
  for (std::size_t kind = 0; kind < config::kFieldKindCount; ++kind)
    EXPECT_GT(seen[kind], 0) << "no field of kind " << kind << " was written";
}

// ---- Whether a line comes back, by its definition ----

bool IsWordByDefinition(std::string_view text) {
  return text.size() < text::kMaxWordLength && std::all_of(text.begin(), text.end(), [](char c) {
           return static_cast<unsigned char>(c) > ' ';
         });
}

// Whether the import hands the token exactly `written`: as a word of a record (with no `$` when the
// row deletes them, unless it is a hex kind's own), as the first word of a line, or as the whole
// rest of a line (no blank before it, no control character).
bool HandedAsWrittenByDefinition(const config::Row& row, const config::Field& field,
                                 std::string_view written) {
  if (row.IsMultiToken()) {
    if (!IsWordByDefinition(written)) return false;
    return !row.dollarsDropped || config::TraitsOf(field).hexDigits != 0 ||
           written.find('$') == std::string_view::npos;
  }
  if (row.source == config::Source::FirstWord) return IsWordByDefinition(written);
  return written.empty() ||
         (written.front() != ' ' && std::all_of(written.begin(), written.end(), [](char c) {
            return static_cast<unsigned char>(c) >= ' ';
          }));
}

// The value text of the element, and whether it certainly comes back: every value handed over
// exactly as written and taken back by its kind's row, and a record's empty values only at its
// end.
bool ComesBackByDefinition(const ConfigRecord& record, const config::Row& row, int element,
                           std::string& out) {
  const std::size_t base = row.ElementOffset(element);
  bool comesBack = true;
  bool emptyBefore = false;
  bool first = true;
  for (const config::Token& token : row.Tokens()) {
    if (!first) out.push_back(' ');
    first = false;
    const std::size_t start = out.size();
    const config::KindTraits& traits = config::TraitsOf(token.field);
    traits.write(record, base + token.offset, token.field, PlaceOf(row), out);
    const std::string_view written = std::string_view(out).substr(start);
    if (!comesBack) continue;
    if (emptyBefore && !written.empty()) {
      comesBack = false;
      continue;
    }
    emptyBefore = written.empty();
    comesBack = HandedAsWrittenByDefinition(row, token.field, written) &&
                traits.comesBack(record, base + token.offset, token.field, written);
  }
  if (row.IsMultiToken() && row.trailing == config::Trailing::Blank) out.push_back(' ');
  return comesBack;
}

// The value text written in place, with its come-back test folded in, is the text and the verdict
// of the definition, for every line of every sort of block; it stays inside the room it asks for.
TEST(ValueWriters, TheLineTestIsTheDefinitionOfWhatComesBack) {
  std::size_t certain = 0;
  std::size_t lines = 0;
  for (const ConfigRecord& record : Blocks(60)) {
    for (const config::Section* section : config::Sections())
      for (const config::Row& row : section->rows)
        for (int element = 0; element < row.elements; ++element) {
          std::string defined;
          const bool definedComesBack = ComesBackByDefinition(record, row, element, defined);
          const std::size_t room = config::LongestValueText(row);
          std::string put(room + 1, '#');
          bool comesBack = !definedComesBack;
          const char* end =
              config::PutValueTextComesBack(record, row, element, put.data(), comesBack);
          ASSERT_LE(end, put.data() + room);
          ASSERT_EQ(put.back(), '#') << "past the room of keyword " << row.keyword + element;
          ASSERT_EQ(std::string_view(put.data(), static_cast<std::size_t>(end - put.data())),
                    defined);
          ASSERT_EQ(comesBack, definedComesBack)
              << "keyword " << row.keyword + element << " [" << defined << "]";
          end = config::PutValueText(record, row, element, put.data());
          ASSERT_EQ(std::string_view(put.data(), static_cast<std::size_t>(end - put.data())),
                    defined);
          std::string appended = "kept";
          ASSERT_EQ(config::AppendValueTextComesBack(record, row, element, appended),
                    definedComesBack);
          ASSERT_EQ(appended, std::string("kept").append(defined));
          ++lines;
          if (definedComesBack) ++certain;
        }
  }
  // Both verdicts were tried, many times.
  EXPECT_GT(certain, lines / 4);
  EXPECT_GT(lines - certain, lines / 20);
}

// Records no table has: values that may be written as nothing before others, texts and letters
// where every `$` is deleted, lines read to their end. No row of today's tables holds such a
// value, so the rules for them are held to their definition here.
constexpr config::Token kMixedRecord[] = {
    {0, config::PlainText(6)},
    {7, config::kByte},
    {8, config::kChar},
    {9, config::kSeparator},
    {11, config::UnderscoreText(5)},
    {17, config::kHex2},
    {18, config::HexBytes(3)},
    {22, config::NeverEmptyText(4)},
};
constexpr config::Token kTextThenNumbers[] = {
    {0, config::PlainText(6)}, {7, config::kByte}, {8, config::kHex2}};
constexpr config::Row kRowsNoTableHas[] = {
    config::MultiValue(config::Keyword::UArtSettings, 300, kTextThenNumbers),
    config::DollarsDropped(config::MultiValue(config::Keyword::UArtSettings, 300, kMixedRecord)),
    config::MultiValue(config::Keyword::UArtSettings, 300, kMixedRecord, config::Trailing::Blank),
    config::Setting(config::Keyword::UArtSettings, 300, config::PlainText(12),
                    config::Source::RestOfLine),
    config::Setting(config::Keyword::UArtSettings, 300, config::UnderscoreText(12)),
    config::Setting(config::Keyword::UArtSettings, 300, config::kChar),
};

TEST(ValueWriters, TheLineTestHoldsForRowsNoTableHas) {
  std::mt19937 random(23);
  constexpr char kCharacters[] = {'a', 'Z', '5', ' ', '_', '$', '\t', '\x7F', '\xE9', '\x1A'};
  std::size_t certain = 0;
  std::size_t tried = 0;
  for (int round = 0; round < 20000; ++round) {
    ConfigRecord record;
    for (std::size_t at = 300; at < 330; ++at)
      record.SetByte(at, static_cast<std::uint8_t>(kCharacters[random() % sizeof kCharacters]));
    // The length bytes of the texts and the byte run: 0 often, at times past the capacity.
    for (std::size_t at : {300, 309, 311, 318, 322})
      record.SetByte(at, static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random() % 8));
    for (const config::Row& row : kRowsNoTableHas) {
      std::string defined;
      const bool definedComesBack = ComesBackByDefinition(record, row, 0, defined);
      std::string put(config::LongestValueText(row), '#');
      bool comesBack = !definedComesBack;
      const char* const end = config::PutValueTextComesBack(record, row, 0, put.data(), comesBack);
      ASSERT_EQ(std::string_view(put.data(), static_cast<std::size_t>(end - put.data())), defined);
      ASSERT_EQ(comesBack, definedComesBack) << "[" << defined << "]";
      ++tried;
      if (comesBack) ++certain;
    }
  }
  EXPECT_GT(certain, tried / 10);
  EXPECT_LT(certain, tried - tried / 10);
}

// ---- The text as a whole ----

// The whole export, written through its block, is the head, then each section's heading and its
// lines, each line the keyword's column, the value text and CR LF; the lines it names to check are
// those whose value does not certainly come back, or whose keyword's column or length would keep
// it from coming back whole.
TEST(ValueWriters, TheTextIsEachLinesValueTextAfterItsKeyword) {
  const platform::Date date{2, 12, 2026};
  const std::string ruler = "%------------------| |-->";
  for (const ConfigRecord& record : Blocks(30)) {
    std::vector<textfile::LineToCheck> toCheck;
    const std::string text = textfile::ExportText(record, "C.CFG", "C.TXT", date, toCheck);
    ASSERT_EQ(textfile::ExportText(record, "C.CFG", "C.TXT", date), text);

    const std::string_view firstHeading = config::Sections().front()->heading;
    std::string firstLines = "\r\n\r\n% ";
    firstLines.append(firstHeading).append("\r\n").append(ruler).append("\r\n");
    const std::size_t headEnd = text.find(firstLines);
    ASSERT_NE(headEnd, std::string::npos);
    std::string expected = text.substr(0, headEnd + 2);
    std::vector<textfile::LineToCheck> expectedToCheck;
    std::uint64_t number = textfile::kHeadLines;
    for (const config::Section* section : config::Sections()) {
      expected.append("\r\n% ")
          .append(section->heading)
          .append("\r\n")
          .append(ruler)
          .append("\r\n");
      number += textfile::kHeadingLines;
      for (const config::Row& row : section->rows)
        for (int element = 0; element < row.elements; ++element) {
          ++number;
          const std::string_view column = textfile::KeywordText(row.keyword + element);
          std::string value;
          const bool comesBack = ComesBackByDefinition(record, row, element, value);
          if (!comesBack || !textfile::LineKeepsValue(column, value.size()))
            expectedToCheck.push_back({&row, element, number});
          expected.append(column).append(value).append("\r\n");
        }
    }
    expected.append("\r\n");
    ASSERT_EQ(text, expected);
    ASSERT_EQ(toCheck.size(), expectedToCheck.size());
    for (std::size_t i = 0; i < toCheck.size(); ++i) {
      ASSERT_EQ(toCheck[i].row, expectedToCheck[i].row);
      ASSERT_EQ(toCheck[i].element, expectedToCheck[i].element);
      ASSERT_EQ(toCheck[i].number, expectedToCheck[i].number);
    }
  }
}

}  // namespace
}  // namespace dravlo
