// SPDX-License-Identifier: MIT
#include "app/messages_edit.h"

#include <algorithm>

#include "app/messages_command_line.h"
#include "app/messages_parts.h"
#include "text/codepage.h"

namespace dravlo::app::messages {

// Builds the texts for editing and merging a configuration: the comment lines of the edited text,
// the notes on conflicts, the reports on the editor and the results of a merge. Conflict, NoteLine
// and ConflictAbove put their words around a note that the caller hands them. Commands for the
// user to run come from TakeTheirs and SaveChanges; both build them with ShellCommand, which
// passes each argument through ShellWord so that a shell reads it back as one word. Nothing is
// stored between calls.
std::string SettingsWillChange(std::size_t count) {
  return parts::Count(count, "setting", "settings") + " will change";
}
std::string ConflictNote(std::string_view keyword, std::string_view edited,
                         std::string_view saved) {
  std::string note(keyword);
  note.append(" edited to ");
  parts::AppendQuoted(edited, note);
  note.append(", but changed meanwhile to ");
  parts::AppendQuoted(saved, note);
  return note;
}
std::string Conflict(std::size_t line, std::string_view note) {
  return "Conflict in Line " + std::to_string(line) + ": " + std::string(note);
}
std::string NoteUnknownKeyword(std::string_view line) {
  return "unknown keyword: " + std::string(line);
}
std::string NoteLine(std::size_t line, std::string_view note) {
  return "Line " + std::to_string(line) + ": " + std::string(note);
}
std::string ConflictAbove(std::string_view note) {
  return std::string(note) + "; below as saved meanwhile, what you leave there is saved";
}

// Each line begins with "%", and the inner ones end in CR LF. The last is a bare "%" without a
// line end, which is left to the caller.
std::string EditHead(std::string_view configName) {
  return "% Change the settings you want, then save and leave the editor: the setting lines\r\n"
         "% you changed or added are then saved into " +
         std::string(configName) +
         ", read as an import reads\r\n"
         "% them. Lines deleted, moved or left as they are change nothing. A setting shown\r\n"
         "% as a comment is kept as it is unless you add a line for it. To leave the\r\n"
         "% configuration unchanged, leave the editor without saving.\r\n"
         "%";
}
// The breaker is the character that keeps the setting from standing on one line; any other
// character selects the general reason that the value would not come back as written.
std::string NotShown(std::string_view keyword, char breaker, std::string_view value) {
  std::string line = "% " + std::string(keyword) + " is not shown, ";
  switch (breaker) {
    case '\r':
      line += "it holds a CR";
      break;
    case '\n':
      line += "it holds an LF";
      break;
    case '\x1A':
      line += "it holds a Ctrl-Z";
      break;
    default:
      // An empty value (a separator's) would leave nothing after the colon to see.
      if (value.empty()) return line + "it is empty and would not come back as written";
      line += "it would not come back as written";
      break;
  }
  line += ": ";
  // The value is not appended raw: a CR or LF in it would split the comment, and the rest would
  // stand on a line without "%".
  text::AppendCaretControls(value, line);
  return line;
}

std::string EditKeptText(std::string_view text) {
  return Why("your edit is kept in " + std::string(text));
}
// Three lines, each through its own Why so that each has the prefix and a line feed. The command
// is inserted as it stands, so its words must already be quoted for the shell.
std::string EditKept(std::string_view text, std::string_view changes, std::string_view command) {
  return EditKeptText(text) + Why("the lines you changed are in " + std::string(changes)) +
         Why("to save them: " + std::string(command));
}

std::string EditorExited(int status) {
  return "The editor ended with status " + std::to_string(status) + ": configuration unchanged";
}
std::string EditorSignalled(int signal) {
  return "The editor was ended by signal " + std::to_string(signal) + ": configuration unchanged";
}
std::string EditTextNotMade(std::string_view directory) {
  return "Cannot make the text to edit in " + std::string(directory);
}
std::string EditTextNotWritten(std::string_view path) {
  return "Cannot write the text to edit: " + std::string(path);
}
std::string EditTextNotRead(std::string_view path) {
  return "Cannot read the edited text: " + std::string(path);
}

std::string MergePlace(std::string_view typedName) {
  return "dravlo: " + std::string(typedName) + ": ";
}
std::string MergeConflict(std::string_view keyword, std::string_view base, std::string_view ours,
                          std::string_view theirs) {
  std::string line(keyword);
  line.append(" changed on both sides: base ");
  parts::AppendQuoted(base, line);
  line.append(", ours ");
  parts::AppendQuoted(ours, line);
  line.append(", theirs ");
  parts::AppendQuoted(theirs, line);
  // The sides can differ in bytes and still be equal as the text shown here. With base "31", ours
  // "31" and theirs "7" the note is added, or the reader would wonder why ours counts as changed.
  if (base == ours || ours == theirs || base == theirs) line += " (the same text in other bytes)";
  return line;
}
std::string TakeTheirs(std::string_view keyword, std::string_view value,
                       std::string_view typedName) {
  // Keyword and value are joined before quoting, so a value with a blank stays in one argument:
  // 'C_Menus=3 1'. The joined temporary lives until the whole expression ends, so the view of it
  // in the list is valid throughout the call.
  return "  to take theirs: " +
         ShellCommand("dravlo set", {typedName, std::string(keyword) + "=" + std::string(value)});
}
// The end is inclusive: offset 10 and size 4 give "10-13", size 1 gives "10". The size must be at
// least 1, since the end is computed as offset + size - 1.
std::string ByteRun(std::size_t offset, std::size_t size) {
  return size == 1 ? std::to_string(offset)
                   : std::to_string(offset) + "-" + std::to_string(offset + size - 1);
}
std::string UnmergedBytes(std::size_t count, std::string_view runs) {
  return "theirs changed " + parts::Count(count, "byte", "bytes") +
         " that no setting names, not merged (ours kept): at " + std::string(runs);
}
std::string MergeConflicts(std::size_t settings) {
  return parts::Count(settings, "setting", "settings") +
         " in conflict, ours' value kept; every other change of both sides is merged";
}

// The encoding is written out even for CP865, the default, so the command itself says how the
// changes are to be read.
std::string SaveChanges(bool utf8, std::string_view typedName, std::string_view changes) {
  return ShellCommand(utf8 ? "dravlo --encoding=UTF-8 I" : "dravlo --encoding=CP865 I",
                      {typedName, changes});
}
std::string ShellWord(std::string_view word) {
  // An empty word is not plain: it has to become '', or the shell would drop the argument. Bytes
  // outside the listed ASCII characters, such as those of accented letters, also lead to quoting.
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_-+.,/:=@%") == std::string_view::npos;
  if (plain) return std::string(word);
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds an
  // escaped quote and opens them again: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
std::string ShellCommand(std::string_view head, std::initializer_list<std::string_view> words) {
  std::string command(head);
  // The test looks at the words before quoting, because the shell removes quotes and the program
  // would still see the dash. The words "-a.cfg" and "x y" after the head "dravlo set" give:
  // dravlo set -- -a.cfg 'x y'.
  if (std::any_of(words.begin(), words.end(),
                  [](std::string_view word) { return word.starts_with('-'); }))
    command += " --";
  // Only the words are quoted; the head goes in unchanged, as it may hold several words of its
  // own.
  for (std::string_view word : words) command.append(" ").append(ShellWord(word));
  return command;
}

}  // namespace dravlo::app::messages
