// SPDX-License-Identifier: MIT
// The readers of the value kinds that nearly every value of a text file goes through (numbers,
// flags, letters, texts), inline. Their kinds' rows (config/value_kinds) point at these very
// functions; the import calls them by kind (ReadByKind) for every value it stores, which spares a
// call through the row per value and makes each number kind's width and range constants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/layout.h"
#include "config/record.h"
#include "config/value_kinds.h"
#include "text/eight_bytes.h"

namespace dravlo::config::readers {

// ---- Number: Byte, Word, Int16, Int32 ----

template <FieldKind kKind>
inline constexpr bool kSigned = kKind == FieldKind::Int16 || kKind == FieldKind::Int32;

template <FieldKind kKind>
inline constexpr std::int64_t kLowest = kKind == FieldKind::Int16   ? -32768
                                        : kKind == FieldKind::Int32 ? -2147483648LL
                                                                    : 0;
template <FieldKind kKind>
inline constexpr std::int64_t kHighest = kKind == FieldKind::Byte    ? 255
                                         : kKind == FieldKind::Word  ? 65535
                                         : kKind == FieldKind::Int16 ? 32767
                                                                     : 2147483647;

// The low bytes of `value` into the field, as many as it takes.
template <FieldKind kKind>
inline void StoreNumber(ConfigRecord& record, std::size_t at, std::int64_t value) {
  if constexpr (kKind == FieldKind::Byte) {
    record.SetByte(at, static_cast<std::uint8_t>(value));
  } else if constexpr (kKind == FieldKind::Word || kKind == FieldKind::Int16) {
    record.SetWord(at, static_cast<std::uint16_t>(value));
  } else {
    record.SetDword(at, static_cast<std::uint32_t>(value));
  }
}

// The value of one to nine digits without a leading zero (or the one digit 0), which is what
// nearly every number of a text file is; -1 for any other word.
inline std::int64_t ShortCanonicalDigits(std::string_view digits) {
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits.front() == '0'))
    return -1;
  std::int64_t value = 0;
  for (char c : digits) {
    const auto digit = static_cast<unsigned>(c - '0');
    if (digit > 9) return -1;
    value = value * 10 + digit;
  }
  return value;
}

// Any other word: the value rule's leading digit run, and clean only for the export's own form in
// range (config/value_kinds.cpp).
bool ReadOtherNumber(ConfigRecord& record, std::size_t at, const Field& field,
                     std::string_view word);

template <FieldKind kKind>
inline bool ReadNumber(ConfigRecord& record, std::size_t at, const Field& field, Place,
                       std::string_view word) {
  // A short word of digits is read in one pass: it stores its value, as the general reader does,
  // and is clean when the field holds it.
  const bool negative = kSigned<kKind> && !word.empty() && word.front() == '-';
  if (const std::int64_t magnitude = ShortCanonicalDigits(negative ? word.substr(1) : word);
      magnitude > 0 || (magnitude == 0 && !negative)) {
    const std::int64_t value = negative ? -magnitude : magnitude;
    StoreNumber<kKind>(record, at, value);
    return value >= kLowest<kKind> && value <= kHighest<kKind>;
  }
  return ReadOtherNumber(record, at, field, word);
}

// ---- Flag: Bool ----

// The four characters at `at` as one number, the first in the lowest byte.
inline std::uint32_t FourAt(const char* at) {
  return static_cast<std::uint32_t>(text::eight::Load4(at));
}

inline bool ReadFlag(ConfigRecord& record, std::size_t at, const Field&, Place,
                     std::string_view word) {
  // Only a word of four letters can be TRUE, only one of five FALSE. Setting the bit 32 of a
  // character upper-cases nothing and lower-cases exactly A to Z among the characters that
  // upper-case to a letter of TRUE or FALSE (the code page's own capitals are all above 127), so
  // `c | 32` equal to a small letter is the case-blind comparison, four characters at once.
  constexpr std::uint32_t kSmall = 0x20202020u;
  bool isTrue = false;
  bool isFalse = false;
  if (word.size() == 4) {
    isTrue = (FourAt(word.data()) | kSmall) == FourAt("true");
  } else if (word.size() == 5) {
    isFalse = (FourAt(word.data()) | kSmall) == FourAt("fals") && (word[4] | 0x20) == 'e';
  }
  record.SetByte(at, isTrue ? 1 : 0);
  return isTrue || isFalse;
}

