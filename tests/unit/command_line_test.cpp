// SPDX-License-Identifier: MIT
// What the command line puts into the request: the options getopt_long reads, wherever they
// stand, bundled or shortened.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace dravlo::shell {
namespace {

// The arguments start with the first word after the program name, so {"I"} is a whole command
// line.
CommandLine Read(const std::vector<std::string_view>& arguments) {
  return ReadCommandLine(arguments, false);
}

TEST(CommandLine, OptionsAnywhereBundledOrShortenedFillTheRequest) {
  struct Case {
    std::vector<std::string_view> arguments;
    bool quiet, dryRun, strict;
    app::TextEncoding encoding;
  };
  using app::TextEncoding;
  // The encoding's name matches in any case, and its value may be the next argument or follow an
  // equals sign. When the option is repeated the last one counts: utf-8 and then CP865 gives
  // CodePage865.
  const Case cases[] = {
      {{"I"}, false, false, false, TextEncoding::CodePage865},
      {{"-qn", "I"}, true, true, false, TextEncoding::CodePage865},
      {{"I", "A.CFG", "--dry", "B.TXT", "--str"}, false, true, true, TextEncoding::CodePage865},
      {{"--encoding", "UTF-8", "I"}, false, false, false, TextEncoding::Utf8},
      {{"I", "--enc=utf-8", "--encoding=CP865"}, false, false, false, TextEncoding::CodePage865},
      {{"-n", "E", "--encoding=Utf-8", "-q"}, true, true, false, TextEncoding::Utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = Read(c.arguments);
    // A line that does not parse ends the test here with its error text, before its request is
    // compared.
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    EXPECT_EQ(line.request.quiet, c.quiet);
    EXPECT_EQ(line.request.dryRun, c.dryRun);
    EXPECT_EQ(line.request.strict, c.strict);
    EXPECT_EQ(line.request.encoding, c.encoding);
  }
  // CodePage865 is also the default, so the encoding alone cannot tell whether the option was
  // typed; encodingGiven does.
  EXPECT_FALSE(Read({"I"}).request.encodingGiven);
  EXPECT_TRUE(Read({"I", "--encoding=CP865"}).request.encodingGiven);
}

TEST(CommandLine, ADashIsTheStandardStreamOnlyAsTheTextFile) {
  const CommandLine text = Read({"E", "A.CFG", "-"});
  EXPECT_TRUE(text.request.textIsStandardStream);
  EXPECT_EQ(text.request.textName.typed, "-");
  // The double dash ends the options but leaves a lone dash its meaning as the text file.
  const CommandLine afterEnd = Read({"-q", "I", "--", "A.CFG", "-"});
  EXPECT_TRUE(afterEnd.request.textIsStandardStream);
  // A single name is the configuration's, so the dash is an ordinary file name here and the text
  // name falls back to CONFIG.TXT.
  const CommandLine config = Read({"E", "-"});
  EXPECT_FALSE(config.request.textIsStandardStream);
  EXPECT_EQ(config.request.configName.typed, "-");
  EXPECT_EQ(config.request.textName.typed, "CONFIG.TXT");
  // After the double dash, -x is a file name and not an unknown option.
  const CommandLine named = Read({"I", "A.CFG", "--", "-x"});
  EXPECT_EQ(named.request.textName.typed, "-x");
  EXPECT_FALSE(named.request.textIsStandardStream);
}

TEST(CommandLine, TheFirstErrorWinsThenHelpThenVersion) {
  EXPECT_EQ(Read({"-V", "-h"}).action, CommandLine::Action::Help);
  EXPECT_EQ(Read({"x", "-V"}).action, CommandLine::Action::Version);
  // Three errors follow -h: any error outranks help, and only the first is reported.
  const CommandLine errors = Read({"-h", "--nope", "-z", "--encoding=x"});
  EXPECT_EQ(errors.action, CommandLine::Action::OptionError);
  EXPECT_EQ(errors.error, "dravlo: unknown option --nope\n");
  // Read afresh: a second line is not read from where the first one stopped.
  EXPECT_EQ(Read({"-qx"}).error, "dravlo: unknown option -x\n");
  EXPECT_EQ(Read({"E", "-q"}).action, CommandLine::Action::Run);
  // A quiet option read before the error still shows in the result, on the line itself and not
  // only in its request.
  EXPECT_TRUE(Read({"--quiet", "--nope"}).quiet);
}

}  // namespace
}  // namespace dravlo::shell
