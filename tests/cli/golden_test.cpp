// SPDX-License-Identifier: MIT
// The bundled sample, exported: compared byte for byte with the committed text, which was
// checked line by line against the layout of every section.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

using GoldenTest = CliTest;

const std::string kSample = std::string(DRAVLO_SOURCE_DIR) + "/examples/CORVANE.CFG";
const std::string kGolden = std::string(DRAVLO_SOURCE_DIR) + "/tests/golden/SAMPLE.TXT";

TEST_F(GoldenTest, TheSampleExportsToTheCommittedText) {
  WriteFile("CORVANE.CFG", ReadFileBytes(kSample));
  RunResult result = Run({"E", "CORVANE.CFG", "CONFIG.TXT"});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string text = ReadFile("CONFIG.TXT");
  const std::string golden = ReadFileBytes(kGolden);
  ASSERT_EQ(text.size(), golden.size());
  EXPECT_TRUE(text == golden) << "the export of the sample differs from tests/golden/SAMPLE.TXT";
  // Its first line is "%", its last line is empty, and the line before is the last fax line.
  EXPECT_EQ(text.substr(0, 3), "%\r\n");
  EXPECT_TRUE(text.ends_with("\r\nFaxNum               +47 55 111111\r\n\r\n"));
}

TEST_F(GoldenTest, ImportingTheSampleExportGivesBackTheSampleByteForByte) {
  WriteFile("CORVANE.CFG", ReadFileBytes(kSample));
  WriteFile("CONFIG.TXT", ReadFileBytes(kGolden));
  RunResult result = Run({"I"});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == ReadFileBytes(kSample));
}

TEST_F(GoldenTest, TheSampleIsWhatTheSampleToolWrites) {
  const std::string written = PathOf("SAMPLE.CFG").string();
  ASSERT_EQ(std::system((std::string(MAKE_SAMPLE_BINARY) + " '" + written + "'").c_str()), 0);
  EXPECT_TRUE(ReadFileBytes(written) == ReadFileBytes(kSample));
}

TEST_F(GoldenTest, TwoExportsOfTheSameFileOnTheSameDayAreIdentical) {
  WriteFile("CORVANE.CFG", ReadFileBytes(kSample));
  ASSERT_EQ(Run({"E", "CORVANE.CFG", "ONE.TXT"}).exitCode, 0);
  ASSERT_EQ(Run({"E", "CORVANE.CFG", "TWO.TXT"}).exitCode, 0);
  std::string one = ReadFile("ONE.TXT");
  std::string two = ReadFile("TWO.TXT");
  // Only the import hint names the text file.
  one.replace(one.find("ONE.TXT"), 7, "TWO.TXT");
  EXPECT_TRUE(one == two);
}

}  // namespace
}  // namespace dravlo::testing
