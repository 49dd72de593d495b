// SPDX-License-Identifier: MIT
// The UTF-8 text file and the console's text on any bytes:
// - imported as a UTF-8 text file into one fixed configuration, the input read whole and read in
//   chunks of 1 to 4 bytes and of a size the input picks, the chunks lent by the source or copied
//   from it (as from a file), stores the same block and reports the same events in the same order
//   (lines, unknown and fieldless keywords, lines that do not convert and why, settings stored,
//   warnings); the lines reported as not converting are exactly those whose kept part (a
//   byte-order mark dropped from the first) has no code-page form, where a line cut at the
//   kept length may end inside a character;
// - the input taken as code-page text and written as UTF-8 converts back to the input, and
//   imported as a UTF-8 text stores and reports what the input imported as a code-page text
//   does; a UTF-8 text that converts to the code page is written as UTF-8 as itself again;
// - what a console shows of the input as a line of text: on a UTF-8 console well-formed UTF-8
//   with no control character (0 to 31, 127) and no C1 control (U+0080 to U+009F); on any other
//   terminal no control character and no byte 128 to 159; to a file or a pipe the bytes as they
//   are. A UTF-8 text shown on a UTF-8 terminal, and a text with its controls in caret notation,
//   hold no control character either.
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/record.h"
#include "fuzz_import_check.h"
#include "platform/console.h"
#include "text/codepage.h"
#include "textfile/chunk_source.h"
#include "textfile/import.h"
#include "textfile/line_reader.h"

namespace dravlo::fuzzing {

// Every event of an import, in order, as one text each.
class EventLog final : public textfile::ImportObserver {
 public:
  void LineRead(std::int16_t counter) override { Add("line " + std::to_string(counter)); }
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    Add("unknown " + std::to_string(counter) + " [" + std::string(line) + "]");
  }
  void FieldlessKeyword(int index) override { Add("fieldless " + std::to_string(index)); }
  bool WantsStored() const override { return true; }
  void Stored(int keyword, std::uint64_t lineNumber) override {
    Add("stored " + std::to_string(keyword) + " " + std::to_string(lineNumber));
  }
  bool WantsWarnings() const override { return true; }
  void Warned(const textfile::LineWarning& warning) override {
    Add("warned " + WarningText(warning));
  }
  void UnconvertibleLine(std::int16_t counter, std::uint64_t lineNumber, std::string_view line,
                         const text::Utf8Problem& problem) override {
    unconvertible.push_back(std::to_string(lineNumber) + " " + ProblemText(problem));
    Add("unconvertible " + std::to_string(counter) + " " + unconvertible.back() + " [" +
        std::string(line) + "]");
  }

  static std::string ProblemText(const text::Utf8Problem& problem) {
    return std::to_string(static_cast<int>(problem.kind)) + " " + std::to_string(problem.byte) +
           " " + std::to_string(static_cast<std::uint32_t>(problem.character)) + " " +
           std::to_string(problem.offset);
  }

  std::vector<std::string> events;
  std::vector<std::string> unconvertible;  // line number and problem

 private:
  void Add(std::string event) { events.push_back(std::move(event)); }
};

// A source that copies its chunks and never lends them, as a file does.
class CopiedChunks final : public textfile::ChunkSource {
 public:
  explicit CopiedChunks(std::string_view text) : text_(text) {}
  textfile::ChunkRead Read(std::span<char> into) override { return text_.Read(into); }

 private:
  textfile::TextChunks text_;
};

struct LoggedImport {
  config::ConfigRecord record;
  EventLog log;
  textfile::ImportResult result;

  bool SameAs(const LoggedImport& other) const {
    return record == other.record && log.events == other.log.events &&
           result.allFound == other.result.allFound && result.readError == other.result.readError &&
           result.warnings == other.result.warnings;
  }
};

inline LoggedImport ImportLogged(textfile::ChunkSource& source, std::size_t chunkSize,
                                 text::TextEncoding encoding) {
  LoggedImport imported{ImportBase(), {}, {}};
  imported.result =
      textfile::ImportLines(imported.record, source, &imported.log, chunkSize, encoding);
  return imported;
}

// The lines of a UTF-8 text that have no code-page form, worked out here on their own: a line
// ends at CR, CR LF or an LF after no CR, a Ctrl-Z ends the text; of a line its first 65,536
// bytes are kept, the byte-order mark dropped from the first; a comment is not converted.
inline std::vector<std::string> ExpectedUnconvertible(std::string_view text) {
  std::vector<std::string> found;
  std::size_t at = 0;
  std::string converted;
  for (std::uint64_t number = 1; at < text.size() && text[at] != '\x1A'; ++number) {
    const std::size_t end =
        std::min(text.find_first_of(std::string_view("\r\n\x1A", 3), at), text.size());
    const bool cut = end - at > textfile::kMaxWholeLineLength;
    std::string_view line = text.substr(at, std::min(end - at, textfile::kMaxWholeLineLength));
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const bool comment = !line.empty() && (line.front() == '%' || line.front() == ';');
    if (!comment)
      if (const text::Utf8Problem problem = text::Utf8ToCodePage(line, converted, cut))
        found.push_back(std::to_string(number) + " " + EventLog::ProblemText(problem));
    if (end == text.size() || text[end] == '\x1A') break;
    at = end + 1;
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
  return found;
}

// Whether `text` is well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF)
// holding no control character and no C1 control; else what is wrong.
inline std::string Utf8ShownProblem(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (text::IsControl(text[at])) return "a control character " + std::to_string(lead);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) return "not UTF-8 at " + std::to_string(at);
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<std::uint8_t>(text[at + i]);
      if ((next & 0xC0) != 0x80) return "not UTF-8 at " + std::to_string(at);
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return "not UTF-8 at " + std::to_string(at);
    if (code >= 0x80 && code < 0xA0) return "a C1 control at " + std::to_string(at);
    at += length;
  }
  return {};
}

