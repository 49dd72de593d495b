// SPDX-License-Identifier: MIT
// The edit: the export in the user's editor, and back in as an import of the lines the user
// changed, merged with whatever was saved meanwhile.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/configuration_file.h"
#include "app/console_progress.h"
#include "app/messages.h"
#include "app/runs.h"
#include "platform/clock.h"
#include "platform/edited_text.h"
#include "platform/editor.h"
#include "platform/path_parts.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "text/codepage.h"
#include "text/strings.h"
#include "text/values.h"
#include "textfile/edit_lines.h"
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo::app {
namespace {

std::string EditorFailed(const platform::EditorOutcome& outcome) {
  switch (outcome.kind) {
    case platform::EditorOutcome::Kind::Exited:
      return messages::EditorExited(outcome.code);
    case platform::EditorOutcome::Kind::Signalled:
      return messages::EditorSignalled(outcome.code);
    case platform::EditorOutcome::Kind::NotStarted:
      break;
  }
  return std::string(messages::kEditorNotStarted);
}

std::string ValueOf(std::string_view exportLine) {
  return std::string(
      exportLine.substr(std::min<std::size_t>(exportLine.size(), textfile::kKeywordWidth)));
}

// Something in the user's lines that stops this round, with the line it is about.
struct Note {
  std::size_t line = 0;  // 1-based, in the text as the user left it
  std::string text;
};

// The import's console while the user's lines are read, each error (and, with --strict, each
// warning) kept as a note too.
class EditProgress final : public textfile::ImportObserver {
 public:
  EditProgress(RunConsole& console, std::string_view typedName, bool strict,
               std::vector<Note>& notes)
      : shown_(console, typedName), strict_(strict), notes_(notes) {}

  void LineRead(std::int16_t counter) override {
    ++line_;
    shown_.LineRead(counter);
  }
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    shown_.UnknownKeyword(counter, line);
    notes_.push_back({line_, messages::NoteUnknownKeyword(line)});
  }
  void FieldlessKeyword(int) override {}  // such lines are never handed to the import
  void UnconvertibleLine(std::int16_t counter, std::uint64_t lineNumber, std::string_view line,
                         const text::Utf8Problem& problem) override {
    shown_.UnconvertibleLine(counter, lineNumber, line, problem);
    notes_.push_back(
        {static_cast<std::size_t>(lineNumber), messages::Unconvertible(problem, false)});
  }
  bool WantsWarnings() const override { return true; }
  void Warned(const textfile::LineWarning& warning) override {
    shown_.Warned(warning);
    if (strict_)
      notes_.push_back({static_cast<std::size_t>(warning.line), messages::ImportWarning(warning)});
  }

 private:
  ConsoleProgress shown_;
  bool strict_;
  std::vector<Note>& notes_;
  std::size_t line_ = 0;
};

// The text the user left, with the notes of the last round (if still at its top) taken away.
std::vector<std::string> WithoutNotes(std::vector<std::string> lines, std::size_t& removed) {
  removed = 0;
  while (removed < lines.size() && lines[removed].starts_with(messages::kNoteMark)) ++removed;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(removed));
  return lines;
}

// The text for another round: the notes at the top, their line numbers those of the new text.
std::string WithNotes(const std::vector<std::string>& lines, const std::vector<Note>& notes,
                      TextEncoding encoding) {
  std::size_t removed = 0;
  const std::vector<std::string> kept = WithoutNotes(lines, removed);
  const std::size_t added = notes.size() + 1;
  std::string text;
  text.append(messages::kNoteMark).append(messages::kNotesHead).append("\r\n");
  for (const Note& note : notes) {
    const std::size_t line = note.line > removed ? note.line - removed + added : note.line;
    text.append(messages::kNoteMark);
    text.append(text::InTextEncoding(messages::NoteLine(line, note.text), encoding)).append("\r\n");
  }
  for (const std::string& line : kept) text.append(line).append("\r\n");
  return text;
}

