// SPDX-License-Identifier: MIT
// The readers the import calls by kind store what the kinds' rows store, and the text reader's
// one-pass store gives the bytes of the text rule: the word cut to the capacity and the block,
// `_` read back as a blank where the form says so, the bytes after the text left as they were.
#include "config/value_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/value_kinds.h"
#include "text/strings.h"
#include "text/values.h"

namespace dravlo::config {
namespace {

// Words of every shape the readers tell apart, and random ones.
std::vector<std::string> Words() {
  std::vector<std::string> words = {
      "",        "_",     " ",          "__",          "a",           "0",
      "-0",      "7",     "-5",         "255",         "256",         "65535",
      "-32768",  "32767", "007",        "True",        "fALSE",       "TRUEX",
      "$1F",     "1F",    "$",          "A_b_C",       "_a_",         "Desk_modem",
      "1:2/3.4", "0:0/0", "2147483647", "-2147483648", "99999999999", "4B45524D"};
  std::mt19937 random(21);
  const std::string alphabet = "_ $-0123456789abcdefTRUEfalse:/.@\x80\xFF\t";
  for (int n = 0; n < 300; ++n) {
    std::string word(random() % 40, ' ');
    for (char& c : word) c = alphabet[random() % alphabet.size()];
    words.push_back(word);
  }
  words.push_back(std::string(90, '_'));
  words.push_back(std::string(300, 'x'));
  return words;
}

std::vector<Field> Fields() {
  std::vector<Field> fields = {kByte, kWord, kInt16, kInt32,       kBool,      kChar,
                               kHex2, kHex4, kHex8,  kNodeAddress, kSeparator, HexBytes(4)};
  for (std::uint8_t capacity : {0, 1, 5, 8, 9, 30, 80, 255}) {
    fields.push_back(PlainText(capacity));
    fields.push_back(UnderscoreText(capacity));
    fields.push_back(NeverEmptyText(capacity));
    fields.push_back(NeverEmptyBlankReadsEmptyText(capacity));
    fields.push_back(NeverEmptyReadPlainText(capacity));
    fields.push_back(Field{FieldKind::Text, capacity, TextForm::None});
  }
  return fields;
}

// A block of random bytes, so that a reader that writes past its field shows.
ConfigRecord RandomBlock() {
  ConfigRecord record;
  std::mt19937 random(18);
  for (std::uint8_t& byte : record.Bytes()) byte = static_cast<std::uint8_t>(random());
  return record;
}

// The bytes a reader at `at` may touch (a field takes at most 256), and some after them.
std::vector<std::uint8_t> Window(const ConfigRecord& record, std::size_t at) {
  const auto bytes = record.Bytes();
  const std::size_t end = std::min(kConfigSize, at + 300);
  return {bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, kConfigSize)),
          bytes.begin() + static_cast<std::ptrdiff_t>(end)};
}

void Restore(ConfigRecord& record, const ConfigRecord& start, std::size_t at) {
  const std::vector<std::uint8_t> window = Window(start, at);
  std::copy(window.begin(), window.end(),
            record.Bytes().begin() + static_cast<std::ptrdiff_t>(std::min(at, kConfigSize)));
}

// Near the end of the block the text is cut to the bytes left, and past it nothing is stored.
constexpr std::size_t kOffsets[] = {300, kConfigSize - 12, kConfigSize - 2, kConfigSize - 1,
                                    kConfigSize};

TEST(ValueReaders, EveryKindIsReadAsItsRowReadsIt) {
  const ConfigRecord start = RandomBlock();
  ConfigRecord byRow = start;
  ConfigRecord byKind = start;
  for (const Field& field : Fields()) {
    for (const Place place : {Place::Alone, Place::InRecord}) {
      for (const std::string& word : Words()) {
        for (const std::size_t at : kOffsets) {
          const bool rowClean = TraitsOf(field).read(byRow, at, field, place, word);
          const bool kindClean = readers::ReadByKind(byKind, at, field, place, word);
          ASSERT_EQ(kindClean, rowClean) << TraitsOf(field).typeName << " \"" << word << "\"";
          ASSERT_EQ(Window(byKind, at), Window(byRow, at))
              << TraitsOf(field).typeName << " \"" << word << "\" at " << at;
          Restore(byRow, start, at);
          Restore(byKind, start, at);
        }
      }
    }
  }
}

