// SPDX-License-Identifier: MIT
// The edit: the export in the user's editor, and back in as an import of the lines the user
// changed, merged with whatever was saved meanwhile. Whenever it ends without saving what the
// user changed, other than by the answer that leaves the configuration unchanged, the edited text
// is kept, with a file of the changed lines beside it and the command that saves them.
#include <algorithm>
#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "app/configuration_file.h"
#include "app/console_progress.h"
#include "app/edit_text.h"
#include "app/messages_console.h"
#include "app/messages_edit.h"
#include "app/messages_warnings.h"
#include "app/runs.h"
#include "app/setting_names.h"
#include "app/warning_texts.h"
#include "platform/clock.h"
#include "platform/edited_text.h"
#include "platform/editor.h"
#include "platform/path_parts.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "text/codepage.h"
#include "text/strings.h"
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

// The import's console while the user's lines are read, each error and each warning kept as a
// note too, for the text of another round.
class EditProgress final : public textfile::ImportObserver {
 public:
  EditProgress(RunConsole& console, std::string_view textName, std::vector<Note>& notes)
      : shown_(console, textName), notes_(notes) {}

  void LineRead(std::int16_t counter) override {
    ++line_;
    shown_.LineRead(counter);
  }
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    shown_.UnknownKeyword(counter, line);
    notes_.push_back({line_, messages::NoteUnknownKeyword(line)});
    ++errors;
  }
  void FieldlessKeyword(int index) override { shown_.FieldlessKeyword(index); }
  void UnconvertibleLine(std::int16_t counter, std::uint64_t lineNumber, std::string_view line,
                         const text::Utf8Problem& problem) override {
    shown_.UnconvertibleLine(counter, lineNumber, line, problem);
    notes_.push_back({static_cast<std::size_t>(lineNumber), Unconvertible(problem, false)});
    ++errors;
  }
  bool WantsWarnings() const override { return true; }
  void Warned(const textfile::LineWarning& warning) override {
    shown_.Warned(warning);
    notes_.push_back({static_cast<std::size_t>(warning.line), ImportWarning(warning)});
  }

  std::size_t errors = 0;

 private:
  ConsoleProgress shown_;
  std::vector<Note>& notes_;
  std::size_t line_ = 0;
};

enum class Answer { Save, Again, Leave, None };

class Edit {
 public:
  Edit(const Request& request, RunConsole& console)
      : configName_(request.configName),
        request_(request),
        console_(console),
        // The console's character set unless --encoding says otherwise.
        encoding_(ValueEncoding(request, console.Lines().Utf8())) {}

  Status Run();

 private:
  // A round goes Editing -> Reading -> Merging; it ends the edit from Reading or Merging, or
  // starts another round (Editing again) after the answer "edit again".
  enum class Stage { Start, Editing, Reading, Merging, Ended };
  static bool Allowed(Stage from, Stage to) {
    switch (to) {
      case Stage::Editing:
        return from == Stage::Start || from == Stage::Reading || from == Stage::Merging;
      case Stage::Reading:
        return from == Stage::Editing;
      case Stage::Merging:
        return from == Stage::Reading;
      case Stage::Ended:
        return from == Stage::Reading || from == Stage::Merging;
      case Stage::Start:
        break;
    }
    return false;
  }
  void Enter(Stage to) {
    assert(Allowed(stage_, to) && "an edit's round moved out of turn");
    stage_ = to;
  }

  // What a round came to: the edit ends (with `stop` when it failed), or the user edits again
  // the text in `next_`.
  enum class Round { Ended, Again };
  Round Check(Status& stop);
  Round Merge(const config::ConfigRecord& mine, std::span<const textfile::SettingChange> myChanges,
              bool asked, Status& stop);
  Answer Ask(std::string_view question, bool saving);
  // What a round that asked comes to by the answers every question takes: edit again (the text
  // for it written anew from `rebase` when given), or leave the configuration unchanged; without
  // either, `unsaved` ends the edit and the text is kept.
  Round AfterAnswer(Answer answer, Stop unsaved, Status& stop, const Rebase* rebase = nullptr);
  std::size_t LastLineOf(int keyword) const;

