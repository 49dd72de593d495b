// SPDX-License-Identifier: MIT
// The flag kind, Bool: a byte written `True` when it is not 0, else `False`, read back from
// either word in any case. Inline, as the numbers are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "config/kind.h"
#include "config/kinds/characters.h"
#include "config/layout.h"
#include "config/record.h"
#include "text/eight_bytes.h"

namespace dravlo::config {

template <>
struct Kind<FieldKind::Bool> : kinds::AlwaysComesBack {
  // The two words, each in five characters: one store of five, then the word's length.
  static constexpr char kWords[2][5] = {{'F', 'a', 'l', 's', 'e'}, {'T', 'r', 'u', 'e', ' '}};

  static constexpr FieldKind kKind = FieldKind::Bool;
  static constexpr ValueClass kValueClass = ValueClass::Flag;
  static constexpr std::string_view kTypeName = "Bool";
  static constexpr std::size_t kFixedSize = 1;
  static constexpr bool kSigned = false;
  static constexpr int kHexDigits = 0;
  static constexpr std::size_t kLongestText = sizeof kWords[0];
  // Each flag is written as the one word its reader takes back.
  static constexpr bool kAlwaysComesBackAsWord = true;

  static char* put(const ConfigRecord& record, std::size_t at, const Field&, Place, char* to) {
    const bool on = record.Byte(at) != 0;
    std::memcpy(to, kWords[on ? 1 : 0], sizeof kWords[0]);
    return to + (on ? 4 : 5);
  }

  // Only a word of four letters can be TRUE, only one of five FALSE. Setting the bit 32 of a
  // character upper-cases nothing and lower-cases exactly A to Z among the characters that
  // upper-case to a letter of TRUE or FALSE (the code page's own capitals are all above 127), so
  // `c | 32` equal to a small letter is the case-blind comparison, four characters at once.
  static bool read(ConfigRecord& record, std::size_t at, const Field&, Place,
                   std::string_view word) {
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

  // TRUE or FALSE in any case, as `read` reads them.
  static InPlace readInPlace(ConfigRecord& record, std::size_t at, const Field&, Place,
                             const char* from, const char* end) {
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

  static bool same(std::string_view given, std::string_view written, const Field&, Place) {
    return kinds::EqualIgnoringCase(given, written);
  }

  static std::string formName(const Field&, Place) { return "Flag"; }
  static std::string accepted(const Field&) { return "`True`, `False`"; }
  static bool takesFirstCharacter(const Field&) { return false; }

 private:
  static constexpr std::uint32_t kSmall = 0x20202020u;

  // The four characters at `at` as one number, the first in the lowest byte.
  static std::uint32_t FourAt(const char* at) {
    return static_cast<std::uint32_t>(text::eight::Load4(at));
  }
};

}  // namespace dravlo::config
