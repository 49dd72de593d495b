// SPDX-License-Identifier: MIT
#include "text/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dravlo::text {
namespace {

// A text of code-page character codes.
std::string Bytes(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text.push_back(static_cast<char>(code));
  return text;
}

std::string Cp(int code) {
  return Bytes({code});
}

TEST(UpperChar, MapsLettersAndTheNineNationalPairsAndLeavesEveryOtherCode) {
  std::map<int, int> capitals = {{129, 154}, {130, 144}, {132, 142}, {134, 143}, {135, 128},
                                 {145, 146}, {148, 153}, {155, 157}, {164, 165}};
  for (int c = 'a'; c <= 'z'; ++c) capitals[c] = c - 'a' + 'A';
  for (int code = 0; code < 256; ++code) {
    auto found = capitals.find(code);
    int expected = found == capitals.end() ? code : found->second;
    EXPECT_EQ(static_cast<unsigned char>(UpperChar(static_cast<char>(code))), expected)
        << "code " << code;
  }
}

TEST(UpperText, UpperCasesEveryCharacterAndKeepsTheLength) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {Cp(145) + "ble " + Cp(164) + " x1", Cp(146) + "BLE " + Cp(165) + " X1"},  // æble ñ x1
      {Cp(131), Cp(131)},                      // â has no capital in the table
      {Cp(155) + Cp(157), Cp(157) + Cp(157)},  // ø Ø
      {"c_menus", "C_MENUS"},
      {"", ""},
      {std::string("a\0b", 3), std::string("A\0B", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperText(c.in), c.out) << c.in;
}

TEST(Trim, RemovesOnlyBlanksAndOnlyAtItsOwnEnd) {
  struct Case {
    std::string_view in;
    std::string_view left;
    std::string_view right;
  };
  const std::vector<Case> cases = {
      {"\t x", "\t x", "\t x"},
      {"abc   ", "abc   ", "abc"},
      {"  x  ", "x  ", "  x"},
      {"x\t", "x\t", "x\t"},
      {" \tx\t ", "\tx\t ", " \tx\t"},
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimLeft(c.in), c.left) << '"' << c.in << '"';
    EXPECT_EQ(TrimRight(c.in), c.right) << '"' << c.in << '"';
  }
}

struct WordCase {
  std::string text;
  std::vector<std::string> words;  // WordAt(text, 1), WordAt(text, 2), ...; one more is empty
};

std::vector<WordCase> WordCases() {
  const std::string long100(100, 'L');
  const std::string long255(255, 'W');
  return {
      {"  a\tb  c", {"a\tb", "c"}},
      {"\t x", {"x"}},
      {"a\t b", {"a\t", "b"}},
      {"KEY 12 34", {"KEY", "12", "34"}},
      {long100 + " x", {long100.substr(0, 80), "x"}},
      {long255, {long255.substr(0, 80)}},
      {std::string(80, 'e') + " " + std::string(81, 'f'),
       {std::string(80, 'e'), std::string(80, 'f')}},
      {"", {}},
      {"   ", {}},
      {" \t \t", {}},
      {"x\t\t", {"x\t\t"}},
  };
}

TEST(WordAt, FindsEachWordAndNothingPastTheLast) {
  for (const WordCase& c : WordCases()) {
    for (std::size_t k = 1; k <= c.words.size() + 2; ++k) {
      std::string expected = k <= c.words.size() ? c.words[k - 1] : "";
      EXPECT_EQ(WordAt(c.text, static_cast<int>(k)), expected)
          << "text \"" << c.text << "\" word " << k;
    }
  }
}

TEST(WordReader, GivesTheSameWordsAsWordAtInOnePass) {
  for (const WordCase& c : WordCases()) {
    WordReader reader(c.text);
    for (int k = 1; k <= static_cast<int>(c.words.size()) + 2; ++k)
      EXPECT_EQ(reader.Next(), WordAt(c.text, k)) << "text \"" << c.text << "\" word " << k;
  }
}

// The words of `s` read one character at a time: blanks and tabs skipped before a word, a blank
// ending it, each cut to 80 characters.
std::vector<std::string> WordsOneByOne(std::string_view s) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    if (at == s.size()) return words;
    const std::size_t start = at;
    while (at < s.size() && s[at] != ' ') ++at;
    words.emplace_back(s.substr(start, std::min<std::size_t>(at - start, kMaxWordLength)));
  }
}

TEST(WordReader, ReadsRunsOfAnyLengthAsOneCharacterAtATimeWould) {
  // Runs of blanks, tabs and other characters of every length from 0 to 19, so that the eight
  // characters tested at once start and end anywhere in them.
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<unsigned>(state >> 33);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    while (s.size() < 60) {
      const unsigned kind = next() % 4;
      const char c = kind == 0   ? ' '
                     : kind == 1 ? '\t'
                     : kind == 2 ? 'x'
                                 : static_cast<char>(next());
      s.append(next() % 20, c);
    }
    if (round % 10 == 0) s.append(90, 'y');  // a word over 80 characters
    // Texts of every length too: below eight and below sixteen characters their last ones are
    // looked at in other ways than in a longer text.
    if (round % 2 == 1) s.resize(next() % 24);
    WordReader reader(s);
    std::vector<std::string> words;
    for (std::string_view w = reader.Next(); !w.empty(); w = reader.Next()) words.emplace_back(w);
    ASSERT_EQ(words, WordsOneByOne(s)) << '"' << s << '"';
  }
}

TEST(DropChars, DropsExactlyTheMembersOfTheSet) {
  struct Case {
    std::string in;
    std::string members;
    std::string dropped;
  };
  const std::vector<Case> cases = {
      {"a_b_", "_ ", "ab"},
      {"2:236/12.5@net", "@net", "2:236/12.5"},
      {Bytes({'x', 255, 'y', 128}), Bytes({255, 128}), "xy"},
      {"unchanged", "", "unchanged"},
      {"", "abc", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DropChars(c.in, CharSet(c.members)), c.dropped) << c.in;
  EXPECT_EQ(DropChars("2:x3/y4.z", CharSet("0123456789:/.").Complement()), "2:3/4.");
}

}  // namespace
}  // namespace dravlo::text
