// SPDX-License-Identifier: MIT
// The shape of the section tables: headings and their order, the keywords of every section in
// text-file order, the way back from a keyword to its setting, and the bytes of the block that
// the settings name.
#include "config/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "config/record.h"
#include "config/value_kinds.h"

namespace dravlo::config {
namespace {

// Walks the section tables and compares what they yield with lists written out by hand here:
// headings, keyword order and unnamed byte ranges. Two helpers flatten the tables, one into
// keywords and one into byte ranges, by the same nesting of section, row and array element, and
// the tests check those flat lists. The reverse lookup from keyword to row is held against the
// same walk. Keyword indexes start at 1, which leaves 0 free to mean that no keyword owns a byte.
bool IsFieldless(int keyword) {
  return std::any_of(std::begin(kFieldlessKeywords), std::end(kFieldlessKeywords),
                     [keyword](Keyword fieldless) { return IndexOf(fieldless) == keyword; });
}

// A run of consecutive keyword indexes, first to last.
using Run = std::pair<int, int>;

struct SectionShape {
  std::string_view heading;
  std::vector<Run> keywords;  // in the order the text file shows the lines
};

// Between 1 and 487 these runs leave out 275, 424 and 476. A run is split wherever the text file
// shows a higher keyword in between, as 426 between 15 and 16. Headings are compared exactly, so
// the blank that ends "FAX " counts.
const std::vector<SectionShape>& ExpectedSections() {
  static const std::vector<SectionShape> sections = {
      {"Screen and colours", {{1, 15}, {426, 426}, {16, 35}}},
      {"Communications", {{36, 47}}},
      {"General Options 1", {{48, 72}}},
      {"General Options 2", {{73, 73}}},
      {"External support", {{74, 85}}},
      {"Toggles left", {{86, 107}}},
      {"Toggles middle", {{108, 117}, {427, 427}, {118, 129}}},
      {"Toggles right", {{421, 423}, {425, 425}, {428, 430}}},
      {"Modem and dialing", {{130, 134}, {431, 435}, {135, 164}}},
      {"Filenames and paths", {{165, 198}, {436, 437}, {199, 203}}},
      {"Ascii transfers", {{204, 213}}},
      {"Zmodem internal", {{214, 224}}},
      {"Internal protocols", {{225, 233}, {438, 438}}},
      {"External protocols", {{234, 245}}},
      {"Protocols", {{246, 247}}},
      {"Terminals", {{248, 264}}},
      {"Hostmode", {{265, 270}, {439, 439}, {271, 274}, {276, 280}}},
      {"Autologin", {{281, 338}}},
      {"Users", {{339, 353}}},
      {"Cost management", {{354, 366}, {440, 441}}},
      {"Various", {{367, 370}, {442, 443}, {487, 487}}},
      {"Point system", {{371, 408}, {420, 420}}},
      {"Auto Request", {{409, 418}}},
      {"BBS list import positions", {{419, 419}}},
      {"FAX ", {{444, 475}, {477, 486}}},
  };
  return sections;
}

// Keeps the order of the runs and does not sort: {1, 15}, {426, 426}, {16, 35} gives 36 keywords
// in which 426 stands between 15 and 16.
std::vector<int> Expand(const std::vector<Run>& runs) {
  std::vector<int> keywords;
  for (auto [first, last] : runs)
    for (int keyword = first; keyword <= last; ++keyword) keywords.push_back(keyword);
  return keywords;
}

// The keyword of every line the section writes, one per array element.
std::vector<int> KeywordsOf(const Section& section) {
  // An array row takes consecutive keywords, so a row with keyword 74 and 12 elements yields 74 to
  // 85.
  std::vector<int> keywords;
  for (const Row& line : section.rows)
    for (int element = 0; element < line.elements; ++element)
      keywords.push_back(line.keyword + element);
  return keywords;
}

struct FieldBytes {
  std::size_t begin;
  std::size_t end;  // one past the last byte
  int keyword;
};

// The ranges come in table order, not by offset, and may pass the end of the block: the tests that
// use them guard their own indexing.
std::vector<FieldBytes> AllFieldBytes() {
  std::vector<FieldBytes> fields;
  for (const Section* section : Sections())
    for (const Row& line : section->rows)
      for (int element = 0; element < line.elements; ++element)
        for (const Token& token : line.Tokens()) {
          // A token's offset counts from the start of its element, so the element's offset is
          // added first.
          std::size_t begin = line.ElementOffset(element) + token.offset;
          fields.push_back({begin, begin + config::FieldSize(token.field), line.keyword + element});
        }
  return fields;
}

TEST(Catalog, SectionsHaveTheirHeadingsAndKeywordOrder) {
  const auto& expected = ExpectedSections();
  const auto sections = Sections();
  // A fatal check, because the loop below indexes both lists by the same `i`.
  ASSERT_EQ(sections.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(std::string(expected[i].heading));
    EXPECT_EQ(sections[i]->heading, expected[i].heading);
    const std::vector<int> keywords = KeywordsOf(*sections[i]);
    EXPECT_EQ(keywords, Expand(expected[i].keywords));
  }
}

TEST(Catalog, EveryKeywordWithASettingIsNamedByExactlyOneLineElement) {
  // One slot more than there are keywords, so that a keyword is its own index and slot 0 stays
  // unused.
  std::array<int, kKeywordCount + 1> named{};
  for (const Section* section : Sections())
    for (int keyword : KeywordsOf(*section)) {
      // Both bounds must hold before the keyword is used as an index, hence the fatal checks.
      ASSERT_GE(keyword, 1);
      ASSERT_LE(keyword, kKeywordCount);
      ++named[static_cast<std::size_t>(keyword)];
    }
  // The count must be exactly 0 or 1, so a keyword named twice fails as well as a missing one, and
  // so does a fieldless keyword that has gained a row.
  for (int keyword = 1; keyword <= kKeywordCount; ++keyword)
    EXPECT_EQ(named[static_cast<std::size_t>(keyword)], IsFieldless(keyword) ? 0 : 1) << keyword;
}

TEST(Catalog, TargetOfLeadsBackToTheLineElementThatNamesTheKeyword) {
  for (const Section* section : Sections())
    for (const Row& line : section->rows)
      for (int element = 0; element < line.elements; ++element) {
        const KeywordTarget target = TargetOf(line.keyword + element);
        // Compares addresses: the lookup has to return the very row object that the section holds,
        // not an equal copy.
        EXPECT_EQ(target.line, &line) << line.keyword + element;
        EXPECT_EQ(target.element, element) << line.keyword + element;
      }
  // Values just outside both ends of the range, and others further off, must give no row.
  for (int keyword : {0, -1, kKeywordCount + 1, 1000})
    EXPECT_EQ(TargetOf(keyword).line, nullptr) << keyword;
  for (Keyword fieldless : kFieldlessKeywords)
    EXPECT_EQ(TargetOf(IndexOf(fieldless)).line, nullptr) << IndexOf(fieldless);
}

TEST(Catalog, FieldsNeverOverlapNorPassTheEndOfTheBlock) {
  std::vector<int> owner(kConfigSize, 0);
  for (const FieldBytes& field : AllFieldBytes()) {
    // `end` is one past the last byte, so it may equal the block size. The check is fatal because
    // the loop below indexes `owner` up to it.
    ASSERT_LE(field.end, kConfigSize) << "keyword " << field.keyword;
    for (std::size_t at = field.begin; at < field.end; ++at) {
      EXPECT_EQ(owner[at], 0) << "byte " << at << " named by keywords " << owner[at] << " and "
                              << field.keyword;
      owner[at] = field.keyword;
    }
  }
}

TEST(Catalog, BytesNamedByNoKeywordAreExactlyTheHeaderAndTheKnownGaps) {
  // Both ends are inclusive, so {1851, 1851} is a single byte.
  const std::vector<std::pair<std::size_t, std::size_t>> gaps = {
      {0, 225},       {970, 973},     {1851, 1851},   {4765, 4785},
      {8697, 8697},   {12072, 12102}, {15699, 15780}, {15853, 15911},
      {15924, 16056}, {16476, 16476}, {16627, 16776},
  };
  std::vector<bool> named(kConfigSize, false);
  // The second bound keeps the index inside `named` even if a field ran past the block.
  for (const FieldBytes& field : AllFieldBytes())
    for (std::size_t at = field.begin; at < field.end && at < kConfigSize; ++at) named[at] = true;

  std::vector<std::pair<std::size_t, std::size_t>> unnamed;
  for (std::size_t at = 0; at < kConfigSize; ++at) {
    if (named[at]) continue;
    // A byte right after the last range extends it, otherwise a new range starts: 970 opens {970,
    // 970}, and 971 to 973 stretch it to {970, 973}.
    if (!unnamed.empty() && unnamed.back().second + 1 == at) {
      unnamed.back().second = at;
    } else {
      unnamed.push_back({at, at});
    }
  }
  EXPECT_EQ(unnamed, gaps);
}

}  // namespace
}  // namespace dravlo::config
