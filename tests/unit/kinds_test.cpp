// SPDX-License-Identifier: MIT
// Each value kind held to its own promises, kind by kind, across every shape its fields take (text
// forms, capacities) and both places a value stands in:
// - `readInPlace` reads a word as `read` reads the whole word, whenever it reads it;
// - a word `read` takes cleanly is the same value as what it stored, written back;
// - a value whose written word `comesBack` vouches for is written the same again once that word
//   is read back;
// and the import's and the export's calls by kind reach that kind's functions.
#include "config/kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/value_readers.h"
#include "config/value_writers.h"
#include "support/generators.h"
#include "text/strings.h"

namespace dravlo::config {
namespace {

// Every shape a field of `kind` takes: those of the tables, and of each text form and of byte
// runs at capacities the tables have and have not.
std::vector<Field> ShapesOf(FieldKind kind) {
  std::vector<Field> shapes = {Field{kind}};
  if (kind == FieldKind::Text) {
    shapes = {kSeparator};
    for (const std::uint8_t capacity : {0, 1, 5, 8, 9, 30, 80, 255})
      for (const TextForm form :
           {TextForm::None, TextForm::Plain, TextForm::Underscore, TextForm::NeverEmpty,
            TextForm::NeverEmptyBlankReadsEmpty, TextForm::NeverEmptyReadPlain})
        shapes.push_back({FieldKind::Text, capacity, form});
  }
  if (kind == FieldKind::HexBytes) shapes = {HexBytes(0), HexBytes(1), HexBytes(4), HexBytes(255)};
  for (const testing::NamedField& named : testing::NamedFields()) {
    const Field& field = named.token->field;
    const auto same = [&](const Field& shape) {
      return shape.kind == field.kind && shape.capacity == field.capacity &&
             shape.form == field.form;
    };
    if (field.kind == kind && std::none_of(shapes.begin(), shapes.end(), same))
      shapes.push_back(field);
  }
  return shapes;
}

std::string Describe(const Field& field, Place place) {
  return std::string(TraitsOf(field).typeName) + " " + TraitsOf(field).formName(field, place) +
         " [" + std::to_string(field.capacity) + "]" +
         (place == Place::InRecord ? " in a record" : " alone");
}

// Where values lie: in the middle of the block, and so near its end that a text or a byte run is
// cut short and a number's high bytes fall outside.
constexpr std::size_t kOffsets[] = {300, kConfigSize - 12, kConfigSize - 2, kConfigSize - 1};

// The bytes a field at `at` may touch (at most 256), and some after them.
std::vector<std::uint8_t> Window(const ConfigRecord& record, std::size_t at) {
  const auto bytes = record.Bytes();
  const std::size_t end = std::min(kConfigSize, at + 300);
  return {bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, kConfigSize)),
          bytes.begin() + static_cast<std::ptrdiff_t>(end)};
}

// A block of bytes of one of several sorts: zeros, all bits set, random, or characters that the
// value rules treat apart (blanks, underscores, dollars, digits, signs, control characters); the
// length byte at `at` 0, within, at and past `capacity`.
ConfigRecord RandomValues(std::mt19937& random, std::size_t at, const Field& field) {
  static constexpr char kAwkward[] = {' ', '_', '$',  '0', '9', 'a',    'F',    '-',    ':',   '/',
                                      '.', '@', '\t', 0,   1,   '\x1A', '\x7F', '\x80', '\xFF'};
  ConfigRecord record;
  const int sort = static_cast<int>(random() % 5);
  for (std::size_t i = 0; i < 300 && at + i < kConfigSize; ++i) {
    std::uint8_t byte = 0;
    if (sort == 1) byte = 0xFF;
    if (sort == 2) byte = static_cast<std::uint8_t>(random());
    if (sort >= 3) byte = static_cast<std::uint8_t>(kAwkward[random() % sizeof kAwkward]);
    record.SetByte(at + i, byte);
  }
  // The numbers of the edges: each byte 0, 0x7F, 0x80 or 0xFF (the lowest and highest of a sign).
  if (sort == 4)
    for (std::size_t i = 0; i < 8; ++i)
      record.SetByte(at + i, std::array<std::uint8_t, 4>{0, 0x7F, 0x80, 0xFF}[random() % 4]);
  if (TraitsOf(field).fixedSize == 0) {
    const unsigned capacity = field.capacity;
    const unsigned lengths[] = {0,
                                1,
                                capacity,
                                capacity + 1,
                                static_cast<unsigned>(random() % 256),
                                static_cast<unsigned>(random() % (capacity + 1))};
    record.SetByte(at, static_cast<std::uint8_t>(lengths[random() % std::size(lengths)] & 0xFF));
  }
  return record;
}

