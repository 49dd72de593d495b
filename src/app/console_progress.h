// SPDX-License-Identifier: MIT
// What the import shows of the lines it reads, for the import and the edit alike: the counter,
// the error reports and the warnings while it reads, and the changes it makes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/messages_console.h"
#include "app/messages_warnings.h"
#include "app/outcome.h"
#include "app/run_console.h"
#include "app/setting_names.h"
#include "app/warning_texts.h"
#include "text/codepage.h"
#include "text/line_counter.h"
#include "text/strings.h"
#include "textfile/edit_lines.h"
#include "textfile/import.h"

namespace dravlo::app {

// The import's console: the counter, moved back over by backspaces, the error reports and the
// warnings.
class ConsoleProgress final : public textfile::ImportObserver {
 public:
  ConsoleProgress(RunConsole& console, std::string_view typedName)
      : console_(console), lines_(console.Lines()), quiet_(console.Quiet()), typedName_(typedName) {
    std::copy(messages::kCounterBack.begin(), messages::kCounterBack.end(), shown_.begin());
  }

  // The counter's text is advanced in place, not formatted anew for every line.
  void LineRead(std::int16_t counter) override {
    ++number_;
    if (quiet_) return;
    if (counter == static_cast<std::int16_t>(counter_.Value() + 1)) {
      counter_.Advance();
    } else {
      counter_.Set(counter);
    }
    const std::string_view digits = counter_.Text();
    std::copy(digits.begin(), digits.end(), shown_.begin() + kBack);
    lines_.Counter({shown_.data(), shown_.size()});
  }
  // On the console the line as read; on standard error, with the line's number, its first word
  // and the setting it most likely meant.
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    platform::Console& lines = ErrorInLine(counter);
    lines.WriteCodePage(line);
    lines.LineEnd();
    const std::string_view word = text::WordReader(line).Next();
    place_.clear();
    messages::AppendWarningPlace(typedName_, number_, place_);
    warning_.clear();
    messages::AppendUnknownKeyword(word, NearestSettingName(word), warning_);
    console_.Warning(place_, warning_);
  }
  void FieldlessKeyword(int index) override {
    platform::Console& lines = console_.Lines();
    lines.Write(messages::KeywordError(index));
    lines.LineEnd();
  }
  // Shown as an unknown keyword is, with the line as it stands in the file, then on standard
  // error what it holds that the code page does not.
  void UnconvertibleLine(std::int16_t counter, std::uint64_t lineNumber, std::string_view line,
                         const text::Utf8Problem& problem) override {
    platform::Console& lines = ErrorInLine(counter);
    if (lines.Utf8()) {
      std::string shown;
      text::AppendUtf8Shown(line, shown);
      lines.Write(shown);
    } else {
      lines.WriteCodePage(line);
    }
    lines.LineEnd();
    console_.WarningBytes(messages::WarningPlace(typedName_, lineNumber),
                          Unconvertible(problem, console_.WarningsUtf8()));
  }
  bool WantsWarnings() const override { return true; }
  // Built in two strings kept from warning to warning: a text that warns on every line makes
  // no string of its own for each.
  void Warned(const textfile::LineWarning& warning) override {
    place_.clear();
    messages::AppendWarningPlace(typedName_, warning.line, place_);
    warning_.clear();
    AppendImportWarning(warning, warning_);
    console_.Warning(place_, warning_);
  }

 private:
  static constexpr std::size_t kBack = messages::kCounterBack.size();

  // The report's first line, on a line of its own; the line it is about follows.
  platform::Console& ErrorInLine(std::int16_t counter) {
    platform::Console& lines = console_.Lines();
    lines.LineEnd();
    lines.Write(messages::ErrorInLine(counter));
    lines.LineEnd();
    return lines;
  }

  RunConsole& console_;
  platform::Console& lines_;  // where the counter goes, unless quiet
  bool quiet_;
  std::string_view typedName_;
  std::uint64_t number_ = 0;  // the lines read, without wrapping
  text::LineCounter counter_;
  std::array<char, kBack + text::LineCounter::kWidth> shown_{};  // the backspaces, the count
  std::string place_;    // the last warning's "dravlo: NAME:LINE: "
  std::string warning_;  // and its text
};

// The end of an import whose lines are not all to be stored: lines in error (which standard
// error has named), or with `strict` lines that warn.
inline Status RefusedLines(const textfile::ImportResult& imported, bool strict) {
  if (!imported.allFound) {
    Stop stop = FatalStop(std::string(messages::kCorrectErrors));
    stop.explained = true;
    return stop;
  }
  if (strict && imported.warnings != 0)
    return FatalStopWhy(std::string(messages::kCorrectErrors),
                        messages::StrictRefused(imported.warnings));
  return std::nullopt;
}

// The changes as the dry run shows them: each setting line that changes, before and after, in
// the export's order (the count follows, in the caller's words). Each line is ended by the
// console's line end, or by `lineEnd` when one is given.
inline void ShowChanges(std::span<const textfile::SettingChange> changes, platform::Console& lines,
                        std::string_view lineEnd = {}) {
  const auto end = [&lines, lineEnd] {
    if (lineEnd.empty()) {
      lines.LineEnd();
    } else {
      lines.Write(lineEnd);
    }
  };
  for (const textfile::SettingChange& change : changes) {
    lines.Write(messages::kLineBefore);
    lines.WriteCodePage(change.before);
    end();
    lines.Write(messages::kLineAfter);
    lines.WriteCodePage(change.after);
    end();
  }
}

}  // namespace dravlo::app
