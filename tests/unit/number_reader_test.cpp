// SPDX-License-Identifier: MIT
// The Number reader's one-pass reading of short digit words stores what the value rule gives
// for every word, and is clean exactly when the word is the export's own form in range.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/value_kinds.h"
#include "text/values.h"

namespace dravlo::config {
namespace {

TEST(NumberReader, StoresWhatTheValueRuleGivesForEveryWord) {
  const std::vector<std::string> words = {
      "0",          "7",          "31",          "255",         "256",        "300",
      "65535",      "65536",      "-1",          "-5",          "-0",         "-32768",
      "-32769",     "32767",      "007",         "00",          "12abc",      "abc",
      "",           "+5",         "-",           "--5",         "999999999",  "1000000000",
      "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999"};
  struct Kind {
    Field field;
    std::size_t size;
    std::int64_t lowest, highest;
  };
  const Kind kinds[] = {{kByte, 1, 0, 255},
                        {kWord, 2, 0, 65535},
                        {kInt16, 2, -32768, 32767},
                        {kInt32, 4, -2147483648LL, 2147483647}};
  for (const Kind& kind : kinds) {
    const bool isSigned = TraitsOf(kind.field).isSigned;
    for (const std::string& word : words) {
      SCOPED_TRACE(std::string(TraitsOf(kind.field).typeName) + " \"" + word + "\"");
      ConfigRecord record;
      const bool clean = TraitsOf(kind.field).read(record, 300, kind.field, Place::Alone, word);
      const std::int64_t value =
          isSigned ? text::SignedNumberValue(word) : std::int64_t{text::NumberValue(word)};
      std::uint32_t stored = record.Byte(300);
      if (kind.size >= 2) stored = record.Word(300);
      if (kind.size == 4) stored = record.Dword(300);
      const std::uint32_t mask = kind.size == 4 ? 0xFFFFFFFFu : (1u << (8 * kind.size)) - 1;
      EXPECT_EQ(stored, static_cast<std::uint32_t>(value) & mask);

      // Clean: what the export writes for a value in the field's range.
      bool canonical = !word.empty() && word != "-0" && word != "-";
      const std::string digits = isSigned && word.starts_with('-') ? word.substr(1) : word;
      canonical = canonical && !digits.empty() && digits.size() <= 10 &&
                  digits.find_first_not_of("0123456789") == std::string::npos &&
                  (digits.size() == 1 || digits[0] != '0');
      canonical = canonical && value >= kind.lowest && value <= kind.highest &&
                  std::to_string(value) == word;
      EXPECT_EQ(clean, canonical);
    }
  }
}

}  // namespace
}  // namespace dravlo::config
