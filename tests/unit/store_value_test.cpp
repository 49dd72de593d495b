// SPDX-License-Identifier: MIT
// StoreValue, which reads a line's words by kind in one pass, stores what the words read one by
// one give when each is handed to its kind's row, for every setting of the catalogue and lines
// of every shape: the same bytes, and clean exactly when every word was taken cleanly, none was
// too long, none was missing where the export wrote a word and none was left over.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/value_kinds.h"
#include "text/strings.h"

namespace dravlo::config {
namespace {

// Whether the export writes a word for token `token` of the element: always for a kind other
// than a text or a byte run, else where the import reads a word from its text.
bool WritesWord(const ConfigRecord& record, const Row& row, int element, std::size_t token) {
  const ValueClass shape = TraitsOf(row.tokens[token].field).valueClass;
  if (shape != ValueClass::Text && shape != ValueClass::ByteRun) return true;
  std::string written;
  AppendTokenText(record, row, element, token, written);
  return !text::WordAt(written, 1).empty();
}

// The value rule stated word by word, through the rows. A value left out is missing where the
// export wrote a word for it before, but for the first one left out after a word when the line
// ends as the export's line does (in a blank, in two where every line ends in a blank) and the
// value it stores is written as nothing.
Stored StoreWordByWord(ConfigRecord& record, const Row& row, int element, std::string_view rest) {
  const std::size_t base = row.ElementOffset(element);
  if (!row.IsMultiToken()) {
    const Field& field = row.single.field;
    const std::size_t at = base + row.single.offset;
    if (row.source == Source::RestOfLine)
      return {TraitsOf(field).read(record, at, field, Place::Alone, text::TrimLeft(rest))};
    const std::string_view value = text::WordAt(rest, 1);
    const bool clean = TraitsOf(field).read(record, at, field, Place::Alone, value);
    return {clean && value.size() < text::kMaxWordLength && text::WordAt(rest, 2).empty()};
  }
  const std::string words =
      row.dollarsDropped ? text::DropChars(rest, text::CharSet("$")) : std::string(rest);
  Stored stored;
  for (std::size_t i = 0; i < row.tokens.size(); ++i) {
    const Token& token = row.tokens[i];
    const std::string_view word = text::WordAt(words, static_cast<int>(i) + 1);
    const bool hadWord = WritesWord(record, row, element, i);
    if (!TraitsOf(token.field)
             .read(record, base + token.offset, token.field, Place::InRecord, word) ||
        word.size() >= text::kMaxWordLength)
      stored.clean = false;
    const bool firstLeftOut = i > 0 && !text::WordAt(words, static_cast<int>(i)).empty();
    const bool givenAsNothing = firstLeftOut &&
                                words.ends_with(row.trailing == Trailing::Blank ? "  " : " ") &&
                                !WritesWord(record, row, element, i);
    if (word.empty() && hadWord && !givenAsNothing) stored.wordsMissing = true;
  }
  stored.clean = stored.clean && !stored.wordsMissing &&
                 text::WordAt(words, static_cast<int>(row.tokens.size()) + 1).empty();
  return stored;
}

// Lines of the words the export writes for the element in `block` and of words of every shape
// the readers tell apart: all of them, the first few, one replaced, one more; blanks and tabs
// between them.
std::vector<std::string> Rests(const ConfigRecord& block, const Row& row, int element,
                               std::mt19937& random) {
  const std::vector<std::string> words = {"0",
                                          "1",
                                          "255",
                                          "65535",
                                          "-1",
                                          "-0",
                                          "1234567890",
                                          "-32768",
                                          "2147483647",
                                          "007",
                                          "True",
                                          "FALSE",
                                          "tRuE",
                                          "Falsey",
                                          "_",
                                          "__",
                                          "a",
                                          "Desk_modem",
                                          "$1F",
                                          "$03F8",
                                          "1F",
                                          "4B45524D",
                                          "1:2/3.4",
                                          "2:236/12.5@net",
                                          "x$y",
                                          "\x80\xFF",
                                          std::string(79, 'w'),
                                          std::string(80, 'w'),
                                          std::string(200, 'z')};
  const std::string alphabet = "0123456789-_$/:.@aeflrstuAEFLRSTU\x80";
  const auto anyWord = [&] {
    if (random() % 2 == 0) return words[random() % words.size()];
    std::string made(1 + random() % 11, ' ');
    for (char& c : made) c = alphabet[random() % alphabet.size()];
    return made;
  };
  std::vector<std::string> written;
  for (std::size_t i = 0; i < row.Tokens().size(); ++i) {
    std::string token;
    AppendTokenText(block, row, element, i, token);
    written.push_back(token);
  }
  std::vector<std::string> rests = {"", " ", "        ", "\t"};
  for (int n = 0; n < 100; ++n) {
    std::vector<std::string> line = written;
    switch (random() % 4) {
      case 0:
        line.resize(random() % (line.size() + 1));
        break;
      case 1:
        line[random() % line.size()] = anyWord();
        break;
      case 2:
        line.push_back(anyWord());
        break;
      default:
        for (std::string& word : line)
          if (random() % 3 == 0) word = anyWord();
        break;
    }
    std::string rest;
    for (const std::string& word : line) {
      const unsigned gap = random() % 8;
      rest += gap == 0 ? "\t" : gap == 1 ? "   " : " ";
      rest += word;
    }
    if (random() % 4 == 0) rest += " ";
    rests.push_back(rest);
  }
  return rests;
}

TEST(StoreValue, StoresWhatTheWordsReadOneByOneThroughTheRowsStore) {
  std::mt19937 random(484);
  ConfigRecord start;
  for (std::uint8_t& byte : start.Bytes()) byte = static_cast<std::uint8_t>(random());
  for (const Section* section : Sections()) {
    for (const Row& row : section->rows) {
      const int element = row.elements - 1;
      for (const std::string& rest : Rests(start, row, element, random)) {
        ConfigRecord stored = start;
        ConfigRecord byWords = start;
        const Stored taken = StoreValue(stored, row, element, rest);
        const Stored takenByWords = StoreWordByWord(byWords, row, element, rest);
        ASSERT_EQ(taken.clean, takenByWords.clean)
            << "keyword " << row.keyword << " \"" << rest << "\"";
        ASSERT_EQ(taken.wordsMissing, takenByWords.wordsMissing)
            << "keyword " << row.keyword << " \"" << rest << "\"";
        ASSERT_TRUE(stored == byWords) << "keyword " << row.keyword << " \"" << rest << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace dravlo::config
