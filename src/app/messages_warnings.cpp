// SPDX-License-Identifier: MIT
#include "app/messages_warnings.h"

#include "app/messages_parts.h"
#include "text/codepage.h"

namespace dravlo::app::messages {
namespace {

// Indexed by four bits at a time: both users shift or mask their number down to 0 to 15 first, so
// the index stays inside the sixteen digits.
constexpr char kHex[] = "0123456789ABCDEF";

// "value 4 " for a value of a multi-value line, nothing for a line of one value.
void AppendValueNumber(std::size_t token, std::string& out) {
  if (token == 0) return;
  out.append("value ");
  parts::AppendNumber(token, out);
  out.append(" ");
}

}  // namespace

// Adds to `out` without clearing it, so a caller that reuses the string empties it between lines.
void AppendWarningPlace(std::string_view typedName, std::uint64_t line, std::string& out) {
  out.append("dravlo: ").append(typedName).append(":");
  parts::AppendNumber(line, out);
  out.append(": ");
}
std::string WarningPlace(std::string_view typedName, std::uint64_t line) {
  std::string place;
  // The fixed text takes 11 characters and a 64-bit line number at most 20, so 32 beyond the name
  // avoids a second allocation.
  place.reserve(typedName.size() + 32);
  AppendWarningPlace(typedName, line, place);
  return place;
}

void AppendUnknownKeyword(std::string_view word, std::string_view nearest, std::string& out) {
  // The word is the line's, whatever it holds: its control characters as carets, as a quoted
  // value's, so that the warning stays one line that controls no terminal.
  out.append("unknown keyword ");
  text::AppendCaretControls(word, out, text::Tab::Kept);
  parts::AppendSuggestion(nearest, out);
}

std::string NotUtf8(std::uint8_t byte) {
  std::string line = "byte 0x";
  // The high half goes first: 0xE9 gives E, then 9.
  line.push_back(kHex[byte >> 4]);
  line.push_back(kHex[byte & 0xF]);
  return line + " is not UTF-8";
}
std::string NoCodePageForm(char32_t code, bool glyph) {
  std::string digits;
  // Takes the lowest hex digit first and puts each in front, going on until nothing is left and
  // there are at least four: 0x41 becomes 0041, 0x1F600 stays 1F600, and 0 becomes 0000.
  for (char32_t rest = code; rest != 0 || digits.size() < 4; rest >>= 4)
    digits.insert(digits.begin(), kHex[rest & 0xF]);
  std::string line = "U+" + digits;
  // Left out are the control characters, the U+2000 block with its zero-width and direction marks,
  // surrogates (which have no UTF-8 form) and private use, variation selectors, the byte order
  // mark, the specials, and everything from U+E0000. Printable characters in those ranges, such as
  // the dash U+2014, are also named by code alone.
  const bool visible = code >= 0xA0 && !(code >= 0x2000 && code <= 0x206F) &&
                       !(code >= 0xD800 && code <= 0xF8FF) && !(code >= 0xFE00 && code <= 0xFE0F) &&
                       code != 0xFEFF && !(code >= 0xFFF0 && code <= 0xFFFF) && code < 0xE0000;
  if (glyph && visible) {
    line += " (";
    text::AppendUtf8(code, line);
    line += ")";
  }
  return line + " has no form in code page 865";
}

// Keeps a reference to `line`, which must outlive this object.
ImportWarningText::ImportWarningText(std::string_view keyword, std::string& line) : line_(line) {
  if (!keyword.empty()) line_.append(keyword).append(": ");
}

// Call it once for each part: a second call would put "; " in the middle. The rest of a part goes
// through the returned string or `line_`, which are the same.
std::string& ImportWarningText::Part() {
  if (!first_) line_.append("; ");
  first_ = false;
  return line_;
}

// With token 4, "300" and 44 the part reads: value 4 "300" stored as 44.
void ImportWarningText::ValueNotTaken(std::size_t token, std::string_view given,
                                      std::string_view stored, bool quoted) {
  std::string& line = Part();
  AppendValueNumber(token, line);
  parts::AppendQuoted(given, line);
  line.append(" stored as ");
  if (quoted) {
    parts::AppendQuoted(stored, line);
  } else {
    // Appended as it is, without caret notation, so a value that may hold control characters needs
    // `quoted`.
    line.append(stored);
  }
}
void ImportWarningText::ValuesMissing(std::size_t missing, std::size_t tokens) {
  Part()
      .append(parts::Count(missing, "value", "values"))
      .append(" of ")
      .append(std::to_string(tokens))
      .append(" missing, stored empty or 0");
}
void ImportWarningText::WordsNotRead(std::string_view extra) {
  // Part() runs before AppendQuoted does, so the separator lands ahead of the opening quote.
  parts::AppendQuoted(extra, Part());
  line_.append(" after the last value not read");
}
void ImportWarningText::LineCut(std::size_t limit) {
  Part()
      .append("line longer than ")
      .append(std::to_string(limit))
      .append(" characters, the rest not read");
}
void ImportWarningText::SetBefore(std::uint64_t earlierLine) {
  Part().append("set before on line ");
  parts::AppendNumber(earlierLine, line_);
  line_.append(", this line wins");
}
void ImportWarningText::TextEndsHere(std::uint64_t unreadFrom) {
  Part()
      .append("Ctrl-Z ends the text here: the rest, from line ")
      .append(std::to_string(unreadFrom))
      .append(" on, is not read");
}

std::string ExportWarning(std::string_view keyword, std::size_t token, std::string_view written,
                          std::string_view readBack, char breaker) {
  std::string line(keyword);
  line.append(": ");
  AppendValueNumber(token, line);
  parts::AppendQuoted(written, line);
  // `readBack` is used only when `breaker` is 0; any value other than 0 and Ctrl-Z is reported as
  // a line end.
  switch (breaker) {
    case 0:
      line.append(" would be imported as ");
      parts::AppendQuoted(readBack, line);
      return line;
    case '\x1A':
      return line + " holds a Ctrl-Z, where an import stops reading the text";
    default:
      return line + " holds a line end, where an import splits the line";
  }
}

}  // namespace dravlo::app::messages
