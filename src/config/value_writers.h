// SPDX-License-Identifier: MIT
// The writers of the value kinds: each writes the value of a field at `at` as a line shows it,
// straight into the room at `to` (the kind's `longestText` characters), and returns its end; and
// whether a value so written certainly comes back. The kinds' rows (config/value_kinds) point to
// them; they are inline here so that the export, which writes every value of the block, can take
// them in without a call through the row for each value (PutValue and ComesBack below). Tests
// hold PutValue to each row's `put`, and the export's test of each line to the rows' `comesBack`.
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

// ---- Whether a value written comes back (each kind's row's `comesBack`) ----

// Every number (decimal or hexadecimal) and every flag is written as the one word its reader
// takes back (a test holds each such kind to this, value by value).
inline bool AlwaysComesBack(const ConfigRecord&, std::size_t, const Field&, std::string_view) {
  return true;
}

// One character, not a blank (the codec lets no blank through): stored as written, or `_` in a
// record as the blank it is written for.
inline bool LetterComesBack(const ConfigRecord&, std::size_t, const Field&,
                            std::string_view written) {
  return written.size() == 1;
}

// Within the capacity, a text comes back as written: a plain one as it is, one written with `_`
// for its blanks gets its blanks back, which are written as `_` again (and `_` alone, an empty
// text of a never-empty form, again `_`); a separator of its one character. No word at all
// stores an empty text, written as nothing again, except in the forms that never write nothing.
inline bool TextComesBack(const ConfigRecord&, std::size_t, const Field& field,
                          std::string_view written) {
  if (written.empty())
    return field.form == TextForm::None || field.form == TextForm::Plain ||
           field.form == TextForm::Underscore;
  if (field.form == TextForm::Separator) return written.size() == 1;
  return written.size() <= field.capacity;
}

// Digit pairs of at most the capacity's bytes, each read back as the byte it was written from.
inline bool HexBytesComesBack(const ConfigRecord&, std::size_t, const Field&, std::string_view) {
  return true;
}

// Every part written, so no default is taken; only the first 20 characters are read, and a zone
// above 4096 reads as 4096.
inline bool AddressComesBack(const ConfigRecord& record, std::size_t at, const Field&,
                             std::string_view written) {
  return written.size() <= 20 && record.Word(at) <= 4096;
}

}  // namespace writers

// Whether the value written as `written` comes back, as its kind's row's `comesBack` says, chosen
// inline as PutValue chooses the writer.
inline bool ComesBack(const ConfigRecord& record, std::size_t at, const Field& field,
                      std::string_view written) {
  using namespace writers;
  switch (field.kind) {
    case FieldKind::Char:
      return LetterComesBack(record, at, field, written);
    case FieldKind::Text:
      return TextComesBack(record, at, field, written);
    case FieldKind::HexBytes:
      return HexBytesComesBack(record, at, field, written);
    case FieldKind::NodeAddress:
      return AddressComesBack(record, at, field, written);
    default:
      return AlwaysComesBack(record, at, field, written);
  }
}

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
