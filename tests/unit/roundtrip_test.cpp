// SPDX-License-Identifier: MIT
// Export, then import of the unchanged text, over many generated configurations: a clean one
// comes back byte for byte, and imported into another generated block (same header) it makes
// that block export the very same text without touching a byte that no keyword names; a wild
// one never loses a byte that no keyword names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "config/record.h"
#include "platform/clock.h"
#include "support/generators.h"
#include "support/text_difference.h"
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo {
namespace {

using testing::ConfigGenerator;
using testing::FirstDifferentLine;

// 10,000 configurations of each kind, in blocks of 1,000 that the test runner can run side by
// side.
constexpr int kBlocks = 10;
constexpr int kPerBlock = 1000;
constexpr std::uint64_t kCleanSeeds = 0x10000;
constexpr std::uint64_t kWildSeeds = 0x20000;
constexpr std::uint64_t kOtherSeeds = 0x30000;  // the blocks the clean texts are crossed into
constexpr platform::Date kExportDate{2, 12, 2026};

std::string ExportOf(const config::ConfigRecord& record) {
  return textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", kExportDate);
}

// The exported line of `keyword`, without its line end.
std::string_view LineOf(std::string_view text, int keyword) {
  const std::string head = "\r\n" + std::string(textfile::KeywordText(keyword));
  const std::size_t start = text.find(head);
  if (start == std::string_view::npos) return "(no line)";
  const std::size_t end = text.find("\r\n", start + 2);
  return text.substr(start + 2, end - start - 2);
}

std::string Difference(std::uint64_t seed, std::size_t offset, const config::ConfigRecord& before,
                       const config::ConfigRecord& after, std::string_view text) {
  std::ostringstream out;
  out << "configuration of seed " << seed << ": byte " << offset << " was "
      << int{before.Byte(offset)} << ", became " << int{after.Byte(offset)} << "; ";
  const int keyword = testing::NamingKeywords()[offset];
  if (keyword == 0) {
    out << "no keyword names it";
  } else {
    out << "keyword " << keyword << ", line [" << LineOf(text, keyword) << "]";
  }
  return out.str();
}

// Remembers the first line whose keyword is not found.
class FirstUnknownLine final : public textfile::ImportObserver {
 public:
  void LineRead(std::int16_t) override {}
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    if (report.empty()) report = "line " + std::to_string(counter) + " [" + std::string(line) + "]";
  }
  void FieldlessKeyword(int) override {}

  std::string report;
};

TEST(RoundTrip, GeneratorIsReproducibleFromItsSeed) {
  ConfigGenerator first(42);
  ConfigGenerator again(42);
  ConfigGenerator other(43);
  const config::ConfigRecord clean = first.Clean();
  EXPECT_EQ(clean, again.Clean());
  EXPECT_NE(clean, other.Clean());
  const config::ConfigRecord wild = first.Wild();
  EXPECT_EQ(wild, again.Wild());
  EXPECT_NE(wild, other.Wild());
}

class RoundTripBlock : public ::testing::TestWithParam<int> {
 protected:
  std::uint64_t FirstSeed(std::uint64_t base) const {
    return base + static_cast<std::uint64_t>(GetParam()) * kPerBlock;
  }
};

TEST_P(RoundTripBlock, CleanConfigurationsComeBackByteForByte) {
  const std::uint64_t first = FirstSeed(kCleanSeeds);
  for (std::uint64_t seed = first; seed < first + kPerBlock; ++seed) {
    const config::ConfigRecord original = ConfigGenerator(seed).Clean();
    const std::string text = ExportOf(original);
    config::ConfigRecord record = original;
    FirstUnknownLine unknown;
    ASSERT_TRUE(textfile::ImportText(record, text, &unknown))
        << "configuration of seed " << seed << ": keyword not found on " << unknown.report;
    if (auto offset = testing::FirstDifference(original, record))
      FAIL() << Difference(seed, *offset, original, record, text);

    // Into a block that held other values everywhere, so that a value the import failed to
    // store cannot pass for one it stored.
    const config::ConfigRecord other =
        testing::WithHeaderOf(ConfigGenerator(seed + kOtherSeeds).Clean(), original);
    config::ConfigRecord crossed = other;
    ASSERT_TRUE(textfile::ImportText(crossed, text, nullptr)) << "seed " << seed;
    if (auto offset = testing::FirstUnnamedDifference(other, crossed))
      FAIL() << Difference(seed, *offset, other, crossed, text);
    const std::string crossedText = ExportOf(crossed);
    if (crossedText != text)
      FAIL() << "configuration of seed " << seed << " imported into the one of seed "
             << seed + kOtherSeeds << ": " << FirstDifferentLine(text, crossedText);
  }
}

TEST_P(RoundTripBlock, WildConfigurationsKeepEveryByteNoKeywordNames) {
  const std::uint64_t first = FirstSeed(kWildSeeds);
  for (std::uint64_t seed = first; seed < first + kPerBlock; ++seed) {
    const config::ConfigRecord original = ConfigGenerator(seed).Wild();
    const std::string text = ExportOf(original);
    config::ConfigRecord record = original;
    textfile::ImportText(record, text, nullptr);  // stray line ends may split lines
    if (auto offset = testing::FirstUnnamedDifference(original, record))
      FAIL() << Difference(seed, *offset, original, record, text);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTripBlock, ::testing::Range(0, kBlocks));

}  // namespace
}  // namespace dravlo
