// SPDX-License-Identifier: MIT
// The decimal number kinds: Byte, Word, Int16 and Int32, each by the C++ type its field holds,
// which gives its size, its sign and its range. Inline: nearly every value of a text file is a
// number, and the import and the export take these in without a call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/kind.h"
#include "config/kinds/stored.h"
#include "config/layout.h"
#include "config/record.h"
#include "text/values.h"

namespace dravlo::config {
namespace kinds {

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

// The range of a number field, and whether it has a sign.
struct NumberRange {
  std::int64_t lowest;
  std::int64_t highest;
  bool isSigned;
};

// Any word but a short one of digits: the value rule's leading digit run, and clean only for the
// export's own form in range (config/kinds/number.cpp).
WordValue OtherNumberValue(std::string_view word, NumberRange range);
// The same number: digits only (and one leading minus in a signed field), leading zeros free.
bool SameNumber(std::string_view given, std::string_view written, bool isSigned);
std::string NumberRangeText(NumberRange range);

// The number kinds' shared part, by the type their field holds.
template <typename Stored>
struct Number : AlwaysComesBack {
  static constexpr ValueClass kValueClass = ValueClass::Number;
  static constexpr std::size_t kFixedSize = sizeof(Stored);
  static constexpr bool kSigned = std::is_signed_v<Stored>;
  static constexpr std::int64_t kLowest = std::numeric_limits<Stored>::min();
  static constexpr std::int64_t kHighest = std::numeric_limits<Stored>::max();
  static constexpr int kHexDigits = 0;
  // The digits of the lowest or the highest, whichever has more, and the minus.
  static constexpr std::size_t kLongestText = [] {
    std::size_t digits = 1;
    for (std::int64_t rest = kHighest > -kLowest ? kHighest : -kLowest; rest >= 10; rest /= 10)
      ++digits;
    return digits + (kSigned ? 1 : 0);
  }();
  // Every number is written as the one word its reader takes back.
  static constexpr bool kAlwaysComesBackAsWord = true;
  static constexpr NumberRange kRange{kLowest, kHighest, kSigned};

  static char* put(const ConfigRecord& record, std::size_t at, const Field&, Place, char* to) {
    return text::PutNumberText(StoredAt<Stored>(record, at), to);
  }

  static bool read(ConfigRecord& record, std::size_t at, const Field&, Place,
                   std::string_view word) {
    // A short word of digits is read in one pass: it stores its value, as the general reader
    // does, and is clean when the field holds it.
    const bool negative = kSigned && !word.empty() && word.front() == '-';
    if (const std::int64_t magnitude = ShortCanonicalDigits(negative ? word.substr(1) : word);
        magnitude > 0 || (magnitude == 0 && !negative)) {
      const std::int64_t value = negative ? -magnitude : magnitude;
      StoreAt<Stored>(record, at, value);
      return value >= kLowest && value <= kHighest;
    }
    const WordValue other = OtherNumberValue(word, kRange);
    StoreAt<Stored>(record, at, other.value);
    return other.clean;
  }

  // A number of one to nine digits without a leading zero (or the one digit 0), with a `-`
  // before it for the signed kinds: the word `read` reads in one pass, here found while it is
  // read.
  static InPlace readInPlace(ConfigRecord& record, std::size_t at, const Field&, Place,
                             const char* from, const char* end) {
    const bool negative = kSigned && from != end && *from == '-';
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
    if (stop == digits || !EndsWord(stop, end) ||
        (*digits == '0' && (stop - digits > 1 || negative)))
      return {};
    const std::int64_t value = negative ? -magnitude : magnitude;
    StoreAt<Stored>(record, at, value);
    return {stop, value >= kLowest && value <= kHighest};
  }

  static bool same(std::string_view given, std::string_view written, const Field&, Place) {
    return SameNumber(given, written, kSigned);
  }

  static std::string formName(const Field&, Place) { return kSigned ? "Number, signed" : "Number"; }

  static std::string accepted(const Field&) { return NumberRangeText(kRange); }

  static bool takesFirstCharacter(const Field&) { return false; }
};

}  // namespace kinds

template <>
struct Kind<FieldKind::Byte> : kinds::Number<std::uint8_t> {
  static constexpr FieldKind kKind = FieldKind::Byte;
  static constexpr std::string_view kTypeName = "Byte";
};

template <>
struct Kind<FieldKind::Word> : kinds::Number<std::uint16_t> {
  static constexpr FieldKind kKind = FieldKind::Word;
  static constexpr std::string_view kTypeName = "Word";
};

template <>
struct Kind<FieldKind::Int16> : kinds::Number<std::int16_t> {
  static constexpr FieldKind kKind = FieldKind::Int16;
  static constexpr std::string_view kTypeName = "Int16";
};

template <>
struct Kind<FieldKind::Int32> : kinds::Number<std::int32_t> {
  static constexpr FieldKind kKind = FieldKind::Int32;
  static constexpr std::string_view kTypeName = "Int32";
};

}  // namespace dravlo::config
