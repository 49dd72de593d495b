// SPDX-License-Identifier: MIT
// Two sides of a configuration merged by setting: what only one side changed is in the merge
// as that side's bytes, what both changed differently is a conflict left as ours holds it, and
// a byte that no setting names is never taken from theirs.
#include "textfile/setting_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/config_builder.h"
#include "support/generators.h"
#include "textfile/keywords.h"

namespace dravlo {
namespace {

using testing::ConfigBuilder;

constexpr std::size_t kHeaderText = 16145;  // the length byte of HeaderText, capacity 60

int Keyword(std::string_view word) {
  return textfile::LookupWord(word);
}

// The block with its check value left out, for comparing merges.
std::string Settings(const config::ConfigRecord& record) {
  return testing::BytesOf(record).substr(config::kCheckValueSize);
}

TEST(SettingMerge, EachSidesChangeIsKeptAndTheConflictStaysAsOurs) {
  const ConfigBuilder base = ConfigBuilder().Lines("C_Menus 30\nC_StatusLine 40\n");
  const config::ConfigRecord ours = ConfigBuilder(base).Lines("C_Menus 32\n").Build();
  const config::ConfigRecord theirs =
      ConfigBuilder(base).Lines("C_Menus 34\nC_StatusLine 49\n").Build();

  const textfile::SettingMerge merge = textfile::MergeBySetting(base.Build(), ours, theirs);

  EXPECT_EQ(Settings(merge.merged),
            Settings(ConfigBuilder(base).Lines("C_Menus 32\nC_StatusLine 49\n").Build()));
  EXPECT_EQ(merge.taken, std::vector<int>{Keyword("C_StatusLine")});
  ASSERT_EQ(merge.conflicts.size(), 1u);
  EXPECT_EQ(merge.conflicts[0].keyword, Keyword("C_Menus"));
  const std::string column(textfile::KeywordText(Keyword("C_Menus")));
  EXPECT_EQ(merge.conflicts[0].base, column + "30");
  EXPECT_EQ(merge.conflicts[0].ours, column + "32");
  EXPECT_EQ(merge.conflicts[0].theirs, column + "34");
  EXPECT_TRUE(merge.unmerged.empty());
  EXPECT_FALSE(merge.Clean());
}

TEST(SettingMerge, ATextNoLineCarriesIsTakenAsItsBytes) {
  // Theirs' HeaderText holds a Ctrl-Z (an import would stop reading there) and leftovers after
  // its length; ours changed another setting.
  const ConfigBuilder base = ConfigBuilder().Text(kHeaderText, "Harbour");
  const config::ConfigRecord theirs = ConfigBuilder(base)
                                          .Text(kHeaderText, "Harbour old town")
                                          .Byte(kHeaderText + 8, 0x1A)
                                          .Byte(kHeaderText, 7)
                                          .Build();
  const config::ConfigRecord ours = ConfigBuilder(base).Lines("C_Menus 31\n").Build();

  const textfile::SettingMerge merge = textfile::MergeBySetting(base.Build(), ours, theirs);

  EXPECT_TRUE(merge.Clean());
  EXPECT_EQ(Settings(merge.merged), Settings(ConfigBuilder(base)
                                                 .Text(kHeaderText, "Harbour old town")
                                                 .Byte(kHeaderText + 8, 0x1A)
                                                 .Byte(kHeaderText, 7)
                                                 .Lines("C_Menus 31\n")
                                                 .Build()));
}

TEST(SettingMerge, OneValueInOtherBytesIsAConflictAndTheSameBytesAreNot) {
  const ConfigBuilder base = ConfigBuilder().Text(kHeaderText, "Harbour town");
  // Both cut it to "Harbour"; theirs' unused end is other bytes.
  const config::ConfigRecord ours = ConfigBuilder(base).Byte(kHeaderText, 7).Build();
  const config::ConfigRecord theirs =
      ConfigBuilder(base).Byte(kHeaderText, 7).Byte(kHeaderText + 9, 'X').Build();

  const textfile::SettingMerge apart = textfile::MergeBySetting(base.Build(), ours, theirs);
  ASSERT_EQ(apart.conflicts.size(), 1u);
  EXPECT_EQ(apart.conflicts[0].ours, apart.conflicts[0].theirs);
  EXPECT_EQ(Settings(apart.merged), Settings(ours));

  const textfile::SettingMerge same = textfile::MergeBySetting(base.Build(), ours, ours);
  EXPECT_TRUE(same.Clean());
  EXPECT_EQ(Settings(same.merged), Settings(ours));
}

TEST(SettingMerge, BytesNoSettingNamesAreNeverTakenFromTheirs) {
  std::size_t unnamed = testing::HeaderSize();
  while (testing::IsNamed(unnamed)) ++unnamed;
  ASSERT_FALSE(testing::IsNamed(unnamed + 1));
  const ConfigBuilder base;
  // Theirs changed two bytes no setting names; ours holds the same change of the second.
  const config::ConfigRecord ours = ConfigBuilder(base).Byte(unnamed + 1, 9).Build();
  const config::ConfigRecord theirs =
      ConfigBuilder(base).Byte(unnamed, 7).Byte(unnamed + 1, 9).Lines("C_Menus 31\n").Build();

  const textfile::SettingMerge merge = textfile::MergeBySetting(base.Build(), ours, theirs);

  ASSERT_EQ(merge.unmerged.size(), 1u);
  EXPECT_EQ(merge.unmerged[0].offset, unnamed);
  EXPECT_EQ(merge.unmerged[0].size, 1u);
  EXPECT_TRUE(merge.conflicts.empty());
  EXPECT_EQ(Settings(merge.merged),
            Settings(ConfigBuilder(base).Byte(unnamed + 1, 9).Lines("C_Menus 31\n").Build()));
}

}  // namespace
}  // namespace dravlo