// A word read where it stands stores what its kind's reader stores for the whole word, and is
// clean as a single value's word is (read cleanly, shorter than 80 characters, not empty); it
// ends where the word does. The words are set in texts of every ending: the end of the text, a
// blank, a tab (which belongs to the word), another character.
TEST(ValueReaders, AWordReadInPlaceIsReadAsTheWholeWordIs) {
  const ConfigRecord start = RandomBlock();
  ConfigRecord inPlace = start;
  ConfigRecord byKind = start;
  for (const Field& field : Fields()) {
    for (const Place place : {Place::Alone, Place::InRecord}) {
      for (const std::string& word : Words()) {
        for (const char* after : {"", " ", " 1", "\t", "\t1", "x", "0"}) {
          const std::string text = word + after;
          text::WordReader words(text);
          const char* const from = words.SkipToWord();
          const std::string_view whole = text::WordReader(text).Next();
          for (const std::size_t at : kOffsets) {
            const readers::InPlace read =
                readers::ReadInPlace(inPlace, at, field, place, from, text.data() + text.size());
            if (read.stop == nullptr) {
              ASSERT_EQ(Window(inPlace, at), Window(start, at)) << "\"" << text << "\"";
              continue;
            }
            const bool clean = readers::ReadByKind(byKind, at, field, place, whole) &&
                               !whole.empty() && whole.size() < text::kMaxWordLength;
            ASSERT_EQ(read.stop, whole.data() + whole.size()) << "\"" << text << "\"";
            ASSERT_EQ(read.clean, clean) << TraitsOf(field).typeName << " \"" << text << "\"";
            ASSERT_EQ(Window(inPlace, at), Window(byKind, at))
                << TraitsOf(field).typeName << " \"" << text << "\" at " << at;
            Restore(inPlace, start, at);
            Restore(byKind, start, at);
          }
        }
      }
    }
  }
  // The usual words are read in place.
  ConfigRecord record;
  for (const auto& [field, word] :
       std::vector<std::pair<Field, std::string_view>>{{kByte, "0"},
                                                       {kWord, "65535"},
                                                       {kInt16, "-32768"},
                                                       {kBool, "True"},
                                                       {kBool, "false"},
                                                       {kChar, "_"}}) {
    EXPECT_NE(readers::ReadInPlace(record, 0, field, Place::InRecord, word.data(),
                                   word.data() + word.size())
                  .stop,
              nullptr)
        << word;
  }
}

// The text rule as the block's own operations state it: the word stored by SetText, then each
// `_` of the stored text made a blank in the forms that read `_` as one.
bool TextByTheRule(ConfigRecord& record, std::size_t at, const Field& field,
                   std::string_view word) {
  switch (field.form) {
    case TextForm::None:
    case TextForm::Plain:
      record.SetText(at, field.capacity, word);
      return word.size() <= field.capacity;
    case TextForm::NeverEmptyReadPlain:
      record.SetText(at, field.capacity, word == "_" ? std::string_view() : word);
      return !word.empty() && word.size() <= field.capacity;
    case TextForm::Separator:
      record.SetText(at, field.capacity, word.empty() ? std::string_view(" ") : word.substr(0, 1));
      return word.size() <= 1;
    case TextForm::Underscore:
    case TextForm::NeverEmpty:
    case TextForm::NeverEmptyBlankReadsEmpty:
      break;
  }
  record.SetText(at, field.capacity, word);
  text::UnderscoreValueInPlace(record.TextCharacters(at));
  if (field.form == TextForm::NeverEmptyBlankReadsEmpty && record.Text(at) == " ")
    record.SetByte(at, 0);
  return word.size() <= field.capacity && (!word.empty() || field.form == TextForm::Underscore);
}

TEST(ValueReaders, ATextIsStoredAsTheTextRuleStoresIt) {
  const ConfigRecord start = RandomBlock();
  ConfigRecord byRule = start;
  ConfigRecord read = start;
  for (const Field& field : Fields()) {
    if (field.kind != FieldKind::Text) continue;
    for (const std::string& word : Words()) {
      for (const std::size_t at : kOffsets) {
        const bool ruleClean = TextByTheRule(byRule, at, field, word);
        const bool clean = readers::ReadText(read, at, field, Place::InRecord, word);
        ASSERT_EQ(clean, ruleClean)
            << TraitsOf(field).formName(field, Place::Alone) << " \"" << word << "\"";
        ASSERT_EQ(Window(read, at), Window(byRule, at))
            << TraitsOf(field).formName(field, Place::Alone) << " \"" << word << "\" at " << at;
        Restore(byRule, start, at);
        Restore(read, start, at);
      }
    }
  }
}

}  // namespace
}  // namespace dravlo::config
