// SPDX-License-Identifier: MIT
// The text kind: a length byte and up to the field's capacity of characters, written and read
// back in the field's text form (config/layout.h). Inline: texts are many, and `read` is always
// inlined, so that each of the import's calls keeps only the forms it may meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "config/kind.h"
#include "config/layout.h"
#include "config/record.h"
#include "text/values.h"

namespace dravlo::config {
namespace kinds {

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

bool SameText(std::string_view given, std::string_view written, const Field& field);
std::string TextFormName(const Field& field);
std::string TextRange(const Field& field);

}  // namespace kinds

template <>
struct Kind<FieldKind::Text> : kinds::NoReadInPlace {
  static constexpr char kUnderscore = '_';

  static constexpr FieldKind kKind = FieldKind::Text;
  static constexpr ValueClass kValueClass = ValueClass::Text;
  static constexpr std::string_view kTypeName = "Text";
  static constexpr std::size_t kFixedSize = 0;
  static constexpr bool kSigned = false;
  static constexpr int kHexDigits = 0;
  static constexpr std::size_t kLongestText = 255;
  // A text may be empty, hold blanks or be longer than its capacity.
  static constexpr bool kAlwaysComesBackAsWord = false;

  static char* put(const ConfigRecord& record, std::size_t at, const Field& field, Place,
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

  [[gnu::always_inline]] static bool read(ConfigRecord& record, std::size_t at, const Field& field,
                                          Place, std::string_view word) {
    using kinds::StoreText;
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

  // The same characters. Blanks cut off the end of a text are no loss worth a word, a missing
  // word of a never-empty text is its empty text, and no word for a separator stores its blank.
  static bool same(std::string_view given, std::string_view written, const Field& field, Place) {
    return kinds::SameText(given, written, field);
  }

  // Within the capacity, a text comes back as written: a plain one as it is, one written with `_`
  // for its blanks gets its blanks back, which are written as `_` again (and `_` alone, an empty
  // text of a never-empty form, again `_`); a separator of its one character. No word at all
  // stores an empty text, written as nothing again, except in the forms that never write nothing.
  static bool comesBack(const ConfigRecord&, std::size_t, const Field& field,
                        std::string_view written) {
    if (written.empty())
      return field.form == TextForm::None || field.form == TextForm::Plain ||
             field.form == TextForm::Underscore;
    if (field.form == TextForm::Separator) return written.size() == 1;
    return written.size() <= field.capacity;
  }

  static std::string formName(const Field& field, Place) { return kinds::TextFormName(field); }
  static std::string accepted(const Field& field) { return kinds::TextRange(field); }
  // A separator reads the first character of its word.
  static bool takesFirstCharacter(const Field& field) { return field.form == TextForm::Separator; }
};

}  // namespace dravlo::config
