// SPDX-License-Identifier: MIT
// What the bundled sample holds, so that its golden export and import can see a mistake in the
// setting tables: a token swapped with another in a record, a rest-of-line text read as its
// first word, an empty text written in the wrong form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/record.h"
#include "support/config_builder.h"
#include "text/strings.h"
#include "textfile/keywords.h"
#include "unit/sample_record.h"

namespace dravlo {
namespace {

std::string NameOf(const config::Row& line, int element) {
  return std::string(text::TrimRight(textfile::KeywordText(line.keyword + element)));
}

// The texts of the tokens of one element, as the export writes them, one blank between two.
std::vector<std::string> TokenTexts(const config::ConfigRecord& record, const config::Row& line,
                                    int element) {
  std::string value;
  config::AppendValueText(record, line, element, value);
  if (line.trailing == config::Trailing::Blank && value.ends_with(' ')) value.pop_back();
  std::vector<std::string> texts;
  std::size_t start = 0;
  for (std::size_t blank; (blank = value.find(' ', start)) != std::string::npos; start = blank + 1)
    texts.push_back(value.substr(start, blank - start));
  texts.push_back(value.substr(start));
  return texts;
}

template <typename Visit>
void ForEachLine(Visit visit) {
  for (const config::Section* section : config::Sections())
    for (const config::Row& line : section->rows) visit(line);
}

TEST(Sample, EveryTwoTokensOfARecordDifferInSomeElement) {
  const config::ConfigRecord sample = testing::SampleRecord();
  ForEachLine([&sample](const config::Row& line) {
    if (!line.IsMultiToken()) return;
    std::vector<std::vector<std::string>> elements;
    for (int element = 0; element < line.elements; ++element) {
      elements.push_back(TokenTexts(sample, line, element));
      ASSERT_EQ(elements.back().size(), line.tokens.size()) << NameOf(line, element);
    }
    for (std::size_t i = 0; i < line.tokens.size(); ++i)
      for (std::size_t j = i + 1; j < line.tokens.size(); ++j)
        EXPECT_TRUE(std::any_of(elements.begin(), elements.end(),
                                [i, j](const auto& texts) { return texts[i] != texts[j]; }))
            << NameOf(line, 0) << ": tokens " << i + 1 << " and " << j + 1
            << " are equal in every element";
  });
}

// In a record of one element only one text can be empty while the tokens stay apart.
TEST(Sample, EveryNeverEmptyTextOfARecordIsEmptyInSomeElement) {
  const config::ConfigRecord sample = testing::SampleRecord();
  ForEachLine([&sample](const config::Row& line) {
    if (!line.IsMultiToken()) return;
    int neverEmpty = 0;
    int emptyInSomeElement = 0;
    for (std::size_t i = 0; i < line.tokens.size(); ++i) {
      if (line.tokens[i].field.form != config::TextForm::NeverEmpty) continue;
      ++neverEmpty;
      bool empty = false;
      for (int element = 0; element < line.elements; ++element)
        empty = empty || TokenTexts(sample, line, element)[i] == "_";
      if (empty) ++emptyInSomeElement;
    }
    if (line.elements == 1) {
      EXPECT_EQ(emptyInSomeElement, neverEmpty == 0 ? 0 : 1) << NameOf(line, 0);
    } else {
      EXPECT_EQ(emptyInSomeElement, neverEmpty) << NameOf(line, 0);
    }
  });
}

TEST(Sample, EveryTextReadFromTheRestOfTheLineHoldsAnInnerBlank) {
  const config::ConfigRecord sample = testing::SampleRecord();
  ForEachLine([&sample](const config::Row& line) {
    if (line.IsMultiToken() || line.source != config::Source::RestOfLine) return;
    for (int element = 0; element < line.elements; ++element) {
      const std::string_view stored =
          text::TrimRight(text::TrimLeft(sample.Text(line.ElementOffset(element))));
      EXPECT_NE(stored.find(' '), std::string_view::npos) << NameOf(line, element);
    }
  });
}

}  // namespace
}  // namespace dravlo
