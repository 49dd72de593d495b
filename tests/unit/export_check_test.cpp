// SPDX-License-Identifier: MIT
// The export's check imports every line in one text; it must report exactly what importing
// each line alone into a fresh copy of the block reports, which rests on no two settings
// sharing a byte.
#include "textfile/export_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/value_kinds.h"
#include "support/config_builder.h"
#include "support/generators.h"
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/keywords.h"
#include "textfile/line_coming_back.h"
#include "unit/sample_record.h"

namespace dravlo::textfile {
namespace {

TEST(ExportCheck, NoTwoSettingsShareAByte) {
  std::vector<int> owner(config::kConfigSize, 0);
  int line = 0;
  for (const config::Section* section : config::Sections())
    for (const config::Row& row : section->rows)
      for (int element = 0; element < row.elements; ++element) {
        ++line;
        for (const config::Token& token : row.Tokens()) {
          const std::size_t at = std::size_t{row.ElementOffset(element)} + token.offset;
          for (std::size_t i = at; i < at + config::FieldSize(token.field); ++i) {
            ASSERT_LT(i, config::kConfigSize);
            ASSERT_TRUE(owner[i] == 0 || owner[i] == line)
                << "byte " << i << " of keyword " << row.keyword + element;
            owner[i] = line;
          }
        }
      }
}

// What lets the check skip the lines of numbers and flags: every value of these kinds, written
// as one word and read back, is written again the same.
TEST(ExportCheck, NumbersAndFlagsComeBackAsWritten) {
  std::mt19937 random(3);
  for (const config::Field& field : {config::kByte, config::kWord, config::kInt16, config::kInt32,
                                     config::kBool, config::kHex2, config::kHex4, config::kHex8}) {
    const std::size_t size = config::FieldSize(field);
    std::vector<std::uint32_t> values;
    if (size <= 2) {
      for (std::uint32_t v = 0; v < (size == 1 ? 256u : 65536u); ++v) values.push_back(v);
    } else {
      for (std::uint32_t v : {0u, 1u, 9u, 10u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
        values.push_back(v);
      for (int i = 0; i < 100000; ++i) values.push_back(static_cast<std::uint32_t>(random()));
    }
    for (const config::Place place : {config::Place::Alone, config::Place::InRecord}) {
      for (std::uint32_t value : values) {
        config::ConfigRecord record;
        if (size == 1) record.SetByte(300, static_cast<std::uint8_t>(value));
        if (size == 2) record.SetWord(300, static_cast<std::uint16_t>(value));
        if (size == 4) record.SetDword(300, value);
        std::string written;
        config::TraitsOf(field).write(record, 300, field, place, written);
        ASSERT_FALSE(written.empty());
        ASSERT_EQ(written.find_first_of(" \t\r\n\x1A"), std::string::npos) << written;
        config::ConfigRecord back;
        (void)config::TraitsOf(field).read(back, 300, field, place, written);
        std::string again;
        config::TraitsOf(field).write(back, 300, field, place, again);
        ASSERT_EQ(again, written) << config::TraitsOf(field).typeName << " " << value;
      }
    }
  }
}

// The check by its definition: each line alone, imported into a fresh copy and written back.
std::vector<ExportWarning> LineByLine(const config::ConfigRecord& record) {
  std::vector<ExportWarning> warnings;
  std::uint64_t number = kHeadLines;
  for (const config::Section* section : config::Sections()) {
    number += kHeadingLines;
    for (const config::Row& row : section->rows)
      for (int element = 0; element < row.elements; ++element) {
        ++number;
        std::string written;
        config::AppendValueText(record, row, element, written);
        config::ConfigRecord copy = record;
        const std::size_t breakerAt = written.find_first_of(std::string_view("\r\n\x1A", 3));
        if (breakerAt == std::string::npos) {
          const std::string line =
              std::string(KeywordText(row.keyword + element)) + written + "\r\n";
          TextChunks source(line);
          (void)ImportLines(copy, source, nullptr);
        }
        const config::Place place =
            row.IsMultiToken() ? config::Place::InRecord : config::Place::Alone;
        for (std::size_t i = 0; i < row.Tokens().size(); ++i) {
          std::string value;
          std::string again;
          config::AppendTokenText(record, row, element, i, value);
          config::AppendTokenText(copy, row, element, i, again);
          const config::Field& field = row.Tokens()[i].field;
          const char breaker = breakerAt == std::string::npos ? 0 : written[breakerAt];
          const bool found =
              breaker != 0 ? value.find(breaker) != std::string::npos
                           : value != again && (!value.empty() || !config::TraitsOf(field).same(
                                                                      value, again, field, place));
          if (!found) continue;
          ExportWarning warning;
          warning.line = number;
          warning.keyword = row.keyword + element;
          warning.token = row.IsMultiToken() ? i + 1 : 0;
          warning.written = value;
          warning.readBack = breaker != 0 ? std::string() : again;
          warning.breaker = breaker;
          warnings.push_back(warning);
          break;
        }
      }
  }
  return warnings;
}

std::string Shown(const std::vector<ExportWarning>& warnings) {
  std::string shown;
  for (const ExportWarning& w : warnings)
    shown += std::to_string(w.line) + " " + std::to_string(w.keyword) + " " +
             std::to_string(w.token) + " [" + w.written + "] [" + w.readBack + "] " +
             std::to_string(int{w.breaker}) + "\n";
  return shown;
}

// The lines the check takes on trust: each, imported alone into a copy of its block and written
// back, gives the text it was written with. Over generated blocks, clean and wild, and the sample
// with its settings' bytes made blanks, underscores, dollars, tabs, long lengths or any byte.
TEST(ExportCheck, LinesCertainToComeBackComeBack) {
  const config::ConfigRecord sample = testing::SampleRecord();
  testing::ConfigGenerator generator(21);
  std::mt19937 random(11);
  std::size_t certain = 0;
  std::size_t tried = 0;
  for (int round = 0; round < 120; ++round) {
    config::ConfigRecord record = round % 3 == 0   ? generator.Clean()
                                  : round % 3 == 1 ? generator.Wild()
                                                   : sample;
    if (round % 3 == 2) {
      testing::SprinkleAwkwardBytes(record, 1 + round * 10, random);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    // The export names the same lines as it writes its text, and writes the same text.
    std::vector<LineToCheck> toCheck;
    const platform::Date date{2, 12, 2026};
    ASSERT_EQ(ExportText(record, "C.CFG", "C.TXT", date, toCheck),
              ExportText(record, "C.CFG", "C.TXT", date));
    const std::vector<LineToCheck> expected = LinesToCheck(record);
    ASSERT_EQ(toCheck.size(), expected.size());
    for (std::size_t i = 0; i < toCheck.size(); ++i) {
      ASSERT_EQ(toCheck[i].number, expected[i].number);
      ASSERT_EQ(toCheck[i].row, expected[i].row);
      ASSERT_EQ(toCheck[i].element, expected[i].element);
    }
    for (const config::Section* section : config::Sections())
      for (const config::Row& row : section->rows)
        for (int element = 0; element < row.elements; ++element) {
          std::string written;
          ++tried;
          if (!AppendValueComingBack(record, row, element, written)) continue;
          ++certain;
          std::string plain;
          config::AppendValueText(record, row, element, plain);
          ASSERT_EQ(written, plain);
          config::ConfigRecord copy = record;
          const std::string line =
              std::string(KeywordText(row.keyword + element)) + written + "\r\n";
          TextChunks source(line);
          (void)ImportLines(copy, source, nullptr);
          std::string again;
          config::AppendValueText(copy, row, element, again);
          ASSERT_EQ(again, written) << "keyword " << row.keyword + element;
        }
  }
  // Neither all lines nor none.
  EXPECT_GT(certain, tried / 4);
  EXPECT_LT(certain, tried);
}

// The sample's lines need no import: each is certain to come back.
TEST(ExportCheck, TheSampleIsCertainToComeBack) {
  const config::ConfigRecord sample = testing::SampleRecord();
  for (const config::Section* section : config::Sections())
    for (const config::Row& row : section->rows)
      for (int element = 0; element < row.elements; ++element) {
        std::string written;
        EXPECT_TRUE(AppendValueComingBack(sample, row, element, written))
            << "keyword " << row.keyword + element << " [" << written << "]";
      }
}

TEST(ExportCheck, ReportsWhatEachLineImportedAloneReports) {
  const config::ConfigRecord sample = testing::SampleRecord();
  EXPECT_TRUE(ExportWarnings(sample).empty());

  // Bytes made arbitrary in the settings: long length bytes, line ends, Ctrl-Z, blanks, ...
  // The second half without line ends and Ctrl-Z (tabs in their place).
  std::mt19937 random(7);
  for (int round = 0; round < 80; ++round) {
    config::ConfigRecord record = sample;
    const int changes = 1 + (round % 40) * 25;
    for (int i = 0; i < changes; ++i) {
      const auto at = 226 + random() % (config::kConfigSize - 226);
      const unsigned pick = random() % 8;
      auto byte = static_cast<std::uint8_t>(pick == 0   ? 0x1A
                                            : pick == 1 ? '\r'
                                            : pick == 2 ? ' '
                                            : pick <= 4 ? '_'  // a blank from an underscored text
                                            : pick == 5 ? 255  // a length reading past its field
                                                        : random());
      if (round >= 40 && (byte == 0x1A || byte == '\r' || byte == '\n')) byte = '\t';
      record.SetByte(at, byte);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<ExportWarning> expected = LineByLine(record);
    const std::vector<ExportWarning> found = ExportWarnings(record);
    ASSERT_EQ(Shown(found), Shown(expected));
    if (round == 39 || round == 79) {
      EXPECT_GT(found.size(), 20u);
    }
  }
}

}  // namespace
}  // namespace dravlo::textfile
