// SPDX-License-Identifier: MIT
#include "textfile/nearest_keyword.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/catalog.h"
#include "text/strings.h"
#include "textfile/keywords.h"

namespace dravlo::textfile {
namespace {

TEST(KeywordDistance, CountsEditsAndSwapsOfNeighboursWithoutCase) {
  struct Case {
    std::string a, b;
    std::size_t distance;
  };
  const std::vector<Case> cases = {
      {"", "", 0},
      {"", "abc", 3},
      {"abc", "", 3},
      {"C_Menus", "c_MENUS", 0},
      {"C_Menu", "C_Menus", 1},
      {"C_Mneus", "C_Menus", 1},  // two neighbours swapped
      {"kitten", "sitting", 3},
      {"ab", "ba", 1},
      {"abcd", "badc", 2},
      {"Device_11", "Device__1", 1},
      {"Device_11", "Device_10", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeywordDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(KeywordDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(NearestKeyword, SuggestsOnlyASettingClearlyNearest) {
  struct Case {
    std::string word;
    std::string suggested;  // empty: nothing
  };
  const std::vector<Case> cases = {
      {"C_Menu", "C_Menus"},
      {"c_menu", "C_Menus"},
      {"C_Mneus", "C_Menus"},
      {"ScrolBackBufferSize", "ScrollBackBufferSize"},
      {"ScrlBackBuferSize", "ScrollBackBufferSize"},  // three away, in a long word
      {"Sond", "Sound"},
      {"Device_11", ""},      // as near to Device_10 as to Device__1
      {"InitString__7", ""},  // one away from each of the five
      {"C_Mn", ""},           // three away, in a word of four
      {"Snd", ""},            // two away, in a word of three
      {"UseComposr", ""},     // the nearest keyword has no setting
      {"Xyzzy", ""},
      {std::string(80, 'A'), ""},
  };
  for (const Case& c : cases) {
    const int nearest = NearestKeyword(c.word);
    const std::string name =
        nearest == kNoKeyword ? std::string() : std::string(text::TrimRight(KeywordText(nearest)));
    EXPECT_EQ(name, c.suggested) << c.word;
  }
}

// The rule itself, against every keyword: a suggestion is within reach and nearer than every
// other setting's keyword, and a word one edit away from exactly one setting gets it.
TEST(NearestKeyword, AgreesWithTheDistanceOverTheWholeTable) {
  for (int index = 1; index <= kKeywordCount; ++index) {
    if (config::TargetOf(index).line == nullptr) continue;
    std::string word(text::TrimRight(KeywordText(index)));
    word.pop_back();  // one character short
    if (LookupWord(word) != kNoKeyword) continue;
    int within = 0;
    int only = kNoKeyword;
    for (int other = 1; other <= kKeywordCount; ++other) {
      if (config::TargetOf(other).line == nullptr) continue;
      if (KeywordDistance(word, text::TrimRight(KeywordText(other))) <= 1) {
        ++within;
        only = other;
      }
    }
    EXPECT_EQ(NearestKeyword(word), within == 1 ? only : kNoKeyword) << word;
  }
}

// The same rule, worked out the long way for mistyped keywords and random words: the search's
// short cuts (rows cut at the bound, keywords ruled out by their characters) change no answer.
TEST(NearestKeyword, AgreesWithEveryDistanceForMistypedAndRandomWords) {
  std::mt19937 random(26);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
  auto letter = [&] { return letters[random() % letters.size()]; };
  for (int round = 0; round < 3000; ++round) {
    std::string word;
    if (round % 3 == 0) {
      word.resize(1 + random() % 16);
      for (char& c : word) c = letter();
    } else {
      const int index = 1 + static_cast<int>(random() % kKeywordCount);
      word = std::string(text::TrimRight(KeywordText(index)));
      for (unsigned edits = 1 + random() % 3; edits > 0 && !word.empty(); --edits) {
        const std::size_t at = random() % word.size();
        switch (random() % 3) {
          case 0:
            word.erase(at, 1);
            break;
          case 1:
            word.insert(at, 1, letter());
            break;
          default:
            word[at] = letter();
        }
      }
    }
    if (word.empty() || LookupWord(word) != kNoKeyword) continue;
    std::size_t least = SIZE_MAX;
    int nearest = kNoKeyword;
    int atLeast = 0;
    for (int other = 1; other <= kKeywordCount; ++other) {
      if (config::TargetOf(other).line == nullptr) continue;
      const std::size_t distance = KeywordDistance(word, text::TrimRight(KeywordText(other)));
      if (distance < least) {
        least = distance;
        nearest = other;
        atLeast = 1;
      } else if (distance == least) {
        ++atLeast;
      }
    }
    const bool clear = least <= SuggestionReach(word.size()) && atLeast == 1;
    EXPECT_EQ(NearestKeyword(word), clear ? nearest : kNoKeyword) << word;
  }
}

}  // namespace
}  // namespace dravlo::textfile
