// SPDX-License-Identifier: MIT
#include "config/codec.h"

#include <algorithm>
#include <cstdint>

#include "config/kinds.h"
#include "config/value_kinds.h"
#include "config/value_readers.h"
#include "text/strings.h"

namespace dravlo::config {
namespace {

using text::kBlank;

using value_text::PlaceIn;

// Whether the export writes a word for the value at `at` of a record line, as the block holds it:
// every kind but a text and a byte run always does (a text of a form that is never empty writes
// `_` for its empty text); those do where what they write holds more than blanks and tabs.
[[gnu::always_inline]] inline bool WritesWord(const ConfigRecord& record, std::size_t at,
                                              const Field& field) {
  const ValueClass shape = TraitsOf(field).valueClass;
  if (shape != ValueClass::Text && shape != ValueClass::ByteRun) return true;
  char written[kLongestValueText];
  const char* const end = PutValue(record, at, field, Place::InRecord, written);
  return std::string_view(written, static_cast<std::size_t>(end - written))
             .find_first_not_of(" \t") != std::string_view::npos;
}

// Successive words, each whole (not cut to a word's 80 characters), and what follows them.
class WholeWords {
 public:
  explicit WholeWords(std::string_view s) : rest_(s) {}
  std::string_view Next() {
    const std::size_t start = rest_.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
      rest_ = {};
      return {};
    }
    const std::size_t end = std::min(rest_.find(kBlank, start), rest_.size());
    const std::string_view word = rest_.substr(start, end - start);
    rest_.remove_prefix(end);
    return word;
  }
  // What is left, without its leading blanks and tabs.
  std::string_view Rest() const {
    const std::size_t start = rest_.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : rest_.substr(start);
  }

 private:
  std::string_view rest_;
};

}  // namespace

void AppendTokenText(const ConfigRecord& record, const Row& row, int element, std::size_t token,
                     std::string& out) {
  const Token& t = row.Tokens()[token];
  TraitsOf(t.field).write(record, row.ElementOffset(element) + std::size_t{t.offset}, t.field,
                          PlaceIn(row), out);
}

void AppendValueText(const ConfigRecord& record, const Row& row, int element, std::string& out) {
  // Value by value through the kinds' `write`, so that no room is made for a value's longest.
  const std::size_t base = row.ElementOffset(element);
  const Place place = PlaceIn(row);
  bool first = true;
  for (const Token& token : row.Tokens()) {
    if (!first) out.push_back(kBlank);
    first = false;
    TraitsOf(token.field).write(record, base + token.offset, token.field, place, out);
  }
  if (row.IsMultiToken() && row.trailing == Trailing::Blank) out.push_back(kBlank);
}

bool AppendValueTextComesBack(const ConfigRecord& record, const Row& row, int element,
                              std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + LongestValueText(row));
  bool comesBack = false;
  char* const begin = out.data() + start;
  const char* const end = PutValueTextComesBack(record, row, element, begin, comesBack);
  out.resize(start + static_cast<std::size_t>(end - begin));
  return comesBack;
}

