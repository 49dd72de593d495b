// SPDX-License-Identifier: MIT
#include "text/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/codepage_table.h"

namespace dravlo::text {
namespace {

// Converts text between the code page and UTF-8, and writes it with its control characters made
// visible. Bytes below 128 mean the same character in both forms, so only the 128 upper ones need
// the table: byte to character is an index into it, and character to byte a binary search in a
// copy sorted by character. The plain conversions pass control characters through untouched, while
// the display functions turn them into screen glyphs or caret notation according to the function
// and its arguments. The append functions add to what `out` holds, but Utf8ToCodePage empties it
// first.
constexpr const auto& kUpperHalf = kCodePageUpperHalf;

// The glyphs the DOS screen shows for the control characters 0 to 31 (0 as a blank).
constexpr char16_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24
};
constexpr char16_t kDeleteGlyph = 0x2302;  // character 127

constexpr char32_t kReplacement = 0xFFFD;

// The code-page byte of each character of the upper half, sorted by character.
struct UpperEntry {
  char16_t character;
  std::uint8_t byte;
};
// The byte is stored beside its character before sorting, because sorting loses the index that
// gave it: entry 0 starts out as byte 128. CodePageByte's binary search depends on this order.
constexpr std::array<UpperEntry, 128> SortedUpperHalf() {
  std::array<UpperEntry, 128> entries{};
  for (std::size_t i = 0; i < 128; ++i)
    entries[i] = {kUpperHalf[i], static_cast<std::uint8_t>(128 + i)};
  std::sort(entries.begin(), entries.end(),
            [](UpperEntry a, UpperEntry b) { return a.character < b.character; });
  return entries;
}
constexpr std::array<UpperEntry, 128> kByCharacter = SortedUpperHalf();

// The code-page byte of `code`, or -1 when it has none.
int CodePageByte(char32_t code) {
  if (code < 0x80) return static_cast<int>(code);
  const auto found =
      std::lower_bound(kByCharacter.begin(), kByCharacter.end(), code,
                       [](UpperEntry entry, char32_t c) { return entry.character < c; });
  // The search stops at the first character not below `code`, which may be a larger one, so only
  // an exact match counts.
  if (found == kByCharacter.end() || found->character != code) return -1;
  return found->byte;
}

// One UTF-8 character at the start of `text`: its code and length, or length 0 when the first
// byte does not begin a well-formed character (overlong forms, surrogates and codes past
// U+10FFFF are not). `incomplete` tells a character cut short by the end of the text.
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
  bool incomplete = false;
};
// Reads the first byte unchecked, so `text` must not be empty.
Decoded DecodeOne(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  // C0 and C1 could only begin overlong forms, and F5 upwards only codes past U+10FFFF, so these
  // ranges leave them out.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Reached only when the bytes present all fit: E2 82 at the end is incomplete, but E2 41 is
    // malformed.
    if (i >= text.size()) return {0, 0, true};
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return {};
    // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 would give 0, and F4 90 80 80 would give
  // 0x110000.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// `code` must be 0 to 31 or 127; any other value would index past the 32 glyphs.
void AppendControlGlyph(std::uint8_t code, std::string& out) {
  AppendUtf8(code == 127 ? kDeleteGlyph : kControlGlyphs[code], out);
}

}  // namespace

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
    return;
  }
  if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
  }
  // The last six bits end every form longer than one byte: U+00E9 becomes C3, then A9 here.
  out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

void AppendCodePageAsUtf8(std::string_view text, std::string& out) {
  // The printable ASCII run at the front, which is most text, is the same in UTF-8.
  const std::size_t plain =
      static_cast<std::size_t>(std::find_if(text.begin(), text.end(),
                                            [](char c) {
                                              const auto code = static_cast<std::uint8_t>(c);
                                              return code < 32 || code >= 127;
                                            }) -
                               text.begin());
  out.append(text.substr(0, plain));
  for (char c : text.substr(plain)) {
    auto code = static_cast<std::uint8_t>(c);
    if (code < 32 || code == 127) {
      AppendControlGlyph(code, out);
    } else if (code < 128) {
      out.push_back(c);
    } else {
      AppendUtf8(kUpperHalf[code - 128], out);
    }
  }
}