  // The end of an edit that did not save what the user changed: `stop`, the text kept.
  Stop Kept(Stop stop);
  std::string KeptNote() const;
  std::string SaveCommand() const;

  void Say(std::string_view line) {
    console_.Lines().Write(line);
    console_.Lines().LineEnd();
  }

  const platform::FileName& configName_;
  const Request& request_;
  RunConsole& console_;
  TextEncoding encoding_;
  Stage stage_ = Stage::Start;
  EditBase base_;
  platform::EditedText edited_;
  textfile::SettingLines lines_;  // the text the user left in the last round
  std::vector<bool> changed_;     // of its lines
  bool changes_ = false;          // the user changed or added a line that is read
  bool changesWritten_ = false;   // and the changes file holds those lines
  bool keptOnSignal_ = false;     // a signal keeps the text
  std::vector<Note> notes_;
  std::string next_;  // the text of the next round
};

Status Edit::Run() {
  const std::string editor = platform::ChosenEditor();
  if (editor.empty()) {
    Stop stop = FatalStop(std::string(messages::kUnchanged));
    stop.why = std::string(messages::kNoEditor) + "\n";
    return stop;
  }
  config::ConfigRecord record;
  {
    // Read as the import reads it, so that a configuration the edit could not save is refused
    // before the user spends any work on it.
    OpenConfiguration config;
    if (Status stop = LoadConfiguration(configName_, ConfigUse::Import, record, config, console_))
      return stop;
  }  // no lock is held while the editor runs
  if (platform::SysError error = edited_.Create(platform::BaseOf(configName_.typed)))
    return FatalStop(messages::EditTextNotMade(edited_.Directory()),
                     Reason{edited_.Directory(), error.number});
  base_ = BaseText(record, configName_.upper, platform::Today(), encoding_);
  std::string written = Joined(base_.read.lines);
  if (platform::SysError error = edited_.Write(written))
    return FatalStop(messages::EditTextNotWritten(edited_.Name()),
                     Reason{edited_.Name(), error.number});
  console_.StepLine(messages::kEditing, edited_.Name());

  for (bool firstRound = true;; firstRound = false) {
    Enter(Stage::Editing);
    console_.Lines().Flush();
    // A console that can no longer be written ends the edit before the user's work begins.
    if (Status stop = ConsoleStop(console_)) return stop;
    platform::EditorOutcome outcome;
    std::string text;
    platform::SysError readError;
    bool unchanged = true;
    {
      // A signal that comes as the editor ends, or while the text is read, waits until it is
      // settled whether a signal keeps the text: a large text takes a while, and the clean-up
      // would remove the user's work. (One that comes while the editor runs is passed to it.)
      const platform::EndingSignalsHeld ending;
      outcome = platform::RunEditor(editor, edited_.Path());
      const platform::SignalsHeld held;
      readError = edited_.Read(text);
      unchanged = readError || (firstRound && text == written);
      if (!unchanged) {
        lines_ = textfile::ReadSettingLines(text, encoding_);
        changed_ = textfile::LinesChanged(base_.read, lines_);
        changes_ = std::find(changed_.begin(), changed_.end(), true) != changed_.end();
        // A signal from now on keeps the text and the lines changed, which a round that went
        // back to the text as written leaves empty.
        changesWritten_ = false;
        if (changes_ || keptOnSignal_) {
          changesWritten_ = !edited_.WriteChanges(ChangedLines(lines_.lines, changed_));
          edited_.KeepOnSignal(KeptNote());
          keptOnSignal_ = true;
        }
      }
    }
    const bool changes = !unchanged && changes_;
    if (outcome.passedSignal != 0) {
      // The signal ends the run now that the editor has ended: the user's work, if any, is kept
      // and named by the signal's clean-up (KeepOnSignal above).
      console_.Lines().Flush();
      console_.FlushWarnings();
      platform::EndBySignal(outcome.passedSignal);
    }
    if (!outcome.Succeeded()) {
      std::optional<Reason> reason;
      if (outcome.kind == platform::EditorOutcome::Kind::NotStarted)
        reason = Reason{outcome.program, outcome.code};
      Stop stop = FatalStop(EditorFailed(outcome), reason);
      return changes ? Kept(std::move(stop)) : stop;
    }
    // A text that cannot be read is lost; what an earlier round kept of it is not.
    if (readError)
      return Kept(FatalStop(messages::EditTextNotRead(edited_.Name()),
                            Reason{edited_.Name(), readError.number}));
    // After a failed round the text saved as it was shown still holds what failed: it is read
    // again, not taken for no changes.
    if (unchanged) {
      Say(messages::kNoChanges);
      return std::nullopt;
    }
    Enter(Stage::Reading);
    notes_.clear();
    Status stop;
    if (Check(stop) == Round::Ended) {
      Enter(Stage::Ended);
      return stop;
    }
    written = std::move(next_);
    if (platform::SysError error = edited_.Write(written))
      return Kept(FatalStop(messages::EditTextNotWritten(edited_.Name()),
                            Reason{edited_.Path(), error.number}));
  }
}