// What a console of the kind given shows of `line`, written as code-page text.
inline std::string ShownBy(bool utf8, bool interactive, std::string_view line) {
  platform::Console console(-1, utf8, interactive);
  console.WriteCodePage(line);
  console.Flush();
  return console.Captured();
}

inline std::string CheckConsoleText(std::string_view input) {
  const std::string glyphs = ShownBy(true, true, input);
  if (std::string problem = Utf8ShownProblem(glyphs); !problem.empty())
    return "a UTF-8 console shows " + problem;
  if (ShownBy(true, false, input) != glyphs)
    return "a UTF-8 console shows the text otherwise to a pipe than to a terminal";
  const std::string caret = ShownBy(false, true, input);
  for (char c : caret) {
    const auto code = static_cast<std::uint8_t>(c);
    if (text::IsControl(c) || (code >= 128 && code < 160))
      return "a terminal outside UTF-8 is shown the byte " + std::to_string(code);
  }
  if (ShownBy(false, false, input) != input) return "a file or a pipe is not shown the bytes";

  std::string utf8Shown;
  text::AppendUtf8Shown(input, utf8Shown);
  if (std::string problem = Utf8ShownProblem(utf8Shown); !problem.empty())
    return "a UTF-8 text on a UTF-8 terminal shows " + problem;
  std::string carets;
  text::AppendCaretControls(input, carets);
  for (char c : carets)
    if (text::IsControl(c)) return "a control character kept in caret notation";
  return {};
}

// An empty text when every check holds, else what went wrong.
inline std::string CheckUtf8(std::span<const std::uint8_t> data) {
  const std::string_view input(reinterpret_cast<const char*>(data.data()), data.size());
  const text::TextEncoding utf8 = text::TextEncoding::Utf8;

  textfile::TextChunks wholeSource(input);
  const LoggedImport whole =
      ImportLogged(wholeSource, std::max<std::size_t>(input.size(), 1), utf8);
  // Chunks of one to four bytes end inside characters of two to four bytes at every place. As
  // they cost a read a byte, each is read from one kind of source; the size the input picks
  // from both.
  const std::size_t picked = data.empty() ? 5 : 5 + data.back() % 60;
  const struct {
    std::size_t size;
    bool lent;
  } readings[] = {{1, true}, {2, false}, {3, true}, {4, false}, {picked, true}, {picked, false}};
  for (const auto& reading : readings) {
    textfile::TextChunks lent(input);
    CopiedChunks copied(input);
    textfile::ChunkSource& source = reading.lent ? static_cast<textfile::ChunkSource&>(lent)
                                                 : static_cast<textfile::ChunkSource&>(copied);
    if (!ImportLogged(source, reading.size, utf8).SameAs(whole))
      return std::string("a UTF-8 text ") + (reading.lent ? "lent" : "copied") + " in chunks of " +
             std::to_string(reading.size) + " bytes imports otherwise than read whole";
  }
  if (whole.result.readError != 0) return "a text in memory reported a read error";
  if (whole.log.unconvertible != ExpectedUnconvertible(input))
    return "the lines reported as not converting are not those that do not";

  // The input as code-page text, in UTF-8: it comes back, and imports as the input does.
  std::string asUtf8;
  text::AppendCodePageTextAsUtf8(input, asUtf8);
  std::string back;
  if (text::Utf8ToCodePage(asUtf8, back) || back != input)
    return "code-page text written as UTF-8 does not convert back";
  // Lines beyond what the reader keeps are cut at another character in UTF-8.
  if (asUtf8.size() < textfile::kMaxWholeLineLength) {
    textfile::TextChunks codePageSource(input);
    textfile::TextChunks utf8Source(asUtf8);
    const LoggedImport codePage =
        ImportLogged(codePageSource, textfile::kDefaultChunkSize, text::TextEncoding::CodePage865);
    if (!ImportLogged(utf8Source, textfile::kDefaultChunkSize, utf8).SameAs(codePage))
      return "code-page text written as UTF-8 imports otherwise than the code-page text";
  }
  // A UTF-8 text that has a code-page form is that form written as UTF-8.
  std::string codePageForm;
  if (!text::Utf8ToCodePage(input, codePageForm)) {
    std::string again;
    text::AppendCodePageTextAsUtf8(codePageForm, again);
    if (again != input) return "a UTF-8 text converted to the code page is written otherwise";
  }

  return CheckConsoleText(input);
}

}  // namespace dravlo::fuzzing
