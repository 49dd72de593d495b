// SPDX-License-Identifier: MIT
#include "textfile/keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/strings.h"

namespace dravlo::textfile {
namespace {

// Checks the keyword table in both directions: from a word to its index and from an index to its
// padded text. LookupKeyword must match the whole upper-case spelling, so tests that start from
// table text trim the blanks and upper-case the rest first. LookupWord takes the word in any case
// with an index to try first, and LookupKeyword serves as its reference. Indexes count from 1, and
// 0 answers a word that is not found.
constexpr int kBlankEntry = config::IndexOf(config::Keyword::EmptyEntry);

TEST(LookupKeyword, FindsTheWholeUpperCasedWordOnly) {
  struct Case {
    std::string word;
    int index;
  };
  // Dashes fill one entry completely, so 21 of them match while 20 and 22 do not: neither a prefix
  // nor a longer word may pass.
  const std::vector<Case> cases = {
      {"AUTOPALETTEMONO", 1},
      {"C_MENUS", 21},
      {"SCROLLBACKBUFFERSIZE", 51},
      {"INTERNAL__10", 438},
      {"TPRINTER", 478},
      {"USECOMPOSER", 476},
      {"GMT", 487},
      {std::string(21, '-'), 275},
      {std::string(20, '-'), 0},
      {std::string(22, '-'), 0},
      {"INTERNAL_10", 0},
      {"C_MENU", 0},
      {"C_MENUS2", 0},
      {"C_MENUS ", 0},
      {"AUTOPALETTEMONO      ", 0},  // the entry as written, blanks included
      {"c_menus", 0},                // the caller upper-cases
      {"C_Menus", 0},
      {"tPrinter", 0},
      {"", 0},
      {std::string(21, ' '), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupKeyword(c.word), c.index) << '"' << c.word << '"';
}

TEST(LookupWord, IsTheLookupOfTheUpperCasedWordWhateverIndexItTriesFirst) {
  using namespace std::string_literals;
  // The s suffix keeps NUL characters inside a word; without it "\0c_menus" would end at its first
  // character and test only the empty word again.
  std::vector<std::string> words = {"c_menus",
                                    "C_Menus",
                                    "aUTOpALETTEmONO",
                                    "tprinter",
                                    "gmt",
                                    "Gmt",
                                    std::string(21, '-'),
                                    "c_menu",
                                    "c_menus2",
                                    "c_menus ",
                                    " c_menus",
                                    "",
                                    std::string(22, 'a'),
                                    "internal__10",
                                    "c_menus\0"s,
                                    "\0c_menus"s,
                                    "C_MENUS\x80",
                                    "\x9B\x9D",
                                    "\x84utopalettemono",
                                    "scrollbackbuffersiz",
                                    "scrollbackbuffersizes",
                                    "AbCdEfGhIjKlMnOpQrStU"};
  // Each table entry joins the list in its own mixed case. The blank entry trims to an empty word,
  // for which 0 is expected.
  for (int index = 1; index <= kKeywordCount; ++index)
    words.emplace_back(text::TrimRight(KeywordText(index)));
  for (const std::string& word : words) {
    const int expected = LookupKeyword(text::UpperText(word));
    // The index tried first may speed up the search but never decide it, so right, wrong and
    // out-of-range ones such as 0 and -1 must agree. For an unknown word, expected is 0 and
    // expected + 1 tries the first entry.
    for (int likely : {0, 1, 21, 275, 476, 487, 488, -1, expected, expected + 1})
      EXPECT_EQ(LookupWord(word, likely), expected) << '"' << word << "\" tried " << likely;
  }
}

TEST(KeywordText, IsTheKeywordPaddedWithBlanksTo21Characters) {
  EXPECT_EQ(KeywordText(1), "AutoPaletteMono      ");
  EXPECT_EQ(KeywordText(51), "ScrollBackBufferSize ");
  EXPECT_EQ(KeywordText(275), std::string(21, '-'));
  EXPECT_EQ(KeywordText(kBlankEntry), std::string(21, ' '));
  EXPECT_EQ(KeywordText(487), "GMT                  ");
}

TEST(KeywordText, EveryEntryButTheBlankOneIsFoundAtItsOwnIndex) {
  for (int index = 1; index <= kKeywordCount; ++index) {
    std::string_view entry = KeywordText(index);
    ASSERT_EQ(entry.size(), static_cast<std::size_t>(kKeywordWidth)) << index;
    // Trimmed, this entry is empty, and an empty word finds nothing, so it cannot lead back to its
    // own index.
    if (index == kBlankEntry) continue;
    EXPECT_EQ(LookupKeyword(text::UpperText(text::TrimRight(entry))), index) << entry;
  }
}

}  // namespace
}  // namespace dravlo::textfile

namespace dravlo::textfile {
namespace {

TEST(KeywordLookup, AWordWithNulCharactersAtItsEndIsNoKeyword) {
  using namespace std::string_literals;
  EXPECT_EQ(LookupKeyword("GMT\0"s), kNoKeyword);
  EXPECT_EQ(LookupKeyword("C_MENUS\0\0"s), kNoKeyword);
  // Twenty letters and one NUL make 21 characters, the full width of an entry, so the length alone
  // cannot rule this word out: the NUL must differ from the padding blank.
  EXPECT_EQ(LookupKeyword("SCROLLBACKBUFFERSIZE\0"s), kNoKeyword);
  EXPECT_EQ(LookupKeyword("GMT"), 487);
}

}  // namespace
}  // namespace dravlo::textfile