Answer Edit::Ask(std::string_view question, bool saving) {
  // Whatever the question follows goes out before it, in a log too.
  console_.Lines().Flush();
  console_.FlushWarnings();
  std::string answer;
  while (platform::AskOnTerminal(question, answer)) {
    const std::string word = text::UpperAscii(answer);
    if (saving && word == text::UpperAscii(messages::kSaveAnswer)) return Answer::Save;
    if (word == text::UpperAscii(messages::kAgainAnswer)) return Answer::Again;
    if (word == text::UpperAscii(messages::kLeaveAnswer)) return Answer::Leave;
  }
  return Answer::None;
}

Edit::Round Edit::AfterAnswer(Answer answer, Stop unsaved, Status& stop, const Rebase* rebase) {
  switch (answer) {
    case Answer::Again:
      next_ = NextRound(lines_, notes_, rebase, encoding_);
      return Round::Again;
    case Answer::Leave:
      stop = FatalStop(std::string(messages::kUnchanged));
      return Round::Ended;
    case Answer::Save:
    case Answer::None:
      break;
  }
  stop = Kept(std::move(unsaved));
  return Round::Ended;
}

Edit::Round Edit::Check(Status& stop) {
  if (std::find(changed_.begin(), changed_.end(), true) == changed_.end()) {
    Say(messages::kNoChanges);
    return Round::Ended;
  }

  // The user's lines alone, stored into the configuration the text was written from.
  console_.StepText(std::string(messages::kImporting) + edited_.Name() +
                    std::string(messages::kImportingGap));
  config::ConfigRecord mine = base_.record;
  EditProgress progress(console_, edited_.Name(), notes_);
  const std::string chosen = textfile::KeepOnly(lines_.lines, changed_);
  textfile::TextChunks source(chosen);
  const textfile::ImportResult imported =
      textfile::ImportLines(mine, source, &progress, textfile::kDefaultChunkSize, encoding_);
  console_.StepLine(messages::kCounterWipe, {});
  const bool warned = imported.warnings != 0;
  // With --strict a line that warns is an error like an unknown keyword.
  if (Status refused = RefusedLines(imported, request_.strict))
    return AfterAnswer(Ask(messages::kEditAgain, false), std::move(*refused), stop);
  const std::vector<textfile::SettingChange> myChanges =
      textfile::SettingChanges(base_.record, mine);
  if (myChanges.empty()) {
    Say(messages::kNoChanges);
    return Round::Ended;
  }
  // On a terminal, a line not stored as written is asked about before the save (a dry run saves
  // nothing to ask about); elsewhere it is saved as an import saves it.
  bool asked = false;
  if (warned && !request_.dryRun && platform::TerminalAvailable()) {
    ShowChanges(myChanges, console_.Lines());
    const Answer answer = Ask(messages::kSaveAnyway, true);
    if (answer != Answer::Save)
      return AfterAnswer(answer, FatalStop(std::string(messages::kNoAnswer)), stop);
    asked = true;
  }
  Enter(Stage::Merging);
  return Merge(mine, myChanges, asked, stop);
}

