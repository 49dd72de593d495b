// SPDX-License-Identifier: MIT
#include "app/warning_texts.h"

#include "app/messages_warnings.h"
#include "app/setting_names.h"

namespace dravlo::app {

// Turns the reports of import, export and code-page conversion into message text: a keyword index
// becomes a setting name here, while the wording is left to the message functions.
void AppendImportWarning(const textfile::LineWarning& warning, std::string& line) {
  // A line without a keyword passes an empty name, so SettingName is not asked about kNoKeyword.
  messages::ImportWarningText text(
      warning.keyword == textfile::kNoKeyword ? std::string_view() : SettingName(warning.keyword),
      line);
  const config::LineCheck& values = warning.values;
  for (const config::ValueIssue& value : values.values)
    text.ValueNotTaken(value.token, value.given, value.stored, value.quoted);
  // With five values and two words given, CheckValue counts 3 missing of 5 tokens, but only if
  // wordsMissing was set; otherwise this stays 0.
  if (values.missing != 0) text.ValuesMissing(values.missing, values.tokens);
  if (!values.extra.empty()) text.WordsNotRead(values.extra);
  // In this and the next two fields, 0 means there is nothing to report.
  if (warning.cutAt != 0) text.LineCut(warning.cutAt);
  if (warning.earlierLine != 0) text.SetBefore(warning.earlierLine);
  if (warning.unreadFrom != 0) text.TextEndsHere(warning.unreadFrom);
}

std::string ImportWarning(const textfile::LineWarning& warning) {
  std::string line;
  AppendImportWarning(warning, line);
  return line;
}

std::string ExportWarning(const textfile::ExportWarning& warning) {
  return messages::ExportWarning(SettingName(warning.keyword), warning.token, warning.written,
                                 warning.readBack, warning.breaker);
}

std::string Unconvertible(const text::Utf8Problem& problem, bool glyph) {
  // `glyph` has no effect here, as only the character message takes it.
  if (problem.kind == text::Utf8Problem::Kind::NotUtf8) return messages::NotUtf8(problem.byte);
  return messages::NoCodePageForm(problem.character, glyph);
}

}  // namespace dravlo::app
