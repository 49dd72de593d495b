// SPDX-License-Identifier: MIT
// The letter kind, Char: one character of the code page, written as it is, but a blank in a
// record as `_`; read back from the first character of its word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/kind.h"
#include "config/layout.h"
#include "config/record.h"

namespace dravlo::config {

template <>
struct Kind<FieldKind::Char> {
  static constexpr char kUnderscore = '_';

  static constexpr FieldKind kKind = FieldKind::Char;
  static constexpr ValueClass kValueClass = ValueClass::Letter;
  static constexpr std::string_view kTypeName = "Char";
  static constexpr std::size_t kFixedSize = 1;
  static constexpr bool kSigned = false;
  static constexpr int kHexDigits = 0;
  static constexpr std::size_t kLongestText = 1;
  // A letter may be any character: a blank, a control character, a `$`.
  static constexpr bool kAlwaysComesBackAsWord = false;

  static char* put(const ConfigRecord& record, std::size_t at, const Field&, Place place,
                   char* to) {
    const char letter = static_cast<char>(record.Byte(at));
    *to = place == Place::InRecord && letter == ' ' ? kUnderscore : letter;
    return to + 1;
  }

  static bool read(ConfigRecord& record, std::size_t at, const Field&, Place place,
                   std::string_view word) {
    char letter = word.empty() ? ' ' : word.front();
    if (place == Place::InRecord && letter == kUnderscore) letter = ' ';
    record.SetByte(at, static_cast<std::uint8_t>(letter));
    return word.size() <= 1;
  }

  // A word of one character, as `read` reads it.
  static InPlace readInPlace(ConfigRecord& record, std::size_t at, const Field&, Place place,
                             const char* from, const char* end) {
    if (from == end || !EndsWord(from + 1, end)) return {};
    char letter = *from;
    if (place == Place::InRecord && letter == kUnderscore) letter = ' ';
    record.SetByte(at, static_cast<std::uint8_t>(letter));
    return {from + 1, true};
  }

  // No word at all stores a blank, which is written as a blank (or `_` inside a record).
  static bool same(std::string_view given, std::string_view written, const Field&, Place) {
    return given == written || (given.empty() && (written == " " || written == "_"));
  }

  // One character, not a blank (the codec lets no blank through): stored as written, or `_` in a
  // record as the blank it is written for.
  static bool comesBack(const ConfigRecord&, std::size_t, const Field&, std::string_view written) {
    return written.size() == 1;
  }

  static std::string formName(const Field&, Place place) {
    return place == Place::InRecord ? "Letter, blank as `_`" : "Letter";
  }
  static std::string accepted(const Field&) { return "one character"; }
  static bool takesFirstCharacter(const Field&) { return true; }
};

}  // namespace dravlo::config