std::size_t Edit::LastLineOf(int keyword) const {
  for (std::size_t i = lines_.lines.size(); i-- > 0;)
    if (changed_[i] && lines_.settings[i] == keyword) return i + 1;
  return 0;
}

Edit::Round Edit::Merge(const config::ConfigRecord& mine,
                        std::span<const textfile::SettingChange> myChanges, bool asked,
                        Status& stop) {
  // The configuration as it is now, under the import's lock until it is saved.
  config::ConfigRecord current;
  OpenConfiguration config;
  if ((stop = LoadConfiguration(configName_, ConfigUse::Import, current, config, console_))) {
    stop = Kept(std::move(*stop));
    return Round::Ended;
  }
  const textfile::Merge merge =
      textfile::ThreeWay(myChanges, textfile::SettingChanges(base_.record, current));
  if (!merge.conflicts.empty()) {
    std::vector<Note> conflicts;
    std::vector<int> conflicting;
    for (const textfile::Conflict& conflict : merge.conflicts) {
      const std::size_t line = LastLineOf(conflict.keyword);
      std::string note = messages::ConflictNote(SettingName(conflict.keyword),
                                                textfile::ValueOfLine(conflict.edited),
                                                textfile::ValueOfLine(conflict.saved));
      console_.Lines().WriteCodePage(messages::Conflict(line, note));
      console_.Lines().LineEnd();
      console_.Warning(messages::WarningPlace(edited_.Name(), line), note);
      conflicts.push_back({line, note});
      conflicting.push_back(conflict.keyword);
      notes_.push_back({line, std::move(note)});
    }
    config.file = {};  // nobody waits for this run's lock while the user answers
    // Edited again, the configuration as it was read now is the next round's base: the user's
    // changed lines stay, every other line shows what it holds now.
    EditBase now = BaseText(current, configName_.upper, platform::Today(), encoding_);
    const Rebase rebase{&base_, &now, &changed_, conflicts, conflicting};
    Stop conflicted = FatalStop(std::string(messages::kConflicts));
    conflicted.explained = true;  // each conflict is on standard error
    const Round round =
        AfterAnswer(Ask(messages::kEditAgain, false), std::move(conflicted), stop, &rebase);
    if (round == Round::Again) base_ = std::move(now);
    return round;
  }

  // Only the settings taken: another's change to any other setting stays. A setting nobody else
  // changed holds the same in both, so what changes is the user's change as shown.
  config::ConfigRecord merged = current;
  std::vector<textfile::SettingChange> changes;
  for (const textfile::SettingChange& change : myChanges) {
    if (std::find(merge.take.begin(), merge.take.end(), change.keyword) == merge.take.end())
      continue;
    textfile::TakeSetting(merged, mine, change.keyword);
    changes.push_back(change);
  }
  if (changes.empty()) {
    Say(messages::kNoChanges);
    return Round::Ended;
  }
  if (!asked || changes.size() != myChanges.size()) ShowChanges(changes, console_.Lines());
  Say(request_.dryRun ? messages::SettingsWouldChange(changes.size())
                      : messages::SettingsWillChange(changes.size()));
  if (!request_.dryRun) {
    if ((stop = SaveConfiguration(configName_, merged, config, console_)))
      stop = Kept(std::move(*stop));
  }
  return Round::Ended;
}

Stop Edit::Kept(Stop stop) {
  if (!changes_) return stop;
  edited_.Keep();
  stop.after = KeptNote();
  return stop;
}

std::string Edit::SaveCommand() const {
  return messages::SaveChanges(encoding_ == TextEncoding::Utf8, configName_.typed,
                               edited_.ChangesPath());
}

std::string Edit::KeptNote() const {
  if (!changesWritten_) return messages::EditKeptText(edited_.Path());
  return messages::EditKept(edited_.Path(), edited_.ChangesPath(), SaveCommand());
}

}  // namespace

Status RunEdit(const Request& request, RunConsole& console) {
  Edit edit(request, console);
  return edit.Run();
}

}  // namespace dravlo::app