class Edit {
 public:
  Edit(const Request& request, RunConsole& console)
      : configName_(request.configName),
        request_(request),
        console_(console),
        // The console's character set unless --encoding says otherwise.
        encoding_(request.encodingGiven    ? request.encoding
                  : console.Lines().Utf8() ? TextEncoding::Utf8
                                           : TextEncoding::CodePage865) {}

  Status Run();

 private:
  enum class Round { Done, Failed };
  Round Apply(const std::string& text, Status& stop);
  Round Merge(const std::vector<std::string>& lines, const std::vector<bool>& changed,
              const config::ConfigRecord& mine, Status& stop);
  std::size_t LastLineOf(int keyword, const std::vector<std::string>& lines,
                         const std::vector<bool>& changed) const;

  void Say(std::string_view line) {
    console_.Lines().Write(line);
    console_.Lines().LineEnd();
  }

  const platform::FileName& configName_;
  const Request& request_;
  RunConsole& console_;
  TextEncoding encoding_;
  config::ConfigRecord base_;
  std::vector<std::string> baseLines_;
  platform::EditedText edited_;
  std::vector<Note> notes_;
};

Status Edit::Run() {
  const std::string editor = platform::ChosenEditor();
  if (editor.empty()) {
    console_.WarningBytes(messages::kNoEditor, {});
    return FatalStop(std::string(messages::kUnchanged));
  }
  {
    // Read as the import reads it, so that a configuration the edit could not save is refused
    // before the user spends any work on it.
    OpenConfiguration config;
    if (Status stop = LoadConfiguration(configName_, ConfigUse::Import, base_, config, console_))
      return stop;
  }  // no lock is held while the editor runs
  if (platform::SysError error = edited_.Create(platform::BaseOf(configName_.typed)))
    return FatalStop(messages::EditTextNotMade(edited_.Directory()),
                     Reason{edited_.Directory(), error.number});
  std::string written =
      textfile::ExportText(base_, configName_.upper, edited_.Path(), platform::Today());
  written = text::InTextEncoding(std::move(written), encoding_);
  baseLines_ = textfile::CutLines(written);
  if (platform::SysError error = edited_.Write(written))
    return FatalStop(messages::EditTextNotWritten(edited_.Path()),
                     Reason{edited_.Path(), error.number});
  console_.StepLine(messages::kEditing, edited_.Path());

  for (bool firstRound = true;; firstRound = false) {
    console_.Lines().Flush();
    // A console that can no longer be written ends the edit before the user's work begins.
    if (Status stop = ConsoleStop(console_)) return stop;
    const platform::EditorOutcome outcome = platform::RunEditor(editor, edited_.Path());
    if (outcome.passedSignal != 0) {
      console_.Lines().Flush();
      console_.FlushWarnings();
      platform::EndBySignal(outcome.passedSignal);
    }
    if (!outcome.Succeeded()) {
      std::optional<Reason> reason;
      if (outcome.kind == platform::EditorOutcome::Kind::NotStarted)
        reason = Reason{outcome.program, outcome.code};
      return FatalStop(EditorFailed(outcome), reason);
    }
    std::string text;
    if (platform::SysError error = edited_.Read(text))
      return FatalStop(messages::EditTextNotRead(edited_.Path()),
                       Reason{edited_.Path(), error.number});
    // After a failed round the text saved as it was shown still holds what failed: it is read
    // again, not taken for no changes.
    if (firstRound && text == written) {
      Say(messages::kNoChanges);
      return std::nullopt;
    }
    notes_.clear();
    Status stop;
    if (Apply(text, stop) == Round::Done) return stop;

    std::string answer;
    console_.Lines().Flush();
    while (true) {
      if (!platform::AskOnTerminal(messages::kEditAgain, answer))
        return FatalStop(std::string(messages::kCorrectErrors));
      const std::string word = text::UpperAscii(answer);
      if (word == text::UpperAscii(messages::kAgainAnswer)) break;
      if (word == text::UpperAscii(messages::kLeaveAnswer))
        return FatalStop(std::string(messages::kUnchanged));
    }
    written = WithNotes(textfile::CutLines(text), notes_, encoding_);
    if (platform::SysError error = edited_.Write(written))
      return FatalStop(messages::EditTextNotWritten(edited_.Path()),
                       Reason{edited_.Path(), error.number});
  }
}