namespace {

// A control character (0 to 31, 127) in caret notation, any other as it is.
void AppendCaret(std::uint8_t code, std::string& out) {
  if (IsControl(static_cast<char>(code))) {
    out.push_back('^');
    // Flipping bit 64 maps 1 to 'A' and 27 to '['.
    out.push_back(static_cast<char>(code ^ 64));  // 127 gives '?'
  } else {
    out.push_back(static_cast<char>(code));
  }
}

}  // namespace

void AppendShown(std::string_view text, ShownAs how, std::string& out) {
  switch (how) {
    case ShownAs::Glyphs:
      AppendCodePageAsUtf8(text, out);
      return;
    case ShownAs::Bytes:
      out.append(text);
      return;
    case ShownAs::Caret:
      break;
  }
  for (char c : text) {
    auto code = static_cast<std::uint8_t>(c);
    // Bytes 128 to 159 become 0 to 31 after the subtraction, so they always end in caret form:
    // 0x9B is written as M-^[. Bytes from 160 go out unchanged.
    if (code >= 128 && code < 160) {
      out.append("M-");
      code = static_cast<std::uint8_t>(code - 128);
    }
    AppendCaret(code, out);
  }
}

void AppendCaretControls(std::string_view text, std::string& out, Tab tab) {
  // Most values hold no control character: the runs between them go in whole.
  const auto inCaret = [tab](char c) { return IsControl(c) && !(c == '\t' && tab == Tab::Kept); };
  auto from = text.begin();
  for (auto at = std::find_if(from, text.end(), inCaret); at != text.end();
       at = std::find_if(from, text.end(), inCaret)) {
    out.append(from, at);
    AppendCaret(static_cast<std::uint8_t>(*at), out);
    from = at + 1;
  }
  // The tail after the last control character, or the whole text when there was none.
  out.append(from, text.end());
}

// Unlike AppendCodePageAsUtf8, keeps control characters as they are, so tabs and line ends
// survive.
void AppendCodePageTextAsUtf8(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 128) {
      out.push_back(c);
    } else {
      AppendUtf8(kUpperHalf[code - 128], out);
    }
  }
}

std::string InTextEncoding(std::string text, TextEncoding encoding) {
  if (encoding != TextEncoding::Utf8) return text;
  std::string utf8;
  AppendCodePageTextAsUtf8(text, utf8);
  return utf8;
}

// Stops at the first problem and returns its byte offset, with `out` holding what was converted
// before it. `text` must not view `out`, which is cleared first.
Utf8Problem Utf8ToCodePage(std::string_view text, std::string& out, bool cutShort) {
  out.clear();
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // Runs of ASCII need no decoding.
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
      out.push_back(text[at++]);
      continue;
    }
    const Decoded decoded = DecodeOne(text.substr(at));
    // With `cutShort`, a character split by the end of the text is left out and the result reports
    // no problem; otherwise its length of 0 makes it NotUtf8 on the next line.
    if (decoded.incomplete && cutShort) break;
    if (decoded.length == 0) return {Utf8Problem::Kind::NotUtf8, lead, 0, at};
    const int byte = CodePageByte(decoded.code);
    if (byte < 0) return {Utf8Problem::Kind::NoCodePageForm, 0, decoded.code, at};
    out.push_back(static_cast<char>(byte));
    at += decoded.length;
  }
  return {};
}

void AppendUtf8Shown(std::string_view text, std::string& out) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 32 || lead == 127) {
      AppendControlGlyph(lead, out);
      ++at;
      continue;
    }
    const Decoded decoded = DecodeOne(text.substr(at));
    if (decoded.length == 0) {
      AppendUtf8(kReplacement, out);
      // Steps one byte, so decoding can resume at the very next one; a lone E2 82 at the end gives
      // two replacement characters.
      ++at;
      continue;
    }
    // U+0080 to U+009F are well-formed but are control characters a terminal may act on, so each
    // is replaced: C2 9B gives one replacement character for its two bytes.
    if (decoded.code >= 0x80 && decoded.code < 0xA0) {
      AppendUtf8(kReplacement, out);
    } else {
      out.append(text.substr(at, decoded.length));
    }
    at += decoded.length;
  }
}

}  // namespace dravlo::text
