// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

using ShellTest = CliTest;

std::string SampleConfig() {
  return BytesOf(ConfigBuilder().Lines("C_Menus 12\n").Build());
}

TEST_F(ShellTest, WrongArgumentCountsAndCommandsShowTheUsage) {
  // A usable configuration lies ready, so a call that wrongly ran would show or change something.
  const std::string config = SampleConfig();
  WriteFile("CORVANE.CFG", config);
  const std::vector<std::vector<std::string>> calls = {
      {},
      {"E", "a", "b", "c"},
      {"I", "CORVANE.CFG", "CONFIG.TXT", "extra"},
      {"x"},
      {""},
      {" E"},         // the first character is a blank, not the letter after it
      {"\x82"},       // é upper-cases to É (144), which is no command
      {"\x82xport"},  // only the first character counts
      {"\x90"},       // É as typed
      {"Q", "CORVANE.CFG"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(::testing::PrintToString(call));
    RunResult result = Run(call);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, BannerBytes() + UsageBytes());
    EXPECT_EQ(Listing(), std::vector<std::string>{"CORVANE.CFG"});
    EXPECT_EQ(ReadFile("CORVANE.CFG"), config);
  }
}

TEST_F(ShellTest, TheFirstLetterInAnyCaseSelectsExportOrImport) {
  const std::string config = SampleConfig();
  for (const std::string command : {"E", "e", "Ex", "export", "eXPORT"}) {
    SCOPED_TRACE(command);
    std::filesystem::remove(PathOf("CONFIG.TXT"));
    WriteFile("CORVANE.CFG", config);
    RunResult result = Run({command});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, BannerBytes() + kReading + kExporting + "\r\n");
    EXPECT_TRUE(ReadFile("CONFIG.TXT").starts_with("%\r\n"));
    EXPECT_EQ(ReadFile("CORVANE.CFG"), config);
  }
  for (const std::string command : {"I", "i", "Import", "iMPORT"}) {
    SCOPED_TRACE(command);
    WriteFile("CORVANE.CFG", config);
    WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
    RunResult result = Run({command});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, BannerBytes() + kReading + kImportingOneLine + kWriting + "\r\n");
    EXPECT_EQ(static_cast<unsigned char>(ReadFile("CORVANE.CFG").at(333)), 31);
  }
}

TEST_F(ShellTest, NamesAreUpperCasedOnTheConsoleAndUsedWhole) {
  // A name longer than the 80 characters of DOS is shown and looked for whole.
  RunResult missing = Run({"E", std::string(81, 'a')});
  EXPECT_EQ(missing.exitCode, 1);
  const std::string whole(81, 'A');
  EXPECT_EQ(missing.output, BannerBytes() + "Reading   : " + whole +
                                "\r\n\r\nError opening: " + whole + "\r\n" + UsageBytes());
  EXPECT_TRUE(Listing().empty());

  // The import reads the text file named third into the configuration named second.
  WriteFile("A.CFG", SampleConfig());
  WriteFile("B.TXT", "C_Menus 31\r\n");
  RunResult import = Run({"I", "a.cfg", "b.txt"});
  EXPECT_EQ(import.exitCode, 0);
  EXPECT_EQ(import.output, BannerBytes() +
                               "Reading   : A.CFG\r\n"
                               "Importing : B.TXT      \b\b\b\b   1\b\b\b\b    \r\n"
                               "Writing   : A.CFG\r\n\r\n");
  EXPECT_EQ(static_cast<unsigned char>(ReadFile("A.CFG").at(333)), 31);
}

// The banner as a UTF-8 console shows it: character 196 as U+2500, 254 as U+25A0.
std::string Utf8BannerBytes() {
  std::string banner;
  for (char c : BannerBytes()) {
    if (c == '\xC4') {
      banner += "\xE2\x94\x80";
    } else if (c == '\xFE') {
      banner += "\xE2\x96\xA0";
    } else {
      banner += c;
    }
  }
  return banner;
}

// The character set is taken from the locale's name: a UTF-8 locale that is not installed is
// still what the terminal shows.
TEST_F(ShellTest, AUtf8LocaleShowsTheBannerCharactersAsUnicode) {
  const std::string utf8 = "C.UTF-8";
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    bool unicode;
  };
  const std::vector<Case> cases = {
      {{{"LC_ALL", utf8}}, true},
      {{{"LC_ALL", ""}, {"LANG", utf8}}, true},
      {{{"LC_ALL", ""}, {"LC_CTYPE", utf8}}, true},
      {{{"LC_ALL", "C"}, {"LANG", utf8}}, false},
      {{{"LC_ALL", "xx_NOWHERE.utf8"}}, true},  // a locale that is not installed
      {{{"LC_ALL", ""}, {"LC_CTYPE", "en_US.ISO-8859-1"}, {"LANG", utf8}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment));
    const std::string banner = c.unicode ? Utf8BannerBytes() : BannerBytes();
    RunOptions options;
    options.environment = c.environment;
    RunResult usage = Run({}, options);
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_EQ(usage.output, banner + UsageBytes());

    // Elsewhere file names are shown as the bytes of the name upper-cased in the code page:
    // ø (155) becomes Ø (157). A UTF-8 console upper-cases only the ASCII letters, so that
    // UTF-8 names stay readable (bär, not the code page's BåR).
    for (const auto& [typed, upper, ascii] :
         {std::tuple{"\x9b.cfg", "\x9d.CFG", "\x9b.CFG"},
          std::tuple{"b\xC3\xA4r.cfg", "B\xC3\xA5R.CFG", "B\xC3\xA4R.CFG"}}) {
      const std::string shown = c.unicode ? ascii : upper;
      RunResult missing = Run({"E", typed}, options);
      EXPECT_EQ(missing.exitCode, 1);
      EXPECT_EQ(missing.output, banner + "Reading   : " + shown +
                                    "\r\n\r\nError opening: " + shown + "\r\n" + UsageBytes());
    }
  }
}

}  // namespace
}  // namespace dravlo::testing