Edit::Round Edit::Apply(const std::string& text, Status& stop) {
  const std::vector<std::string> lines = textfile::CutLines(text);
  const std::vector<bool> changed = textfile::LinesChanged(baseLines_, lines);
  if (std::find(changed.begin(), changed.end(), true) == changed.end()) {
    Say(messages::kNoChanges);
    return Round::Done;
  }

  // The user's lines alone, stored into the configuration as it was exported.
  console_.StepText(std::string(messages::kImporting) + edited_.Path() +
                    std::string(messages::kImportingGap));
  config::ConfigRecord mine = base_;
  EditProgress progress(console_, edited_.Path(), request_.strict, notes_);
  const std::string chosen = textfile::KeepOnly(lines, changed);
  textfile::TextChunks source(chosen);
  const textfile::ImportResult imported =
      textfile::ImportLines(mine, source, &progress, textfile::kDefaultChunkSize, encoding_);
  console_.StepLine(messages::kCounterWipe, {});
  // With --strict a line that warns is an error like an unknown keyword.
  if (!imported.allFound || (request_.strict && imported.warnings != 0)) return Round::Failed;
  return Merge(lines, changed, mine, stop);
}

std::size_t Edit::LastLineOf(int keyword, const std::vector<std::string>& lines,
                             const std::vector<bool>& changed) const {
  for (std::size_t i = lines.size(); i-- > 0;)
    if (changed[i] && textfile::SettingKeyword(lines[i]) == keyword) return i + 1;
  return 0;
}

Edit::Round Edit::Merge(const std::vector<std::string>& lines, const std::vector<bool>& changed,
                        const config::ConfigRecord& mine, Status& stop) {
  const std::vector<textfile::SettingChange> myChanges = textfile::SettingChanges(base_, mine);
  if (myChanges.empty()) {
    Say(messages::kNoChanges);
    return Round::Done;
  }

  // The configuration as it is now, under the import's lock until it is saved.
  config::ConfigRecord current;
  OpenConfiguration config;
  if ((stop = LoadConfiguration(configName_, ConfigUse::Import, current, config, console_)))
    return Round::Done;
  const textfile::Merge merge =
      textfile::ThreeWay(myChanges, textfile::SettingChanges(base_, current));
  for (const textfile::Conflict& conflict : merge.conflicts) {
    const std::size_t line = LastLineOf(conflict.keyword, lines, changed);
    std::string note = messages::ConflictNote(messages::detail::KeywordName(conflict.keyword),
                                              ValueOf(conflict.edited), ValueOf(conflict.saved));
    console_.Lines().WriteCodePage(messages::Conflict(line, note));
    console_.Lines().LineEnd();
    notes_.push_back({line, std::move(note)});
  }
  if (!merge.conflicts.empty()) return Round::Failed;

  // Only the lines of the settings taken: another's change to any other setting stays.
  std::vector<bool> keep = changed;
  for (std::size_t i = 0; i < lines.size(); ++i)
    keep[i] = keep[i] && std::find(merge.take.begin(), merge.take.end(),
                                   textfile::SettingKeyword(lines[i])) != merge.take.end();
  config::ConfigRecord merged = current;
  const std::string taken = textfile::KeepOnly(lines, keep);
  textfile::TextChunks takenSource(taken);
  (void)textfile::ImportLines(merged, takenSource, nullptr, textfile::kDefaultChunkSize, encoding_);
  const std::vector<textfile::SettingChange> changes = textfile::SettingChanges(current, merged);
  if (changes.empty()) {
    Say(messages::kNoChanges);
    return Round::Done;
  }
  ShowChanges(changes, console_.Lines());
  Say(request_.dryRun ? messages::SettingsWouldChange(changes.size())
                      : messages::SettingsWillChange(changes.size()));
  if (!request_.dryRun) stop = SaveConfiguration(configName_, merged, config, console_);
  return Round::Done;
}

}  // namespace

Status RunEdit(const Request& request, RunConsole& console) {
  Edit edit(request, console);
  return edit.Run();
}

}  // namespace dravlo::app