// ---- Letter: Char ----

inline bool ReadLetter(ConfigRecord& record, std::size_t at, const Field&, Place place,
                       std::string_view word) {
  char letter = word.empty() ? ' ' : word.front();
  if (place == Place::InRecord && letter == '_') letter = ' ';
  record.SetByte(at, static_cast<std::uint8_t>(letter));
  return word.size() <= 1;
}

// ---- Texts ----

// The length byte and the characters of `word` into the text at `at`, cut to `capacity` and to
// the block, each `_` stored as a blank when `underscores`; the bytes after the text stay. The
// same bytes as SetText followed by UnderscoreValueInPlace on the text stored, in one pass.
inline void StoreText(ConfigRecord& record, std::size_t at, std::size_t capacity,
                      std::string_view word, bool underscores) {
  if (at >= kConfigSize) return;
  std::size_t length = word.size() < capacity ? word.size() : capacity;
  if (length > kConfigSize - at - 1) length = kConfigSize - at - 1;
  std::uint8_t* const bytes = record.Bytes().data() + at;
  bytes[0] = static_cast<std::uint8_t>(length);
  // A character at a time: most texts are a few characters, shorter than a call of memcpy is
  // worth.
  for (std::size_t i = 0; i < length; ++i) {
    const char c = word[i];
    bytes[1 + i] = static_cast<std::uint8_t>(underscores && c == '_' ? ' ' : c);
  }
}

[[gnu::always_inline]] inline bool ReadText(ConfigRecord& record, std::size_t at,
                                            const Field& field, Place, std::string_view word) {
  switch (field.form) {
    case TextForm::None:
    case TextForm::Plain:
      StoreText(record, at, field.capacity, word, false);
      return word.size() <= field.capacity;
    case TextForm::NeverEmptyReadPlain:
      StoreText(record, at, field.capacity, word == "_" ? std::string_view() : word, false);
      return !word.empty() && word.size() <= field.capacity;
    case TextForm::Separator:
      StoreText(record, at, field.capacity,
                word.empty() ? std::string_view(" ") : word.substr(0, 1), false);
      return word.size() <= 1;
    case TextForm::Underscore:
    case TextForm::NeverEmpty:
    case TextForm::NeverEmptyBlankReadsEmpty:
      break;
  }
  StoreText(record, at, field.capacity, word, true);
  // The text is stored first and then made empty: its blank stays behind the length byte.
  if (field.form == TextForm::NeverEmptyBlankReadsEmpty && record.Text(at) == " ")
    record.SetByte(at, 0);
  return word.size() <= field.capacity && (!word.empty() || field.form == TextForm::Underscore);
}

// ---- In place: the usual words, read where they stand ----

// A word read where it stands: `stop` is the character after it, or null when the word was not
// one of the usual shapes and nothing was stored.
struct InPlace {
  const char* stop = nullptr;
  bool clean = false;
};

// Whether a word that reaches `at` ends there: only a blank or the end of the text ends a word
// (a tab inside a word belongs to it).
inline bool EndsWord(const char* at, const char* end) {
  return at == end || *at == ' ';
}

// A number of one to nine digits without a leading zero (or the one digit 0), with a `-` before
// it for the signed kinds: the word ReadNumber reads in one pass, here found while it is read.
template <FieldKind kKind>
inline InPlace ReadNumberInPlace(ConfigRecord& record, std::size_t at, const char* from,
                                 const char* end) {
  const bool negative = kSigned<kKind> && from != end && *from == '-';
  const char* const digits = negative ? from + 1 : from;
  const char* stop = digits;
  std::int64_t magnitude = 0;
  for (; stop != end && stop - digits < 9; ++stop) {
    const auto digit = static_cast<unsigned>(*stop - '0');
    if (digit > 9) break;
    magnitude = magnitude * 10 + digit;
  }
  // A tenth digit, or any other character than a blank, makes a word of another shape; so do
  // a leading zero and "-0".
  if (stop == digits || !EndsWord(stop, end) || (*digits == '0' && (stop - digits > 1 || negative)))
    return {};
  const std::int64_t value = negative ? -magnitude : magnitude;
  StoreNumber<kKind>(record, at, value);
  return {stop, value >= kLowest<kKind> && value <= kHighest<kKind>};
}

