// SPDX-License-Identifier: MIT
// The head of the text file: the date line, the names and the version text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/config_builder.h"
#include "textfile/export.h"

namespace dravlo {
namespace {

using testing::ConfigBuilder;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(ExportHead, TheDateLineHasNoLeadingZerosAndTheFullYear) {
  struct Row {
    long long epochSeconds;
    const char* line;
  };
  const Row rows[] = {
      {762825600, "% Exported 5-Mar-1994"},    // 1994-03-05 00:00 UTC
      {1767225599, "% Exported 31-Dec-2025"},  // 2025-12-31 23:59:59 UTC
      {0, "% Exported 1-Jan-1970"},
  };
  const config::ConfigRecord record = ConfigBuilder().Build();
  for (const Row& row : rows) {
    const platform::Date date = platform::DateOfEpochSeconds(row.epochSeconds).value();
    EXPECT_EQ(LinesOf(textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", date))[4],
              row.line);
  }
}

TEST(ExportHead, ASourceDateEpochWhoseDateCannotBeShownIsIgnored) {
  // 18 digits lie past the year 9999: the clock's date is used, as for a malformed value.
  EXPECT_FALSE(platform::DateOfEpochSeconds(999999999999999999).has_value());
  EXPECT_FALSE(platform::DateOfEpochSeconds(253402300800).has_value());  // 10000-01-01
  EXPECT_EQ(platform::DateOfEpochSeconds(253402300799).value().year, 9999);

  const char* saved = std::getenv("SOURCE_DATE_EPOCH");
  const std::string kept = saved != nullptr ? saved : "";
  unsetenv("SOURCE_DATE_EPOCH");
  const platform::Date clock = platform::Today();
  setenv("SOURCE_DATE_EPOCH", "999999999999999999", 1);
  const platform::Date ignored = platform::Today();
  if (saved != nullptr) {
    setenv("SOURCE_DATE_EPOCH", kept.c_str(), 1);
  } else {
    unsetenv("SOURCE_DATE_EPOCH");
  }
  EXPECT_EQ(ignored.year, clock.year);
  EXPECT_EQ(ignored.month, clock.month);
}

TEST(ExportHead, NamesAndVersionTextStandInLinesFourAndThirteen) {
  const config::ConfigRecord record = ConfigBuilder().Version("1.51").Build();
  const auto lines = LinesOf(textfile::ExportText(record, "A.CFG", "B.TXT", {2, 12, 2026}));
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[3], "% Configuration Exported from A.CFG Version 1.51");
  EXPECT_EQ(lines[12], "% To Import from this file: DRAVLO15 I A.CFG B.TXT");
  EXPECT_EQ(lines[1],
            "% --- DRAVLO \xFE Corvane easy configuration \xFE Another Corvane utility ---");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20], "");  // the empty line before the first heading
  EXPECT_EQ(lines[21], "% Screen and colours");
  EXPECT_EQ(lines[22], "%------------------| |-->");
}

TEST(ExportHead, AnEmptyVersionTextEndsLineFourWithTheBlank) {
  const config::ConfigRecord record = ConfigBuilder().Version("").Build();
  EXPECT_EQ(LinesOf(textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", {2, 12, 2026}))[3],
            "% Configuration Exported from CORVANE.CFG Version ");
}

TEST(ExportHead, AVersionTextIsWrittenByItsLengthByteEvenPastItsRoom) {
  // Length 200 reaches far past the header's own stretch; it is still only inside the block.
  const std::string long_version(200, 'v');
  const config::ConfigRecord record = ConfigBuilder().Version(long_version).Build();
  EXPECT_EQ(LinesOf(textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", {2, 12, 2026}))[3],
            "% Configuration Exported from CORVANE.CFG Version " + long_version);
}

}  // namespace
}  // namespace dravlo

namespace dravlo {
namespace {

TEST(ExportTexts, ALengthByteOverTheCapacityIsWrittenButNeverPastTheBlock) {
  // FaxNum is a Text[24] at 16600: a length byte of 255 would reach 80 bytes past the block.
  testing::ConfigBuilder builder;
  builder.Byte(16600, 255);
  for (std::size_t at = 16601; at < config::kConfigSize; ++at) builder.Byte(at, 'n');
  // HeaderText is a Text[76] at 16145 whose length byte says 100: written whole.
  builder.Byte(16145, 100);
  for (std::size_t at = 16146; at < 16246; ++at) builder.Byte(at, 'h');
  const std::string text =
      textfile::ExportText(builder.Build(), "CORVANE.CFG", "CONFIG.TXT", {2, 12, 2026});
  EXPECT_NE(text.find("\r\nFaxNum               " + std::string(176, 'n') + "\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nHeaderText           " + std::string(100, 'h') + "\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace dravlo
