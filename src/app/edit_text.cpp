// SPDX-License-Identifier: MIT
#include "app/edit_text.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "app/messages_edit.h"
#include "app/setting_names.h"
#include "config/catalog.h"
#include "config/codec.h"
#include "textfile/export_check.h"
#include "textfile/keywords.h"

namespace dravlo::app {
namespace {

// The export's head says how to import the text (lines 13 to 18); the edit's says how it works.
constexpr std::size_t kImportHelpLine = 12;

// A line end at the very end of the text yields one more, empty line: "a\r\n" gives "a" and "". An
// empty text gives a single empty line. When no further line end is found, `end` is the text's
// size, so `at` passes it and the loop stops.
std::vector<std::string> CutAtCrLf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find("\r\n", at), text.size());
    lines.emplace_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// For each setting, the line of `base` written for it; kNone when it has none.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Indexed directly by keyword, which counts from 1, so slot 0 stays unused. When a setting has
// several lines, the first one wins.
std::vector<std::size_t> LinesFor(const EditBase& base) {
  std::vector<std::size_t> lines(textfile::kKeywordCount + 1, kNone);
  for (std::size_t i = 0; i < base.writtenFor.size(); ++i)
    if (base.writtenFor[i] > 0 && lines[base.writtenFor[i]] == kNone) lines[base.writtenFor[i]] = i;
  return lines;
}

}  // namespace

// Lines are only ever replaced in place, never inserted or removed, so the line numbers in the
// export's warnings and the indexes of `writtenFor` stay valid throughout.
EditBase BaseText(const config::ConfigRecord& record, std::string_view configName,
                  const platform::Date& date, text::TextEncoding encoding) {
  textfile::ExportedLines exported = textfile::ExportForEdit(record, configName, date);
  std::vector<std::string>& lines = exported.lines;
  // A name with a line end in it (a Linux name may hold one) keeps the head's lines whole.
  const std::vector<std::string> head =
      CutAtCrLf(messages::EditHead(textfile::OnOneLine(configName)));
  assert(head.size() == messages::kEditHeadLines && lines.size() > kImportHelpLine + head.size());
  std::copy(head.begin(), head.end(), lines.begin() + kImportHelpLine);

  EditBase base;
  base.record = record;
  base.writtenFor.assign(lines.size(), 0);
  std::string value;
  for (const textfile::ExportWarning& warning : exported.warnings) {
    const config::KeywordTarget target = config::TargetOf(warning.keyword);
    value.clear();
    config::AppendValueText(record, *target.line, target.element, value);
    lines[warning.line - 1] =
        messages::NotShown(SettingName(warning.keyword), warning.breaker, value);
    // Noted here because the comment reads back as no setting, so the loop at the end could not
    // find which setting it stands for.
    base.writtenFor[warning.line - 1] = warning.keyword;
  }
  // Read back from the text in its final character set, so that the user's text, read in the same
  // one, can be compared with it line by line.
  base.read = textfile::ReadSettingLines(text::InTextEncoding(Joined(lines), encoding), encoding);
  assert(base.read.lines.size() == lines.size());
  // Only lines that read as a setting are entered, which leaves the entries made above for
  // comments as they are.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (base.read.settings[i] > 0) base.writtenFor[i] = base.read.settings[i];
  return base;
}

std::string Joined(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

// The body is built first and the notes after it, since a note can name its line only once it is
// known where that line ended up.
std::string NextRound(const textfile::SettingLines& edited, std::span<const Note> notes,
                      const Rebase* rebase, text::TextEncoding encoding) {
  std::vector<std::size_t> fromLines;
  std::vector<std::size_t> toLines;
  if (rebase != nullptr) {
    fromLines = LinesFor(*rebase->from);
    toLines = LinesFor(*rebase->to);
  }
  // The setting a line the user left as it was written for stands for: its own line or the
  // comment in its place.
  const auto leftAsWritten = [&](std::size_t i) {
    // Used only with a `rebase`, as `fromLines` is empty without one. A comment has no keyword of
    // its own, so it is recognised by having exactly the text the old base held in that setting's
    // place.
    const int setting = edited.settings[i];
    if (setting > 0) return setting;
    for (int keyword = 1; keyword <= textfile::kKeywordCount; ++keyword) {
      const std::size_t at = fromLines[keyword];
      if (at != kNone && rebase->from->read.settings[at] == textfile::kNoSetting &&
          rebase->from->read.lines[at] == edited.lines[i])
        return keyword;
    }
    return 0;
  };

  std::vector<std::string> body;
  std::vector<std::size_t> at(edited.lines.size(), 0);  // each line's place in `body`, from 1
  for (std::size_t i = 0; i < edited.lines.size(); ++i) {
    const std::string& line = edited.lines[i];
    // Set before the line may be dropped, so a note about a removed line points at whatever
    // follows it.
    at[i] = body.size() + 1;
    if (line.starts_with(messages::kNoteMark)) continue;
    if (rebase != nullptr) {
      const auto conflict = std::find_if(rebase->conflicts.begin(), rebase->conflicts.end(),
                                         [i](const Note& note) { return note.line == i + 1; });
      if (conflict != rebase->conflicts.end()) {
        // `conflicts` and `conflicting` run in parallel: the same index gives the note and its
        // keyword.
        const int keyword =
            rebase->conflicting[static_cast<std::size_t>(conflict - rebase->conflicts.begin())];
        body.push_back(std::string(messages::kNoteMark) +
                       text::InTextEncoding(messages::ConflictAbove(conflict->text), encoding));
        // The conflict's note has just taken a place in the body, so the line itself is now one
        // further down.
        at[i] = body.size() + 1;
        body.push_back(toLines[keyword] != kNone ? rebase->to->read.lines[toLines[keyword]] : line);
        continue;
      }
      // Lines the user changed skip this and are carried over as they stand, as is an unchanged
      // line that stands for no setting.
      if (!(*rebase->changed)[i]) {
        const int keyword = leftAsWritten(i);
        if (keyword > 0 && toLines[keyword] != kNone) {
          body.push_back(rebase->to->read.lines[toLines[keyword]]);
          continue;
        }
      }
    }
    body.push_back(line);
  }

  std::string text;
  const std::size_t added = notes.size() + 1;
  text.append(messages::kNoteMark).append(messages::kNotesHead).append("\r\n");
  for (const Note& note : notes) {
    const std::size_t line = note.line >= 1 && note.line <= at.size() ? at[note.line - 1] : 0;
    text.append(messages::kNoteMark);
    // Notes are held as code-page text, while the body's lines are already in the text's character
    // set, so only the notes are converted.
    text.append(text::InTextEncoding(messages::NoteLine(line + added, note.text), encoding))
        .append("\r\n");
  }
  return text + Joined(body);
}

std::string ChangedLines(std::span<const std::string> lines, const std::vector<bool>& changed) {
  std::string text;
  // `changed` needs an entry for each line. The lines keep their order, and the result is empty
  // when none changed.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (changed[i]) text.append(lines[i]).append("\r\n");
  return text;
}

}  // namespace dravlo::app
