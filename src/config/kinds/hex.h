// SPDX-License-Identifier: MIT
// The hexadecimal kinds, Hex2, Hex4 and Hex8: a byte, a word or 32 bits written as `$` and two,
// four or eight digits, by the C++ type the field holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/kind.h"
#include "config/kinds/stored.h"
#include "config/layout.h"
#include "config/record.h"
#include "text/values.h"

namespace dravlo::config {
namespace kinds {

// The value `word` stores: its digits after an optional `$`, clean when they are at most
// `digits` hexadecimal ones; otherwise what is left once every `$` is deleted, by the value rule.
WordValue HexWordValue(std::string_view word, int digits);
// The same value once every `$` is deleted: digits in any case, leading zeros free.
bool SameHex(std::string_view given, std::string_view written);
std::string HexForm(int digits);
std::string HexRange(int digits);

// The hexadecimal kinds' shared part, by the type their field holds.
template <typename Stored>
struct Hex : NoReadInPlace, AlwaysComesBack {
  static constexpr ValueClass kValueClass = ValueClass::Number;
  static constexpr std::size_t kFixedSize = sizeof(Stored);
  static constexpr bool kSigned = false;
  static constexpr int kHexDigits = 2 * sizeof(Stored);
  static constexpr std::size_t kLongestText = 1 + kHexDigits;
  // `$` and the digits, which the reader takes back as they are.
  static constexpr bool kAlwaysComesBackAsWord = true;

  static char* put(const ConfigRecord& record, std::size_t at, const Field&, Place, char* to) {
    *to = '$';
    return text::PutHexText(StoredAt<Stored>(record, at), kHexDigits, to + 1);
  }

  static bool read(ConfigRecord& record, std::size_t at, const Field&, Place,
                   std::string_view word) {
    const WordValue value = HexWordValue(word, kHexDigits);
    StoreAt<Stored>(record, at, value.value);
    return value.clean;
  }

  static bool same(std::string_view given, std::string_view written, const Field&, Place) {
    return SameHex(given, written);
  }

  static std::string formName(const Field&, Place) { return HexForm(kHexDigits); }
  static std::string accepted(const Field&) { return HexRange(kHexDigits); }
  static bool takesFirstCharacter(const Field&) { return false; }
};

}  // namespace kinds

template <>
struct Kind<FieldKind::Hex2> : kinds::Hex<std::uint8_t> {
  static constexpr FieldKind kKind = FieldKind::Hex2;
  static constexpr std::string_view kTypeName = "Byte";
};

template <>
struct Kind<FieldKind::Hex4> : kinds::Hex<std::uint16_t> {
  static constexpr FieldKind kKind = FieldKind::Hex4;
  static constexpr std::string_view kTypeName = "Word";
};

template <>
struct Kind<FieldKind::Hex8> : kinds::Hex<std::uint32_t> {
  static constexpr FieldKind kKind = FieldKind::Hex8;
  static constexpr std::string_view kTypeName = "Int32";
};

}  // namespace dravlo::config
