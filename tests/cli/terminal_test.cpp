// SPDX-License-Identifier: MIT
// Text from a file shown on a terminal whose character set is not UTF-8 (cron, `LC_ALL=C`
// scripts, minimal root shells): its control characters arrive as visible characters, never as
// the controls themselves. A warning stays one line on a terminal as on a file or a pipe.
// script(1) gives the binary a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "text/codepage.h"

namespace dravlo::testing {
namespace {

class TerminalTest : public CliTest {
 protected:
  // The run on a terminal of its own, in the C locale unless `options` say otherwise; what the
  // terminal received.
  RunResult RunOnATerminal(const std::vector<std::string>& arguments, RunOptions options = {}) {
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

constexpr std::size_t kDialPrefix = 2399;  // DialPrefix__1's length byte
constexpr std::size_t kHostInit = 8518;    // HostInit's

// A configuration whose text at `offset` is `text`, its separators set (an empty one warns).
std::string WithText(std::size_t offset, std::string_view text) {
  return BytesOf(ConfigBuilder()
                     .Text(989, ".")
                     .Text(991, ":")
                     .Text(993, ",")
                     .Text(995, " ")
                     .Text(offset, text)
                     .Build());
}

// Whatever a value quoted in a warning holds (a configuration's text with a line end or a Ctrl-Z,
// a line's word with ESC and DEL), the warning is one line on standard error, to a file, a pipe
// or a terminal, in the C locale and a UTF-8 one: the value's control characters in caret
// notation, its other characters as the console shows code-page text.
TEST_F(TerminalTest, AWarningIsOneLineWhereverItGoes) {
  if (ToolPath("script").empty() || ToolPath("sh").empty())
    GTEST_SKIP() << "script(1) (util-linux) is missing; it gives the binary a terminal";
  struct Case {
    std::string configuration;
    std::string text;     // imported when not empty; else the configuration is exported
    std::string warning;  // after "dravlo: CONFIG.TXT:N: "; "@" for the letter 0x91 (æ)
  };
  const Case cases[] = {
      {WithText(kHostInit, "A\rB"), "",
       "HostInit: \"A^MB\" holds a line end, where an import splits the line"},
      {WithText(kHostInit, "A\nB"), "",
       "HostInit: \"A^JB\" holds a line end, where an import splits the line"},
      {WithText(kDialPrefix, "AT\x1AX"), "",
       "DialPrefix__1: \"AT^ZX\" holds a Ctrl-Z, where an import stops reading the text"},
      {WithText(kHostInit, " \x91\x1B[2J"), "",
       "HostInit: \" @^[[2J\" would be imported as \"@^[[2J\""},
      {WithText(kHostInit, "ATZ"), "C_Menus 3\x1B[31m\x7F\r\n",
       "C_Menus: \"3^[[31m^?\" stored as 3"},
  };
  struct Locale {
    std::string name;
    std::string letter;          // 0x91 to a file or a pipe
    std::string letterOnScreen;  // and to a terminal
  };
  const Locale locales[] = {{"C", "\x91", "M-^Q"}, {"C.UTF-8", "\xC3\xA6", "\xC3\xA6"}};
  enum class To { File, Pipe, Terminal };
  const std::string place = "dravlo: CONFIG.TXT:";
  for (const Case& c : cases) {
    for (const Locale& locale : locales) {
      for (const To to : {To::File, To::Pipe, To::Terminal}) {
        SCOPED_TRACE(c.warning + " in " + locale.name +
                     (to == To::File   ? " to a file"
                      : to == To::Pipe ? " to a pipe"
                                       : " on a tty"));
        WriteFile("CORVANE.CFG", c.configuration);
        if (!c.text.empty()) WriteFile("CONFIG.TXT", c.text);
        const std::vector<std::string> arguments = {"-q", c.text.empty() ? "E" : "I"};
        RunOptions options;
        options.environment = {{"LC_ALL", locale.name}};
        std::string errors;
        if (to == To::File) {
          options.wrapper = {ToolPath("sh"), "-c", "exec \"$0\" \"$@\" 2>ERRORS"};
          EXPECT_EQ(Run(arguments, options).exitCode, 0);
          errors = ReadFile("ERRORS");
        } else if (to == To::Pipe) {
          const RunResult result = Run(arguments, options);
          EXPECT_EQ(result.exitCode, 0);
          errors = result.errors;
        } else {
          // The terminal ends each line with CR LF.
          errors = RunOnATerminal(arguments, options).output;
          for (std::size_t at = errors.find("\r\n"); at != std::string::npos;
               at = errors.find("\r\n", at))
            errors.erase(at, 1);
        }
        std::string expected = c.warning;
        for (std::size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@'))
          expected.replace(at, 1, to == To::Terminal ? locale.letterOnScreen : locale.letter);
        // Every line a warning of its own, with no control character in it.
        std::size_t found = 0;
        ASSERT_TRUE(!errors.empty() && errors.back() == '\n') << errors;
        for (std::size_t at = 0; at < errors.size();) {
          const std::size_t end = errors.find('\n', at);
          const std::string line = errors.substr(at, end - at);
          at = end + 1;
          EXPECT_TRUE(line.starts_with(place)) << line;
          EXPECT_EQ(
              std::count_if(line.begin(), line.end(), [](char b) { return text::IsControl(b); }), 0)
              << line;
          const std::size_t rest = line.find(": ", place.size());
          if (rest != std::string::npos && line.substr(rest + 2) == expected) ++found;
        }
        EXPECT_EQ(found, 1u) << errors;
      }
    }
  }
}

// The word of a line that names no setting is the line's, whatever it holds: its warning on
// standard error shows the word's control characters in caret notation, to a pipe as on a
// terminal, in the C locale and a UTF-8 one (the echo after "Error in Line" keeps its own rule).
TEST_F(TerminalTest, AnUnknownKeywordsWarningIsOneLineWhereverItGoes) {
  if (ToolPath("script").empty() || ToolPath("sh").empty())
    GTEST_SKIP() << "script(1) (util-linux) is missing; it gives the binary a terminal";
  WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
  WriteFile("CONFIG.TXT", "C_Menux\x1B[31m\x7F 3\r\n");
  const std::string warning = "dravlo: CONFIG.TXT:1: unknown keyword C_Menux^[[31m^?";
  for (const std::string locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    RunOptions options;
    options.environment = {{"LC_ALL", locale}};
    const RunResult piped = Run({"-q", "I"}, options);
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_NE(piped.errors.find(warning + "\n"), std::string::npos) << piped.errors;
    EXPECT_EQ(std::count_if(piped.errors.begin(), piped.errors.end(),
                            [](char b) { return b != '\n' && text::IsControl(b); }),
              0)
        << piped.errors;
    const RunResult shown = RunOnATerminal({"-q", "I"}, options);
    EXPECT_NE(shown.output.find(warning + "\r\n"), std::string::npos) << shown.output;
  }
}

}  // namespace
}  // namespace dravlo::testing
