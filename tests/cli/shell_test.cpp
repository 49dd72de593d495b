#include <gtest/gtest.h>

#include "cli/cli_harness.h"

namespace dravlo::testing {
namespace {

using ShellTest = CliTest;

TEST_F(ShellTest, WrongArgumentCountsAndCommandsShowTheUsage) {
  const std::vector<std::vector<std::string>> calls = {
      {}, {"E", "a", "b", "c"}, {"x"}, {"\x82"}, {""}};
  for (const auto& call : calls) {
    RunResult result = Run(call);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, BannerBytes() + UsageBytes());
  }
  EXPECT_TRUE(Listing().empty());
}

}  // namespace
}  // namespace dravlo::testing
