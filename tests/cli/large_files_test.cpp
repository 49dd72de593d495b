// SPDX-License-Identifier: MIT
// Text files far larger than the memory the import may use: read under a 64 MiB address-space
// limit, they import (or fail with their error report) as a small file would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

using LargeFilesTest = CliTest;

constexpr long kAddressSpace = 64L * 1024 * 1024;

RunOptions Limited() {
  RunOptions options;
  options.addressSpaceLimit = kAddressSpace;
  return options;
}

TEST_F(LargeFilesTest, A120MegabyteTextOfValidLinesImportsIn64MiB) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
  WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
  // 500,000 setting lines of 240 characters, the value far out at column 237, and one more
  // line whose value must be the one stored.
  const std::string line = "C_Menus" + std::string(229, ' ') + "31\r\n";
  ASSERT_EQ(line.size(), 240u);
  constexpr int kLines = 500000;
  {
    std::ofstream out(PathOf("CONFIG.TXT"), std::ios::binary);
    std::string block;
    for (int n = 0; n < 1000; ++n) block += line;
    for (int n = 0; n < kLines / 1000; ++n)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out << "C_Menus 42\r\n";
    ASSERT_TRUE(out.good());
  }
  ASSERT_GE(std::filesystem::file_size(PathOf("CONFIG.TXT")), 120'000'000u);

  RunResult result = Run({"I"}, Limited());

  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(result.output.ends_with("\b\b\b\b    \r\nWriting   : CORVANE.CFG\r\n\r\n"))
      << result.output.substr(result.output.size() -
                              std::min<std::size_t>(result.output.size(), 200));
  EXPECT_EQ(ReadFile("CORVANE.CFG"), BytesOf(ConfigBuilder().Byte(333, 42).Build()));
}

TEST_F(LargeFilesTest, A300MegabyteLineOfNulBytesIsOneUnknownLineIn64MiB) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
  const std::string original = BytesOf(ConfigBuilder().Byte(333, 7).Build());
  WriteFile("CORVANE.CFG", original);
  WriteFile("CONFIG.TXT", "");
  std::filesystem::resize_file(PathOf("CONFIG.TXT"), 300'000'000);  // sparse: NUL bytes

  RunResult result = Run({"I"}, Limited());

  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : CORVANE.CFG\r\n" +
                               "Importing : CONFIG.TXT      \b\b\b\b   1" +
                               "\r\nError in Line 1:\r\n" + std::string(255, '\0') + "\r\n" +
                               "\b\b\b\b    \r\n\r\nCorrect error(s) and run DRAVLO again\r\n\r\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG"), original);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
}

}  // namespace
}  // namespace dravlo::testing
