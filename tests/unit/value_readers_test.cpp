// SPDX-License-Identifier: MIT
// The import's readers as the kinds' own tests (kinds_test.cpp) do not see them: the one-pass
// store of a text gives the bytes of the block's own operations, and the usual words of a text
// file are read where they stand.
#include "config/value_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/values.h"

namespace dravlo::config {
namespace {

// Near the end of the block the text is cut to the bytes left, and past it nothing is stored.
constexpr std::size_t kOffsets[] = {300, kConfigSize - 12, kConfigSize - 2, kConfigSize - 1,
                                    kConfigSize};

// The text's one pass is the block's SetText, then each `_` of the text stored made a blank where
// asked: the word cut to the capacity and the block, the bytes after the text left as they were.
TEST(ValueReaders, ATextIsStoredAsSetTextStoresIt) {
  std::mt19937 random(18);
  ConfigRecord start;
  for (std::uint8_t& byte : start.Bytes()) byte = static_cast<std::uint8_t>(random());
  std::vector<std::string> words = {"", "_", " ", "__", "a_b", "_a_", std::string(300, '_')};
  const std::string alphabet = "_ $-09aZ\x80\xFF\t";
  for (int n = 0; n < 200; ++n) {
    std::string word(random() % 40, ' ');
    for (char& c : word) c = alphabet[random() % alphabet.size()];
    words.push_back(word);
  }
  for (const std::size_t capacity : {0, 1, 5, 30, 255})
    for (const bool underscores : {false, true})
      for (const std::string& word : words)
        for (const std::size_t at : kOffsets) {
          ConfigRecord byRule = start;
          byRule.SetText(at, capacity, word);
          if (underscores) text::UnderscoreValueInPlace(byRule.TextCharacters(at));
          ConfigRecord stored = start;
          kinds::StoreText(stored, at, capacity, word, underscores);
          ASSERT_TRUE(stored == byRule) << "\"" << word << "\" in " << capacity
                                        << (underscores ? " with `_`" : "") << " at " << at;
        }
}

// The usual words are read in place.
TEST(ValueReaders, TheUsualWordsAreReadInPlace) {
  ConfigRecord record;
  for (const auto& [field, word] :
       std::vector<std::pair<Field, std::string_view>>{{kByte, "0"},
                                                       {kWord, "65535"},
                                                       {kInt16, "-32768"},
                                                       {kInt32, "-123456789"},
                                                       {kBool, "True"},
                                                       {kBool, "false"},
                                                       {kChar, "_"}}) {
    EXPECT_NE(readers::ReadInPlace(record, 0, field, Place::InRecord, word.data(),
                                   word.data() + word.size())
                  .stop,
              nullptr)
        << word;
  }
}

}  // namespace
}  // namespace dravlo::config
