// SPDX-License-Identifier: MIT
// Every run that fails says why on standard error, in a line that starts with "dravlo: ",
// whatever the console showed and with -q too, so that a script that keeps standard output out
// of the way still learns it; a run that succeeds keeps its standard error as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

using FailureReasonsTest = CliTest;

constexpr std::size_t kCMenus = 333;
const std::string kTryHelp = "Try 'dravlo --help' for more information.\n";

TEST_F(FailureReasonsTest, EveryFailingRunSaysWhyOnStandardErrorWithQuiet) {
  const std::string valid = BytesOf(ConfigBuilder().Separators().Byte(kCMenus, 30).Build());
  WriteFile("CORVANE.CFG", valid);
  std::string bad = valid;
  bad[500] = static_cast<char>(bad[500] ^ 1);
  WriteFile("BAD.CFG", bad);
  WriteFile("SHORT.CFG", valid.substr(0, 16776));
  WriteFile("OLD.CFG", valid.substr(0, 15580));
  WriteFile("ONE.CFG", "x");
  WriteFile("CRYPT.CFG", BytesOf(ConfigBuilder().EncryptionMark(1).Build()));
  WriteFile("T.TXT", "C_Menus 31\r\nC_Menu 3\r\nC_Menus 300\r\n");
  WriteFile("WARNS.TXT", "C_Menus 300\r\n");

  struct Case {
    std::vector<std::string> arguments;
    std::string stdoutTo;  // standard output goes there
    int exitCode;
    std::string errors;
  };
  const std::vector<Case> cases = {
      {{"-q", "E", "BAD.CFG", "X.TXT"},
       "/dev/null",
       1,
       "dravlo: BAD.CFG: check value does not match\n"},
      {{"-q", "I", "BAD.CFG", "T.TXT"},
       "/dev/null",
       1,
       "dravlo: BAD.CFG: check value does not match\n"},
      {{"-q", "E", "SHORT.CFG"},
       "/dev/null",
       1,
       "dravlo: SHORT.CFG: 16776 bytes, not the 16777 of a configuration version 1.51\n"},
      {{"-q", "E", "OLD.CFG"},
       "/dev/null",
       1,
       "dravlo: OLD.CFG: 15580 bytes, a configuration of version 1.2, not 1.51\n"},
      {{"-q", "E", "ONE.CFG"},
       "/dev/null",
       1,
       "dravlo: ONE.CFG: 1 byte, not the 16777 of a configuration version 1.51\n"},
      {{"-q", "E", "CRYPT.CFG"}, "/dev/null", 1, "dravlo: CRYPT.CFG: encrypted\n"},
      // The line in error, then the warning of the line after it.
      {{"-q", "I", "CORVANE.CFG", "T.TXT"},
       "/dev/null",
       1,
       "dravlo: T.TXT:2: unknown keyword C_Menu; did you mean C_Menus?\n"
       "dravlo: T.TXT:3: C_Menus: \"300\" stored as 44; set before on line 1, this line wins\n"},
      {{"-q", "--strict", "I", "CORVANE.CFG", "WARNS.TXT"},
       "/dev/null",
       1,
       "dravlo: WARNS.TXT:1: C_Menus: \"300\" stored as 44\n"
       "dravlo: --strict: 1 warning, nothing written\n"},
      {{"-q", "exprot"}, "/dev/null", 1, "dravlo: unknown command exprot\n" + kTryHelp},
      {{"-q"}, "/dev/null", 1, "dravlo: missing command\n" + kTryHelp},
      {{"-q", "E", "A.CFG", "B.TXT", "C.TXT"},
       "/dev/null",
       1,
       "dravlo: extra argument C.TXT\n" + kTryHelp},
      {{"-q", "-x", "E"}, "/dev/null", 1, "dravlo: unknown option -x\n" + kTryHelp},
      {{"-q", "E", "NONE.CFG"}, "/dev/null", 1, "dravlo: NONE.CFG: No such file or directory\n"},
      {{"-q", "I", "CORVANE.CFG", "NONE.TXT"},
       "/dev/null",
       1,
       "dravlo: NONE.TXT: No such file or directory\n"},
      // The text written to a full standard output: only this line, ended by a line feed.
      {{"-q", "E", "CORVANE.CFG", "-"},
       "/dev/full",
       28,
       "dravlo: I/O error 28: No space left on device\n"},
      // The console itself on a full standard output.
      {{"E", "CORVANE.CFG", "X.TXT"},
       "/dev/full",
       28,
       "dravlo: I/O error 28: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments) + " > " + c.stdoutTo);
    RunOptions options;
    options.stdoutPath = c.stdoutTo;
    const RunResult result = Run(c.arguments, options);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_TRUE(result.errors.starts_with("dravlo: "));
  }
  EXPECT_EQ(ReadFile("CORVANE.CFG"), valid);
}

TEST_F(FailureReasonsTest, ARunThatSucceedsKeepsItsStandardErrorAsItWas) {
  const std::string valid = BytesOf(ConfigBuilder().Separators().Byte(kCMenus, 30).Build());
  WriteFile("CORVANE.CFG", valid);
  // A keyword without a setting is no error: no line for it.
  WriteFile("T.TXT", "UseComposer 1\r\n---------------------\r\nC_Menus 300\r\n");
  EXPECT_EQ(Run({"-q", "E", "CORVANE.CFG", "X.TXT"}).errors, "");
  const RunResult imported = Run({"-q", "I", "CORVANE.CFG", "T.TXT"});
  EXPECT_EQ(imported.exitCode, 0);
  EXPECT_EQ(imported.output, "Keyword error 476\r\nKeyword error 275\r\n");
  EXPECT_EQ(imported.errors, "dravlo: T.TXT:3: C_Menus: \"300\" stored as 44\n");
}

}  // namespace
}  // namespace dravlo::testing