// Words of every shape the readers tell apart, random ones, and those the kind itself writes.
template <typename K>
std::vector<std::string> WordsFor(const std::vector<Field>& shapes) {
  // The empty word, and the others in one text, one blank between them.
  std::vector<std::string> words = {""};
  const std::string_view edges =
      "_ __ a 0 -0 7 -5 255 256 65535 -32768 32767 007 True fALSE TRUEX TRUE_ Fals falsee tRuE "
      "falsx FALSY trUe tru $1F 1F $ $$1 A_b_C _a_ Desk_modem 1:2/3.4 0:0/0 2147483647 -2147483648 "
      "99999999999 4B45524D 4B4 - --5 +5 1:2/3@net 4097:1/1 123456789 1234567890";
  for (std::size_t at = 0; at < edges.size();) {
    const std::size_t blank = std::min(edges.find(' ', at), edges.size());
    words.emplace_back(edges.substr(at, blank - at));
    at = blank + 1;
  }
  std::mt19937 random(21);
  const std::string alphabet = "_$-0123456789abcdefTRUEfalse:/.@\x80\xFF\t\x1A";
  for (int n = 0; n < 300; ++n) {
    std::string word(random() % 40, ' ');
    for (char& c : word) c = alphabet[random() % alphabet.size()];
    words.push_back(word);
  }
  words.push_back(std::string(79, '_'));
  words.push_back(std::string(80, '7'));
  words.push_back(std::string(300, 'x'));
  // Some 500 words written, whatever the number of shapes.
  const std::size_t perShape = std::max<std::size_t>(4, 240 / shapes.size());
  for (const Field& field : shapes)
    for (std::size_t n = 0; n < perShape; ++n) {
      const ConfigRecord record = RandomValues(random, 300, field);
      for (const Place place : {Place::Alone, Place::InRecord}) {
        char written[K::kLongestText + 1];
        const char* const end = K::put(record, 300, field, place, written);
        words.emplace_back(written, static_cast<std::size_t>(end - written));
      }
    }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

template <typename K>
std::string Written(const ConfigRecord& record, std::size_t at, const Field& field, Place place) {
  char text[K::kLongestText + 1];
  const char* const end = K::put(record, at, field, place, text);
  return {text, static_cast<std::size_t>(end - text)};
}

// One type per FieldKind, from 0 to the last: a kind added is tested at once.
template <typename Indices>
struct EveryKind;
template <std::size_t... kIndex>
struct EveryKind<std::index_sequence<kIndex...>> {
  using Types = ::testing::Types<Kind<static_cast<FieldKind>(kIndex)>...>;
};

struct KindName {
  template <typename K>
  static std::string GetName(int index) {
    return std::to_string(index) + "_" + std::string(K::kTypeName);
  }
};

template <typename K>
class EachKind : public ::testing::Test {};
TYPED_TEST_SUITE(EachKind, EveryKind<std::make_index_sequence<kFieldKindCount>>::Types, KindName);

// A word read where it stands stores what the kind's `read` stores for the whole word, and is
// clean as a single value's word is (read cleanly, shorter than 80 characters, not empty); it ends
// where the word does. A word it does not read leaves the block as it was. The words stand in
// texts of every ending: the end of the text, a blank, a tab (which belongs to the word), another
// character. The import's call by kind reads as the kind's `read` does.
TYPED_TEST(EachKind, ReadsAWordInPlaceAsItReadsTheWholeWord) {
  using K = TypeParam;
  const std::vector<Field> shapes = ShapesOf(K::kKind);
  const std::vector<std::string> words = WordsFor<K>(shapes);
  std::mt19937 random(18);
  ConfigRecord start;
  for (std::uint8_t& byte : start.Bytes()) byte = static_cast<std::uint8_t>(random());
  for (const Field& field : shapes)
    for (const Place place : {Place::Alone, Place::InRecord})
      for (const std::string& word : words)
        for (const char* after : {"", " ", " 1", "\t", "\t1", "x", "0"}) {
          const std::string text = word + after;
          text::WordReader reader(text);
          const char* const from = reader.SkipToWord();
          const std::string_view whole = text::WordReader(text).Next();
          for (const std::size_t at : kOffsets) {
            ConfigRecord byKind = start;
            const bool clean = K::read(byKind, at, field, place, whole);
            ConfigRecord called = start;
            ASSERT_EQ(readers::ReadByKind(called, at, field, place, whole), clean);
            ASSERT_EQ(Window(called, at), Window(byKind, at));

            ConfigRecord inPlace = start;
            const InPlace read =
                readers::ReadInPlace(inPlace, at, field, place, from, text.data() + text.size());
            ConfigRecord inPlaceByKind = start;
            const InPlace readByKind =
                K::readInPlace(inPlaceByKind, at, field, place, from, text.data() + text.size());
            ASSERT_EQ(read.stop, readByKind.stop);
            ASSERT_EQ(Window(inPlace, at), Window(inPlaceByKind, at));
            if (read.stop == nullptr) {
              ASSERT_EQ(Window(inPlace, at), Window(start, at)) << "\"" << text << "\"";
              continue;
            }
            SCOPED_TRACE(Describe(field, place) + " \"" + text + "\" at " + std::to_string(at));
            ASSERT_EQ(read.stop, whole.data() + whole.size());
            ASSERT_EQ(read.clean, clean && !whole.empty() && whole.size() < text::kMaxWordLength);
            ASSERT_EQ(Window(inPlace, at), Window(byKind, at));
          }
        }
}

// A word taken cleanly needs no look at what was stored: what is written back from it is the same
// value, as the kind's `same` judges. The words are as the import hands them over: no blanks.
TYPED_TEST(EachKind, AWordTakenCleanlyIsTheSameValueWrittenBack) {
  using K = TypeParam;
  const std::vector<Field> shapes = ShapesOf(K::kKind);
  std::size_t clean = 0;
  std::size_t words = 0;
  for (const Field& field : shapes)
    for (const Place place : {Place::Alone, Place::InRecord})
      for (const std::string& word : WordsFor<K>({field})) {
        if (word.find(' ') != std::string::npos || word.size() >= text::kMaxWordLength) continue;
        ++words;
        ConfigRecord record;
        if (!K::read(record, 300, field, place, word)) continue;
        ++clean;
        const std::string written = Written<K>(record, 300, field, place);
        ASSERT_TRUE(K::same(word, written, field, place))
            << Describe(field, place) << " \"" << word << "\" written back as \"" << written
            << "\"";
      }
  EXPECT_GT(clean, 0u);
  EXPECT_LT(clean, words);
}

// Whenever `comesBack` says a value written comes back, reading the word written and writing
// again gives the same text; the export's call by kind writes and judges as the kind does. A kind
// said always to come back as a word writes one, which `comesBack` accepts.
TYPED_TEST(EachKind, AValueThatComesBackIsWrittenTheSameAfterItIsRead) {
  using K = TypeParam;
  std::mt19937 random(static_cast<unsigned>(K::kKind) + 40);
  std::size_t comingBack = 0;
  std::size_t tried = 0;
  for (const Field& field : ShapesOf(K::kKind))
    for (const Place place : {Place::Alone, Place::InRecord})
      for (const std::size_t at : kOffsets)
        for (int round = 0; round < 600; ++round) {
          const ConfigRecord record = RandomValues(random, at, field);
          const std::string written = Written<K>(record, at, field, place);
          ASSERT_LE(written.size(), K::kLongestText);
          std::string called(K::kLongestText, '#');
          called.resize(static_cast<std::size_t>(PutValue(record, at, field, place, called.data()) -
                                                 called.data()));
          ASSERT_EQ(called, written);
          const bool comesBack = K::comesBack(record, at, field, written);
          ASSERT_EQ(ComesBack(record, at, field, written), comesBack);
          SCOPED_TRACE(Describe(field, place) + " \"" + written + "\" at " + std::to_string(at));
          if (K::kAlwaysComesBackAsWord) {
            ASSERT_TRUE(comesBack);
            ASSERT_FALSE(written.empty());
            ASSERT_LT(written.size(), text::kMaxWordLength);
            for (std::size_t i = 0; i < written.size(); ++i) {
              ASSERT_GT(static_cast<unsigned char>(written[i]), ' ');
              ASSERT_TRUE(written[i] != '$' || (i == 0 && K::kHexDigits != 0));
            }
          }
          ++tried;
          if (!comesBack) continue;
          ++comingBack;
          // Read back into a block whose other bytes differ, as the import's block may.
          ConfigRecord back = RandomValues(random, at, field);
          (void)K::read(back, at, field, place, written);
          ASSERT_EQ(Written<K>(back, at, field, place), written);
        }
  EXPECT_GT(comingBack, tried / 10);
}

}  // namespace
}  // namespace dravlo::config
