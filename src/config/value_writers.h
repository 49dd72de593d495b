// SPDX-License-Identifier: MIT
// The writers of the value kinds: each writes the value of a field at `at` as a line shows it,
// straight into the room at `to` (the kind's `longestText` characters), and returns its end. The
// kinds' rows (config/value_kinds) point to them; they are inline here so that the export, which
// writes every value of the block, can take them in without a call through the row for each
// value (PutValue below). A test holds PutValue to each row's `put`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "config/layout.h"
#include "config/record.h"
#include "text/values.h"

namespace dravlo::config {

// Where a token stands: alone on its line, or one of several, where a blank letter must stay
// visible as `_`.
enum class Place : std::uint8_t { Alone, InRecord };

namespace writers {

inline constexpr char kUnderscore = '_';

// ---- Number: Byte, Word, Int16, Int32 ----

inline std::int64_t StoredNumber(const ConfigRecord& record, std::size_t at, FieldKind kind) {
  switch (kind) {
    case FieldKind::Byte:
      return record.Byte(at);
    case FieldKind::Word:
      return record.Word(at);
    case FieldKind::Int16:
      return static_cast<std::int16_t>(record.Word(at));
    default:
      return static_cast<std::int32_t>(record.Dword(at));
  }
}

// One writer per number kind, so that the width and the sign are known where it is compiled.
template <FieldKind kKind>
char* PutNumber(const ConfigRecord& record, std::size_t at, const Field&, Place, char* to) {
  return text::PutNumberText(StoredNumber(record, at, kKind), to);
}

// ---- Flag: Bool ----

// The two words of FlagText, each in five characters: one store of five, then the word's length.
inline constexpr char kFlagWords[2][5] = {{'F', 'a', 'l', 's', 'e'}, {'T', 'r', 'u', 'e', ' '}};

inline char* PutFlag(const ConfigRecord& record, std::size_t at, const Field&, Place, char* to) {
  const bool on = record.Byte(at) != 0;
  std::memcpy(to, kFlagWords[on ? 1 : 0], sizeof kFlagWords[0]);
  return to + (on ? 4 : 5);
}

// ---- Letter: Char ----

inline char* PutLetter(const ConfigRecord& record, std::size_t at, const Field&, Place place,
                       char* to) {
  const char letter = static_cast<char>(record.Byte(at));
  *to = place == Place::InRecord && letter == ' ' ? kUnderscore : letter;
  return to + 1;
}

// ---- Texts ----

inline char* PutText(const ConfigRecord& record, std::size_t at, const Field& field, Place,
                     char* to) {
  const std::string_view stored = record.Text(at);
  switch (field.form) {
    case TextForm::None:
    case TextForm::Plain:
    case TextForm::Separator:
      std::memcpy(to, stored.data(), stored.size());
      return to + stored.size();
    case TextForm::Underscore:
      return text::PutUnderscoreText(stored, to);
    case TextForm::NeverEmpty:
    case TextForm::NeverEmptyBlankReadsEmpty:
    case TextForm::NeverEmptyReadPlain:
      if (stored.empty()) {
        *to = kUnderscore;
        return to + 1;
      }
      return text::PutUnderscoreText(stored, to);
  }
  return to;
}

// ---- Hex2, Hex4, Hex8 ----

inline std::uint32_t StoredHex(const ConfigRecord& record, std::size_t at, FieldKind kind) {
  return kind == FieldKind::Hex2   ? record.Byte(at)
         : kind == FieldKind::Hex4 ? record.Word(at)
                                   : record.Dword(at);
}

template <FieldKind kKind, int kDigits>
char* PutHex(const ConfigRecord& record, std::size_t at, const Field&, Place, char* to) {
  *to = '$';
  return text::PutHexText(StoredHex(record, at, kKind), kDigits, to + 1);
}

// ---- HexBytes ----

inline char* PutHexBytes(const ConfigRecord& record, std::size_t at, const Field& field, Place,
                         char* to) {
  const std::size_t count = std::min<std::size_t>(record.Byte(at), field.capacity);
  for (std::size_t i = 1; i <= count; ++i) to = text::PutHexText(record.Byte(at + i), 2, to);
  return to;
}

// ---- NodeAddress ----

inline text::NodeAddress StoredAddress(const ConfigRecord& record, std::size_t at) {
  return {record.Word(at), record.Word(at + 2), record.Word(at + 4), record.Word(at + 6)};
}

inline char* PutAddress(const ConfigRecord& record, std::size_t at, const Field&, Place, char* to) {
  return text::PutNodeAddressText(StoredAddress(record, at), to);
}

}  // namespace writers

// The value of `field` at `at` written as its kind's row's `put` writes it. Always inline: the
// point is that the loop over a line's values calls no writer.
[[gnu::always_inline]] inline char* PutValue(const ConfigRecord& record, std::size_t at,
                                             const Field& field, Place place, char* to) {
  using namespace writers;
  switch (field.kind) {
    case FieldKind::Byte:
      return PutNumber<FieldKind::Byte>(record, at, field, place, to);
    case FieldKind::Word:
      return PutNumber<FieldKind::Word>(record, at, field, place, to);
    case FieldKind::Int16:
      return PutNumber<FieldKind::Int16>(record, at, field, place, to);
    case FieldKind::Int32:
      return PutNumber<FieldKind::Int32>(record, at, field, place, to);
    case FieldKind::Bool:
      return PutFlag(record, at, field, place, to);
    case FieldKind::Char:
      return PutLetter(record, at, field, place, to);
    case FieldKind::Text:
      return PutText(record, at, field, place, to);
    case FieldKind::Hex2:
      return PutHex<FieldKind::Hex2, 2>(record, at, field, place, to);
    case FieldKind::Hex4:
      return PutHex<FieldKind::Hex4, 4>(record, at, field, place, to);
    case FieldKind::Hex8:
      return PutHex<FieldKind::Hex8, 8>(record, at, field, place, to);
    case FieldKind::HexBytes:
      return PutHexBytes(record, at, field, place, to);
    case FieldKind::NodeAddress:
      return PutAddress(record, at, field, place, to);
  }
  return to;
}

}  // namespace dravlo::config
