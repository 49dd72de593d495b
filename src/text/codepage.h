// SPDX-License-Identifier: MIT
// Code page 865 and Unicode: the text shown on a UTF-8 console, and the text file in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dravlo::text {

// Appends `text` (code page 865) as UTF-8. The control characters (0 to 31, and 127) become the
// glyphs the DOS screen shows for them, so that no byte of the text can control a terminal;
// the other characters below 128 stay as they are.
void AppendCodePageAsUtf8(std::string_view text, std::string& out);

// How text from a file (a line echoed after "Error in Line", a warning, a dry run's line, a
// conflict) is shown on a console.
enum class ShownAs {
  Glyphs,  // a UTF-8 console: as UTF-8, the control characters as the DOS screen's glyphs
  Caret,   // a terminal in any other character set: the control characters in caret notation
           // (^[ for ESC, ^? for 127), and bytes 128 to 159, which 8-bit terminals take as
           // controls (155 is CSI), in `cat -v`'s M- notation (M-^[)
  Bytes,   // a file or a pipe: the bytes as they are
};

// The one routine that makes code-page text safe to show: appends `text` shown as `how`.
void AppendShown(std::string_view text, ShownAs how, std::string& out);

// Whether `c` is a control character: 0 to 31, or 127.
inline bool IsControl(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 32 || code == 127;
}

// What becomes of a TAB where the control characters are put in caret notation: ^I, or kept as
// it is (a TAB does not end a line).
enum class Tab { Caret, Kept };

// Appends `text` with its control characters (0 to 31, and 127) in caret notation (^M for CR,
// ^? for 127) and every other character as it is.
void AppendCaretControls(std::string_view text, std::string& out, Tab tab = Tab::Caret);

// The character encoding of a text file.
enum class TextEncoding {
  CodePage865,  // the bytes of the configuration as they are
  Utf8,         // code-page bytes 128 to 255 as their Unicode characters
};

// Appends `text` (code page 865) as the UTF-8 of a text file: bytes 0 to 127 as themselves,
// 128 to 255 as their code-page characters.
void AppendCodePageTextAsUtf8(std::string_view text, std::string& out);

// `text` (code page 865) as a text file in `encoding` holds it.
std::string InTextEncoding(std::string text, TextEncoding encoding);

// Why a UTF-8 text has no code-page form.
struct Utf8Problem {
  enum class Kind { None, NotUtf8, NoCodePageForm };
  Kind kind = Kind::None;
  std::uint8_t byte = 0;   // NotUtf8: the first byte that does not belong to a UTF-8 character
  char32_t character = 0;  // NoCodePageForm: the character
  std::size_t offset = 0;  // where it starts in the text

  explicit operator bool() const { return kind != Kind::None; }
};

// The code-page 865 form of the UTF-8 `text` in `out` (replaced), the reverse of
// `AppendCodePageTextAsUtf8`; the first character or byte that has none, if any. With
// `cutShort` an incomplete character at the very end (a line cut off by the reader) is dropped
// instead of refused.
Utf8Problem Utf8ToCodePage(std::string_view text, std::string& out, bool cutShort = false);

// Appends the UTF-8 form of `code`.
void AppendUtf8(char32_t code, std::string& out);

// Appends a UTF-8 text for a UTF-8 terminal: the control characters shown as the DOS screen's
// glyphs, as code-page text is; C1 controls and bytes that are not UTF-8 as U+FFFD.
void AppendUtf8Shown(std::string_view text, std::string& out);

}  // namespace dravlo::text
