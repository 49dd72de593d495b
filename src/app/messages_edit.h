// SPDX-License-Identifier: MIT
// The texts of the edit and of the git kit's merge: on the console, in the notes of the text the
// editor is given, and on standard error (see messages_command_line.h for the message files).
// Settings are named by their keyword, as the export writes it without the blanks after it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dravlo::app::messages {

// --- The edit. ---
inline constexpr std::string_view kEditing = "Editing   : ";  // followed by the text's name
inline constexpr std::string_view kNoChanges = "No changes";
// The changes shown as the dry run shows them, then this count before the save.
std::string SettingsWillChange(std::size_t count);
// A setting both the user and someone else changed, as the edited text's note says it (and the
// warning); the values in quotes, their control characters but TAB in caret notation.
std::string ConflictNote(std::string_view keyword, std::string_view edited, std::string_view saved);
// The same on the console, with its line.
std::string Conflict(std::size_t line, std::string_view note);
// Asked on the terminal after a round that failed; the answers it takes. Leaving the
// configuration unchanged is the one end of an edit that drops the user's text, so it says so.
inline constexpr std::string_view kEditAgain =
    "Edit again (e) or leave the configuration unchanged, dropping your edit (q)? ";
// Asked after the changes are shown, when a line the user wrote was not stored as written.
inline constexpr std::string_view kSaveAnyway =
    "Save anyway (s), edit again (e) or leave the configuration unchanged, dropping your edit "
    "(q)? ";
inline constexpr std::string_view kSaveAnswer = "s";
inline constexpr std::string_view kAgainAnswer = "e";
inline constexpr std::string_view kLeaveAnswer = "q";
// The notes put at the top of the text for another round: comments the import skips, their
// mark found and taken away again in the round after.
inline constexpr std::string_view kNoteMark = "%% ";
inline constexpr std::string_view kNotesHead =
    "Not saved. Correct these lines, save and quit the editor:";
std::string NoteUnknownKeyword(std::string_view line);
std::string NoteLine(std::size_t line, std::string_view note);
// A conflicting setting's line in the text for another round shows the value saved meanwhile;
// this note stands above it.
std::string ConflictAbove(std::string_view note);

// The head of the text an edit hands the editor, in place of the export's lines that say how to
// import it: how the edit works.
std::string EditHead(std::string_view configName);
inline constexpr std::size_t kEditHeadLines = 6;
// A setting the text cannot carry, in place of its line: why, and its value with every control
// character in caret notation. `breaker` is the CR, LF or Ctrl-Z it holds, or 0 for a value an
// import would not take back as written (an empty one, a separator's, is said to be empty).
std::string NotShown(std::string_view keyword, char breaker, std::string_view value);

// The kept text, when an edit ends without saving what the user changed; alone where the file of
// the changed lines could not be written.
std::string EditKeptText(std::string_view text);
// The same with its two files, and the command that applies the changes (its words quoted for
// the shell already).
std::string EditKept(std::string_view text, std::string_view changes, std::string_view command);
// On standard error when neither VISUAL nor EDITOR names an editor and there is no terminal.
inline constexpr std::string_view kNoEditor = "dravlo: no editor: set VISUAL or EDITOR";
// Why an edit ends without its save, when the step that stopped it does not say it already.
inline constexpr std::string_view kConflicts =
    "Settings changed meanwhile: configuration unchanged";
inline constexpr std::string_view kNoAnswer = "No answer: configuration unchanged";

// Messages that end the edit.
inline constexpr std::string_view kUnchanged = "Configuration unchanged";
std::string EditorExited(int status);
std::string EditorSignalled(int signal);
inline constexpr std::string_view kEditorNotStarted =
    "The editor could not be started: configuration unchanged";
std::string EditTextNotMade(std::string_view directory);
std::string EditTextNotWritten(std::string_view path);
std::string EditTextNotRead(std::string_view path);

// --- The merge of the git kit: lines on standard error after `MergePlace`, each ended by a line
// feed. Values are shown as the export writes them, in quotes, their control characters but TAB
// in caret notation. ---
std::string MergePlace(std::string_view typedName);
// A setting both sides changed to different bytes.
std::string MergeConflict(std::string_view keyword, std::string_view base, std::string_view ours,
                          std::string_view theirs);
// The command that gives the merged configuration theirs' value of a conflicting setting (the
// value in the console's character set, as the set reads it).
std::string TakeTheirs(std::string_view keyword, std::string_view value,
                       std::string_view typedName);
inline constexpr std::string_view kNoLineTakesTheirs =
    "  no text line gives theirs' value exactly: settle it by hand";
// A run of bytes that no setting names, for UnmergedBytes: "970" or "970-973".
std::string ByteRun(std::size_t offset, std::size_t size);
std::string UnmergedBytes(std::size_t count, std::string_view runs);
std::string MergeConflicts(std::size_t settings);

// --- Commands the user may run. ---
// The command that saves the kept changes file of an edit into the configuration.
std::string SaveChanges(bool utf8, std::string_view typedName, std::string_view changes);
// A word as a POSIX shell reads it back: as it is when it holds only characters the shell
// leaves alone, else in single quotes.
std::string ShellWord(std::string_view word);
// `head` and then the words, each as the shell reads it back; after a `--` when one of them
// starts with a hyphen, so that it is not taken for an option.
std::string ShellCommand(std::string_view head, std::initializer_list<std::string_view> words);

}  // namespace dravlo::app::messages