namespace {

// Stores the values from token `first` on, which a record line leaves out (each as an empty
// word), after values taken as `clean` says, and finds whether the line so loses a word of the
// element's export as it stood. The export ends a line whose last value it writes as nothing (an
// empty text or byte run) with the blank before it, and the line of a record whose every line
// ends in a blank with that blank too: a line that ends so after a word gives that value, as
// nothing. Apart from StoreTokens, whose loop a full line does not leave.
[[gnu::noinline]] Stored StoreLeftOut(ConfigRecord& record, const Row& row, std::size_t base,
                                      std::size_t first, std::string_view rest, bool clean) {
  Stored stored{clean, false};
  const std::string_view exportsEnd = row.trailing == Trailing::Blank ? "  " : " ";
  const bool blankAfterWord = first > 0 && rest.ends_with(exportsEnd);
  for (std::size_t i = first; i < row.tokens.size(); ++i) {
    const Field& field = row.tokens[i].field;
    const std::size_t at = base + row.tokens[i].offset;
    const bool hadWord = WritesWord(record, at, field);
    if (!readers::ReadByKind(record, at, field, Place::InRecord, {})) stored.clean = false;
    if (hadWord && !(i == first && blankAfterWord && !WritesWord(record, at, field)))
      stored.wordsMissing = true;
  }
  if (stored.wordsMissing) stored.clean = false;
  return stored;
}

// The tokens of a record line from `rest`, one word each.
Stored StoreTokens(ConfigRecord& record, const Row& row, std::size_t base, std::string_view rest) {
  text::WordReader words(rest);
  bool clean = true;
  for (const Token& token : row.tokens) {
    const readers::InPlace read = readers::ReadInPlace(
        record, base + token.offset, token.field, Place::InRecord, words.SkipToWord(), words.End());
    if (read.stop != nullptr) {
      words.ReadUpTo(read.stop);
      clean = clean && read.clean;
      continue;
    }
    const std::string_view word = words.Next();
    if (word.empty()) {
      const auto first = static_cast<std::size_t>(&token - row.tokens.data());
      return StoreLeftOut(record, row, base, first, rest, clean);
    }
    if (!readers::ReadByKind(record, base + token.offset, token.field, Place::InRecord, word) ||
        word.size() >= text::kMaxWordLength)
      clean = false;
  }
  return {clean && words.Next().empty()};
}

// The same for a line whose every `$` is deleted first; apart, so that the usual line needs no
// string of its own.
[[gnu::noinline]] Stored StoreTokensWithoutDollars(ConfigRecord& record, const Row& row,
                                                   std::size_t base, std::string_view rest) {
  const std::string withoutDollars = text::DropChars(rest, text::CharSet("$"));
  return StoreTokens(record, row, base, withoutDollars);
}

}  // namespace

namespace {

// The value of a single-value line, from its first word or from the rest of the line. Apart from
// StoreValue, so that a line of one value does not pay the record's set-up.
[[gnu::noinline]] Stored StoreSingle(ConfigRecord& record, const Row& row, std::size_t at,
                                     std::string_view rest) {
  const Field& field = row.single.field;
  if (row.source == Source::RestOfLine)
    return {readers::ReadByKind(record, at, field, Place::Alone, text::TrimLeft(rest))};
  text::WordReader words(rest);
  const readers::InPlace read =
      readers::ReadInPlace(record, at, field, Place::Alone, words.SkipToWord(), words.End());
  if (read.stop != nullptr) {
    words.ReadUpTo(read.stop);
    return {read.clean && words.Next().empty()};
  }
  const std::string_view value = words.Next();
  const bool clean = readers::ReadByKind(record, at, field, Place::Alone, value);
  return {clean && value.size() < text::kMaxWordLength && words.Next().empty()};
}

}  // namespace

Stored StoreValue(ConfigRecord& record, const Row& row, int element, std::string_view rest) {
  const std::size_t base = row.ElementOffset(element);
  if (!row.IsMultiToken()) return StoreSingle(record, row, base + row.single.offset, rest);
  if (row.dollarsDropped) return StoreTokensWithoutDollars(record, row, base, rest);
  return StoreTokens(record, row, base, rest);
}

LineCheck CheckValue(const ConfigRecord& record, const Row& row, int element, std::string_view rest,
                     bool wordsMissing) {
  LineCheck check;
  const auto tokens = row.Tokens();
  check.tokens = tokens.size();
  const Place place = PlaceIn(row);
  std::string withoutDollars;
  if (row.dollarsDropped) {
    withoutDollars = text::DropChars(rest, text::CharSet("$"));
    rest = withoutDollars;
  }
  WholeWords words(rest);
  std::size_t missing = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Field& field = tokens[i].field;
    const bool wholeRest = !row.IsMultiToken() && row.source == Source::RestOfLine;
    const std::string_view given = wholeRest ? text::TrimLeft(rest) : words.Next();
    std::string stored;
    AppendTokenText(record, row, element, i, stored);
    if (row.IsMultiToken() && given.empty()) {
      ++missing;
      continue;
    }
    if (TraitsOf(field).same(given, stored, field, place)) continue;
    const ValueClass shape = TraitsOf(field).valueClass;
    check.values.push_back({row.IsMultiToken() ? i + 1 : 0, std::string(given), std::move(stored),
                            shape == ValueClass::Text || shape == ValueClass::Letter});
  }
  if (wordsMissing) check.missing = missing;
  if (row.IsMultiToken() || row.source != Source::RestOfLine)
    check.extra = std::string(text::TrimRight(words.Rest()));
  return check;
}

}  // namespace dravlo::config