// TRUE or FALSE in any case, as ReadFlag reads them.
inline InPlace ReadFlagInPlace(ConfigRecord& record, std::size_t at, const char* from,
                               const char* end) {
  constexpr std::uint32_t kSmall = 0x20202020u;
  if (end - from < 4) return {};
  const std::uint32_t four = FourAt(from) | kSmall;
  const char* stop = nullptr;
  if (four == FourAt("true")) {
    stop = from + 4;
  } else if (four == FourAt("fals") && end - from >= 5 && (from[4] | 0x20) == 'e') {
    stop = from + 5;
  }
  if (stop == nullptr || !EndsWord(stop, end)) return {};
  record.SetByte(at, stop == from + 4 ? 1 : 0);
  return {stop, true};
}

// A word of one character, as ReadLetter reads it.
inline InPlace ReadLetterInPlace(ConfigRecord& record, std::size_t at, Place place,
                                 const char* from, const char* end) {
  if (from == end || !EndsWord(from + 1, end)) return {};
  char letter = *from;
  if (place == Place::InRecord && letter == '_') letter = ' ';
  record.SetByte(at, static_cast<std::uint8_t>(letter));
  return {from + 1, true};
}

// The word that starts at `from` (the end of the text, `end`, or a character that is neither
// blank nor tab) read in place when it has one of the usual shapes of its kind: the same bytes
// stored and the same clean flag as ReadByKind of the whole word, which a word of such a shape
// always is (it is shorter than a word's 80 characters and not empty). Saves finding the word's
// end apart from reading it.
[[gnu::always_inline]] inline InPlace ReadInPlace(ConfigRecord& record, std::size_t at,
                                                  const Field& field, Place place, const char* from,
                                                  const char* end) {
  switch (field.kind) {
    case FieldKind::Byte:
      return ReadNumberInPlace<FieldKind::Byte>(record, at, from, end);
    case FieldKind::Word:
      return ReadNumberInPlace<FieldKind::Word>(record, at, from, end);
    case FieldKind::Int16:
      return ReadNumberInPlace<FieldKind::Int16>(record, at, from, end);
    case FieldKind::Int32:
      return ReadNumberInPlace<FieldKind::Int32>(record, at, from, end);
    case FieldKind::Bool:
      return ReadFlagInPlace(record, at, from, end);
    case FieldKind::Char:
      return ReadLetterInPlace(record, at, place, from, end);
    default:
      return {};
  }
}

// The reader of `field`'s kind, called directly: what TraitsOf(field).read does. The kinds that
// are seldom in a text (hexadecimal numbers, byte runs, addresses) go through their rows.
[[gnu::always_inline]] inline bool ReadByKind(ConfigRecord& record, std::size_t at,
                                              const Field& field, Place place,
                                              std::string_view word) {
  switch (field.kind) {
    case FieldKind::Byte:
      return ReadNumber<FieldKind::Byte>(record, at, field, place, word);
    case FieldKind::Word:
      return ReadNumber<FieldKind::Word>(record, at, field, place, word);
    case FieldKind::Int16:
      return ReadNumber<FieldKind::Int16>(record, at, field, place, word);
    case FieldKind::Int32:
      return ReadNumber<FieldKind::Int32>(record, at, field, place, word);
    case FieldKind::Bool:
      return ReadFlag(record, at, field, place, word);
    case FieldKind::Char:
      return ReadLetter(record, at, field, place, word);
    case FieldKind::Text:
      return ReadText(record, at, field, place, word);
    default:
      return TraitsOf(field).read(record, at, field, place, word);
  }
}

}  // namespace dravlo::config::readers
