// SPDX-License-Identifier: MIT
// Text from a file shown on a terminal whose character set is not UTF-8 (cron, `LC_ALL=C`
// scripts, minimal root shells): its control characters arrive as visible characters, never as
// the controls themselves. script(1) gives the binary a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

class TerminalTest : public CliTest {
 protected:
  // The run on a terminal of its own, in the C locale; what the terminal received.
  RunResult RunOnATerminal(const std::vector<std::string>& arguments) {
    RunOptions options;
    options.wrapper = {ToolPath("sh"), "-c",
                       "exec '" + ToolPath("script") + "' -qec \"$0 $*\" /dev/null </dev/null"};
    return Run(arguments, options);
  }
};

// A title, a bell, a clear screen, a CSI of an 8-bit terminal (155), a tab and a DEL, then a
// fake message.
const std::string kHostile =
    "\x1B]0;owned\x07\x1B[2J\x9B"
    "31mImport finished OK\tx\x7F";
const std::string kVisible = "^[]0;owned^G^[[2JM-^[31mImport finished OK^Ix^?";

TEST_F(TerminalTest, AnEchoedLineOrADryRunsLineCannotControlATerminalInTheCLocale) {
  if (ToolPath("script").empty() || ToolPath("sh").empty())
    GTEST_SKIP() << "script(1) (util-linux) is missing; it gives the binary a terminal";
  WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
  WriteFile("CONFIG.TXT", "C_Menus 31\r\n" + kHostile + "\r\n");
  RunResult echoed = RunOnATerminal({"I"});
  EXPECT_NE(echoed.output.find("Error in Line 2:"), std::string::npos) << echoed.output;
  EXPECT_NE(echoed.output.find(kVisible), std::string::npos) << echoed.output;
  EXPECT_EQ(echoed.output.find('\x1B'), std::string::npos);
  EXPECT_EQ(echoed.output.find('\x9B'), std::string::npos);

  WriteFile("CONFIG.TXT", "EditorName " + kHostile + "\r\n");
  RunResult dryRun = RunOnATerminal({"-n", "I"});
  EXPECT_NE(dryRun.output.find("+EditorName           ^[]0;owned^G"), std::string::npos)
      << dryRun.output;
  EXPECT_EQ(dryRun.output.find('\x1B'), std::string::npos);

  // To a pipe the bytes stay as they are.
  WriteFile("CONFIG.TXT", "C_Menus 31\r\n" + kHostile + "\r\n");
  EXPECT_NE(Run({"I"}).output.find("\r\n" + kHostile + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace dravlo::testing
