// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "text/codepage.h"

namespace dravlo::text {
namespace {

TEST(Utf8CodePage, EveryByteComesBackFromItsUtf8Form) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  std::string utf8;
  AppendCodePageTextAsUtf8(all, utf8);
  EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));  // ASCII and controls as they are
  std::string back;
  EXPECT_FALSE(Utf8ToCodePage(utf8, back));
  EXPECT_EQ(back, all);
}

TEST(Utf8CodePage, MalformedUtf8AndForeignCharactersAreNamed) {
  struct Case {
    std::string text;
    Utf8Problem::Kind kind;
    std::uint8_t byte;
    char32_t character;
    std::size_t offset;
  };
  using Kind = Utf8Problem::Kind;
  const Case cases[] = {
      {"ab\xE2\x82\xAC", Kind::NoCodePageForm, 0, 0x20AC, 2},  // €
      {"\xC3\xA6\xEF\xBB\xBF", Kind::NoCodePageForm, 0, 0xFEFF, 2},
      {"\xF0\x9F\x98\x80", Kind::NoCodePageForm, 0, 0x1F600, 0},
      {"x\x80", Kind::NotUtf8, 0x80, 0, 1},             // a continuation byte alone
      {"\xC0\x80", Kind::NotUtf8, 0xC0, 0, 0},          // overlong NUL
      {"\xE0\x80\xAF", Kind::NotUtf8, 0xE0, 0, 0},      // overlong /
      {"\xED\xA0\x80", Kind::NotUtf8, 0xED, 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", Kind::NotUtf8, 0xF4, 0, 0},  // past U+10FFFF
      {"\xC3(", Kind::NotUtf8, 0xC3, 0, 0},             // a lead byte without its follower
      {"ok\xE2\x82", Kind::NotUtf8, 0xE2, 0, 2},        // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    const Utf8Problem problem = Utf8ToCodePage(c.text, out);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.byte, c.byte);
    EXPECT_EQ(problem.character, c.character);
    EXPECT_EQ(problem.offset, c.offset);
  }
  // A line the reader cut off may end inside a character: that end is dropped.
  std::string out;
  EXPECT_FALSE(Utf8ToCodePage("ok\xE2\x82", out, true));
  EXPECT_EQ(out, "ok");
}

TEST(Utf8CodePage, ATerminalIsShownNoControlCharacter) {
  std::string shown;
  AppendUtf8Shown("a\x1B[1m\xC2\x9B\xFF\xC3\xA5", shown);
  EXPECT_EQ(shown, "a\xE2\x86\x90[1m\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA5");  // ←, U+FFFD twice, å
}

TEST(Utf8CodePage, TextIsShownWithoutControlsOnEveryConsole) {
  struct Case {
    ShownAs how;
    std::string expected;
  };
  const std::string text = std::string("a\x1B[1m\t\x7F\x9B\x80\x9F\xA0\x86\0", 13);
  const Case cases[] = {
      {ShownAs::Caret, "a^[[1m^I^?M-^[M-^@M-^_\xA0M-^F^@"},
      {ShownAs::Bytes, text},
      // ←, ○ for the tab, ⌂, then the code page's ø Ç ƒ á å and a blank for the NUL.
      {ShownAs::Glyphs,
       "a\xE2\x86\x90[1m\xE2\x97\x8B\xE2\x8C\x82\xC3\xB8\xC3\x87\xC6\x92\xC3\xA1\xC3\xA5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    std::string shown;
    AppendShown(text, c.how, shown);
    EXPECT_EQ(shown, c.expected);
  }
}

// A warning's values: the controls in caret notation, a TAB kept when asked; the carets are ASCII,
// which the console's own conversion leaves as they are.
TEST(Utf8CodePage, CaretNotationKeepsATabWhenAskedAndNoConsoleChangesTheCarets) {
  const std::string text = "a\r\n\x1A\x1B\x7F\t\x91" + std::string(1, '\0');
  std::string caret;
  AppendCaretControls(text, caret);
  EXPECT_EQ(caret, "a^M^J^Z^[^?^I\x91^@");
  std::string kept;
  AppendCaretControls(text, kept, Tab::Kept);
  EXPECT_EQ(kept, "a^M^J^Z^[^?\t\x91^@");
  std::string shown;
  AppendShown(kept, ShownAs::Glyphs, shown);
  EXPECT_EQ(shown, "a^M^J^Z^[^?\xE2\x97\x8B\xC3\xA6^@");  // the tab's glyph, æ
}

}  // namespace
}  // namespace dravlo::text
