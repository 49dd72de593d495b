// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "cli/cli_harness.h"
#include "config/container.h"
#include "config/record.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

using ExamplesTest = CliTest;

// Reads from the source tree, so the test covers the examples as they are kept there.
std::string SourceFile(const std::string& name) {
  return ReadFileBytes(std::string(DRAVLO_SOURCE_DIR) + "/examples/" + name);
}

// A wrong size is reported, yet the copy stays within both buffers because it takes the smaller of
// the two lengths.
config::ConfigRecord RecordOf(const std::string& bytes) {
  config::ConfigRecord record;
  EXPECT_EQ(bytes.size(), config::kConfigSize);
  std::copy_n(bytes.begin(), std::min(bytes.size(), config::kConfigSize), record.Bytes().begin());
  return record;
}

// The partial text file changes its six settings and the check value, and no other byte.
TEST_F(ExamplesTest, PartialTextFileChangesOnlyItsSettings) {
  const std::string sample = SourceFile("CORVANE.CFG");
  WriteFile("CORVANE.CFG", sample);
  WriteFile("colours-and-modem.txt", SourceFile("colours-and-modem.txt"));

  RunResult result = Run({"I", "CORVANE.CFG", "colours-and-modem.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.output;

  // The expected file is the sample with the six settings applied by hand, without going through
  // the import.
  config::ConfigRecord expected = RecordOf(sample);
  struct ByteSetting {
    std::size_t offset;
    std::uint8_t value;
  };
  const ByteSetting colours[] = {
      {328, 30},   // C_Information
      {330, 15},   // C_Terminal
      {331, 113},  // C_StatusLine
      {333, 31},   // C_Menus
      {340, 79},   // C_MenuBar
  };
  for (const ByteSetting& colour : colours) {
    // If the sample already held the value, an import that skipped this setting would go
    // unnoticed.
    ASSERT_NE(expected.Byte(colour.offset), colour.value) << "the sample already holds it";
    expected.SetByte(colour.offset, colour.value);
  }
  // InitString__1, Text[50]: the underscores of the file are stored as blanks.
  ASSERT_NE(expected.Text(1857), "AT&F1&C1&D2 X4 S0=0|");
  expected.SetText(1857, 50, "AT&F1&C1&D2 X4 S0=0|");
  // Must come after the last change, since the check value depends on the settings.
  config::StoreCheck(expected);

  const std::string written = ReadFile("CORVANE.CFG");
  const std::string wanted = BytesOf(expected);
  // The loop indexes both strings by the same offset, so their sizes must agree first.
  ASSERT_EQ(written.size(), wanted.size());
  // Collects the differing offsets, so a failure reads like " 328 333" instead of two binary
  // dumps.
  std::string wrongOffsets;
  for (std::size_t offset = 0; offset < wanted.size(); ++offset)
    if (written[offset] != wanted[offset]) wrongOffsets.append(" ").append(std::to_string(offset));
  EXPECT_EQ(wrongOffsets, "") << "bytes not as expected at these offsets";
}

}  // namespace
}  // namespace dravlo::testing
