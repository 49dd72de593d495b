// SPDX-License-Identifier: MIT
#include "config/kinds/text.h"

#include "text/strings.h"

namespace dravlo::config::kinds {
namespace {

// The forms for which `Kind<FieldKind::Text>::put` writes an empty text as `_`. Separator is not
// among them: its missing word is stored as a blank, so SameText tests it apart.
bool IsNeverEmpty(TextForm form) {
  return form == TextForm::NeverEmpty || form == TextForm::NeverEmptyBlankReadsEmpty ||
         form == TextForm::NeverEmptyReadPlain;
}

}  // namespace

bool SameText(std::string_view given, std::string_view written, const Field& field) {
  if (given == written) return true;
  if (given.empty())
    return (IsNeverEmpty(field.form) && written == "_") ||
           (field.form == TextForm::Separator && written == " ");
  // Works one way only: a given "ab" followed by blanks matches a written "ab", but a given "ab"
  // does not match a written text with blanks after it. A given word of blanks alone matches an
  // empty written one.
  return given.size() > written.size() && given.starts_with(written) &&
         given.find_first_not_of(text::kBlank, written.size()) == std::string_view::npos;
}

std::string TextFormName(const Field& field) {
  switch (field.form) {
    case TextForm::None:
    case TextForm::Plain:
      return "PlainText";
    case TextForm::Underscore:
      return "UnderscoreText";
    case TextForm::NeverEmpty:
      return "UnderscoreText, never empty";
    case TextForm::NeverEmptyBlankReadsEmpty:
      return "UnderscoreText, never empty, one blank reads as empty";
    case TextForm::NeverEmptyReadPlain:
      return "PlainText, `_` when empty";
    case TextForm::Separator:
      return "PlainText, one character";
  }
  // Reached only by a value outside the enumerators, since every case returns.
  return {};
}

std::string TextRange(const Field& field) {
  if (field.form == TextForm::Separator) return "one character";
  // The one-byte capacity is promoted to int here, so 12 gives "up to 12 characters".
  return "up to " + std::to_string(field.capacity) + " characters";
}

}  // namespace dravlo::config::kinds
