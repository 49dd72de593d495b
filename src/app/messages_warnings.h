// SPDX-License-Identifier: MIT
// The warnings on standard error: `WarningPlace`, then the text (code page, shown as the console
// shows the lines it echoes), then a line feed; one line per line of the text file, whatever its
// values hold: every value quoted in a warning has its control characters but TAB in caret
// notation (^M, ^J, ^Z, ^[, ^?) before the console shows it. What an
// import did not take as written, what an export writes that would not come back, a line that
// names no keyword, a line of a UTF-8 text with no code-page form (see messages_command_line.h
// for the message files). Settings are named by their keyword, as the export writes it without
// the blanks after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dravlo::app::messages {

// "dravlo: NAME:LINE: ". Appended to `out`, which a caller that warns on every line keeps from
// line to line.
void AppendWarningPlace(std::string_view typedName, std::uint64_t line, std::string& out);
std::string WarningPlace(std::string_view typedName, std::uint64_t line);

// After `WarningPlace`: the first word of a line in error, which is no keyword, and the setting
// it most likely meant (`nearest`, empty when none is clearly nearest).
void AppendUnknownKeyword(std::string_view word, std::string_view nearest, std::string& out);

// Why a line of a UTF-8 text file has no code-page form, after `WarningPlace`: a `byte` that
// belongs to no UTF-8 character; a `character` the code page lacks, named by its code and shown
// too (`glyph`, on a UTF-8 console) unless it could be invisible or control a terminal.
std::string NotUtf8(std::uint8_t byte);
std::string NoCodePageForm(char32_t character, bool glyph);

// What an import did not take as written on one line, after `WarningPlace`: the setting, then
// each part, the parts joined by "; ": `C_Menus: "300" stored as 44`. Built in `line` (appended
// to), which a caller that warns on every line keeps from line to line.
class ImportWarningText {
 public:
  // `keyword`: the setting the line names; empty for the text after a Ctrl-Z.
  ImportWarningText(std::string_view keyword, std::string& line);

  // A value not taken as written: `token` its number in a multi-value line (0 on a line of one
  // value), the word `given`, and the value `stored` as the export writes it, in quotes when
  // `quoted` (a text or a letter).
  void ValueNotTaken(std::size_t token, std::string_view given, std::string_view stored,
                     bool quoted);
  // `missing` values of the `tokens` the setting reads left out at the end.
  void ValuesMissing(std::size_t missing, std::size_t tokens);
  // The words after the last value the setting reads.
  void WordsNotRead(std::string_view extra);
  // A line longer than the import reads (`limit` characters), more than blanks cut off.
  void LineCut(std::size_t limit);
  // The same setting named before, on `earlierLine`.
  void SetBefore(std::uint64_t earlierLine);
  // A Ctrl-Z on this line ended the text; more follows it from line `unreadFrom` on.
  void TextEndsHere(std::uint64_t unreadFrom);

 private:
  std::string& Part();  // the line, with "; " after the part before

  std::string& line_;
  bool first_ = true;
};

// A line the export writes that an import would not take back as written: the setting, the
// value concerned (`token`, from 1 in a multi-value line, 0 alone) as `written`, and what an
// import makes of it (`readBack`) or the CR, LF or Ctrl-Z it holds (`breaker`, else 0).
std::string ExportWarning(std::string_view keyword, std::size_t token, std::string_view written,
                          std::string_view readBack, char breaker);

}  // namespace dravlo::app::messages
