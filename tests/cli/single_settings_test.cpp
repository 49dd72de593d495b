// SPDX-License-Identifier: MIT
// `dravlo get` and `dravlo set`: single settings read and changed from a script, their values
// exactly those of the export's lines, their assignments imported as the lines of a text file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_harness.h"
#include "config/container.h"
#include "support/config_builder.h"
#include "support/generators.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

using SingleSettingsTest = CliTest;

// Runs `dravlo get` and `dravlo set` through Run and checks exit code, standard output, standard
// error and the bytes left on disk. SettingsOfSampleTest exports a sample configuration first and
// parses the export with SettingsOf, so its expected values come from the program's own export and
// not from a list kept here. SetTest starts from a small built record whose modification time is
// set far back, so a needless rewrite shows even when the bytes come out equal. The remaining
// tests build their own files and vary locale, encoding or where standard output goes.
const std::string kSample = std::string(DRAVLO_SOURCE_DIR) + "/examples/CORVANE.CFG";
// Offsets into the configuration record: C_Menus is the single byte at 333, the text of
// ConnectString starts at 2368.
constexpr std::size_t kCMenus = 333;
constexpr std::size_t kConnectString = 2368;
// The width of the keyword's column in an export line, so a value starts at index 21: `C_Menus` is
// followed by 14 blanks, `WindowSound` by 10.
constexpr std::size_t kKeywordColumn = 21;

// The setting lines of an export, as keyword and value text (what follows the keyword's column).
std::vector<std::pair<std::string, std::string>> SettingsOf(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> settings;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    // A last line without a line end runs to the end of the text; `at` then lands two past the
    // size and the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.empty() || line[0] == '%') continue;
    std::string keyword = line.substr(0, kKeywordColumn);
    // Cuts the padding. For a keyword of blanks alone, find_last_not_of gives npos, npos + 1 wraps
    // to 0 and the keyword becomes empty.
    keyword.erase(keyword.find_last_not_of(' ') + 1);
    // The length is tested first because substr throws when it starts beyond the end of a line
    // shorter than 21 characters. Blanks at the end of a value are kept, since they belong to it.
    settings.emplace_back(keyword, line.size() > kKeywordColumn ? line.substr(kKeywordColumn) : "");
  }
  return settings;
}

// Holds the sample's settings in the order of the export, as the expected values for get and as
// the assignments for set.
class SettingsOfSampleTest : public SingleSettingsTest {
 protected:
  void SetUp() override {
    SingleSettingsTest::SetUp();
    WriteFile("CORVANE.CFG", ReadFileBytes(kSample));
    // The export goes to standard output and is parsed whole, so a banner or progress line among
    // it would be taken for a setting.
    const RunResult exported = Run({"-q", "E", "CORVANE.CFG", "-"});
    ASSERT_EQ(exported.exitCode, 0);
    ASSERT_EQ(exported.errors, "");
    settings_ = SettingsOf(exported.output);
    // Guards the tests that loop over the settings: if parsing lost lines, they would still pass
    // while checking less.
    ASSERT_EQ(settings_.size(), 484u);
  }
  std::vector<std::pair<std::string, std::string>> settings_;
};

// The bytes must not be longer than the record, as std::copy does not check the room at its
// destination.
config::ConfigRecord RecordOf(const std::string& bytes) {
  config::ConfigRecord record;
  std::copy(bytes.begin(), bytes.end(), record.Bytes().begin());
  return record;
}

// Moves the file's time back 400 days and returns the time set, for comparison after a run. A
// write in between would bring the time to the present, which no clock granularity can hide.
fs::file_time_type SetAnOldTime(const fs::path& path) {
  const fs::file_time_type old = fs::last_write_time(path) - std::chrono::hours(24 * 400);
  fs::last_write_time(path, old);
  return old;
}

// All keywords go into one call, so the order of the output is checked along with the values.
TEST_F(SettingsOfSampleTest, GetPrintsEverySettingAsItsExportLineHoldsIt) {
  std::vector<std::string> arguments = {"get", "CORVANE.CFG"};
  std::string expected;
  for (const auto& [keyword, value] : settings_) {
    arguments.push_back(keyword);
    expected += value + "\n";
  }
  const RunResult all = Run(arguments);
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_EQ(all.errors, "");
  EXPECT_TRUE(all.output == expected);

  // In the order given, in any case, a keyword given twice printed twice.
  const RunResult some = Run({"get", "CORVANE.CFG", "gmt", "C_MENUS", "c_Menus"});
  EXPECT_EQ(some.exitCode, 0);
  // The value of GMT is looked up in the export, while the two spellings of C_Menus must both give
  // the sample's 30.
  const auto gmt = std::find_if(settings_.begin(), settings_.end(),
                                [](const auto& setting) { return setting.first == "GMT"; });
  ASSERT_NE(gmt, settings_.end());
  EXPECT_EQ(some.output, gmt->second + "\n30\n30\n");
}

TEST_F(SettingsOfSampleTest, SetOfEveryValueThatGetPrintsLeavesTheFileAsItWas) {
  std::vector<std::string> arguments = {"set", "CORVANE.CFG"};
  // Each assignment is one argument that reaches the binary without a shell, so blanks and quotes
  // in a value need no escaping.
  for (const auto& [keyword, value] : settings_) arguments.push_back(keyword + "=" + value);
  const fs::file_time_type old = SetAnOldTime(PathOf("CORVANE.CFG"));
  const RunResult same = Run(arguments);
  EXPECT_EQ(same.exitCode, 0);
  EXPECT_EQ(same.output, "");
  EXPECT_EQ(same.errors, "");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == ReadFileBytes(kSample));
  EXPECT_EQ(fs::last_write_time(PathOf("CORVANE.CFG")), old);  // not written at all

  // The same assignments into another configuration make every setting that of the sample.
  config::ConfigRecord other =
      WithHeaderOf(ConfigGenerator(7).Clean(), RecordOf(ReadFileBytes(kSample)));
  // The record's contents were put together from two sources, so its check value is stored anew.
  // Without a matching one the run would end with the CRC error that BAD.CFG gets further down.
  config::StoreCheck(other);
  WriteFile("OTHER.CFG", BytesOf(other));
  // Index 1 is the file name; the assignments after it are used again unchanged.
  arguments[1] = "OTHER.CFG";
  const RunResult changed = Run(arguments);
  EXPECT_EQ(changed.exitCode, 0);
  EXPECT_EQ(changed.errors, "");
  const RunResult exported = Run({"-q", "E", "OTHER.CFG", "-"});
  // Compares settings and not bytes, since the claim covers just what an export shows.
  EXPECT_TRUE(SettingsOf(exported.output) == settings_);

  // As a shell script writes it, a value of several words among them.
  const std::string sh = ToolPath("sh");
  // The checks above have already run by now; the skip leaves out the shell part alone.
  if (sh.empty()) GTEST_SKIP() << "needs sh to run the command substitution";
  RunOptions script;
  // The binary follows the wrapper on the command line, so sh sees it as $0. The substitution
  // drops the line end that get prints, and the double quotes around it keep a value with blanks
  // as one argument.
  script.wrapper = {sh, "-c",
                    "\"$0\" set CORVANE.CFG \"Device__1=$(\"$0\" get CORVANE.CFG Device__1)\" "
                    "\"ConnectString=$(\"$0\" get CORVANE.CFG ConnectString)\""};
  const RunResult substituted = Run({}, script);
  EXPECT_EQ(substituted.exitCode, 0);
  EXPECT_EQ(substituted.errors, "");
  EXPECT_EQ(fs::last_write_time(PathOf("CORVANE.CFG")), old);
}

// One configuration with C_Menus at 30, for runs that either must leave the file alone or must
// change exactly the settings named.
class SetTest : public SingleSettingsTest {
 protected:
  void SetUp() override {
    SingleSettingsTest::SetUp();
    original_ = BytesOf(ConfigBuilder().Byte(kCMenus, 30).Build());
    WriteFile("CORVANE.CFG", original_);
    // Has to follow WriteFile, which would otherwise give the file a present time again.
    old_ = SetAnOldTime(PathOf("CORVANE.CFG"));
  }
  // The bytes alone would miss a rewrite with equal contents, so the time is compared too, and the
  // listing shows that no other file was left behind. It holds only while no run of the same test
  // has yet saved a change.
  void ExpectUnchanged() {
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == original_);
    EXPECT_EQ(fs::last_write_time(PathOf("CORVANE.CFG")), old_);
    EXPECT_EQ(Listing(), std::vector<std::string>{"CORVANE.CFG"});
  }
  std::string original_;
  fs::file_time_type old_;
};

TEST_F(SetTest, AnAssignmentItCannotTakeIsRefusedByNameAndNothingIsWritten) {
  struct Case {
    std::vector<std::string> assignments;
    std::string errors;
  };
  // Where a good `C_Menus=31` comes before a bad assignment, the unchanged file shows that a set
  // is all or nothing: the good one is not saved either.
  const std::vector<Case> cases = {
      {{"C_Menu=31"}, "dravlo: unknown setting C_Menu; did you mean C_Menus?\n"},
      {{"C_Menus=31", "Xyzzy=1"}, "dravlo: unknown setting Xyzzy\n"},
      {{"UseComposer=1"}, "dravlo: no setting UseComposer\n"},
      // After `--`, not taken for an option.
      {{"--", "---------------------=1"}, "dravlo: no setting ---------------------\n"},
      {{"C_Menus=31", "C_Edit"}, "dravlo: missing '=' in C_Edit\n"},
      {{"C_Menus", "31"}, "dravlo: missing '=' in C_Menus\n"},  // a blank where '=' belongs
      {{"=31"}, "dravlo: unknown setting ''\n"},
      {{"ConnectString=AT\rZ"}, "dravlo: the value of ConnectString holds a line end\n"},
      {{"ConnectString=AT\nZ"}, "dravlo: the value of ConnectString holds a line end\n"},
      {{"ConnectString=AT\x1AZ"}, "dravlo: the value of ConnectString holds a Ctrl-Z\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.assignments));
    std::vector<std::string> arguments = {"set", "CORVANE.CFG"};
    arguments.insert(arguments.end(), c.assignments.begin(), c.assignments.end());
    const RunResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
    ExpectUnchanged();
  }
}

TEST_F(SetTest, WarningsNameTheAssignmentStrictRefusesThemAndADryRunShowsTheChanges) {
  // C_Menus is one byte, so 300 is stored as 300 - 256 = 44. The 2 in `set:2` is the place of the
  // assignment in the call, where WindowSound=True is 1.
  const std::string warning = "dravlo: set:2: C_Menus: \"300\" stored as 44\n";
  // --strict: the warning, the console's message on standard error, why.
  RunResult result = Run({"--strict", "set", "CORVANE.CFG", "WindowSound=True", "C_Menus=300"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, warning + FatalBytes("Correct error(s) and run DRAVLO again") +
                               "dravlo: --strict: 1 warning, nothing written\n");
  ExpectUnchanged();

  // A dry run: the lines before and after, the count; nothing written.
  result = Run({"set", "-n", "CORVANE.CFG", "WindowSound=True", "C_Menus=300"});
  EXPECT_EQ(result.exitCode, 0);
  // The dry run shows the value as it would be stored, 44, not the 300 that was typed.
  EXPECT_EQ(result.output,
            "-WindowSound          False\n+WindowSound          True\n"
            "-C_Menus              30\n+C_Menus              44\n"
            "2 settings would change\n");
  EXPECT_EQ(result.errors, warning);
  ExpectUnchanged();

  // Nothing that changes: nothing written, and a dry run says so.
  for (const char* same : {"C_Menus=30", "c_menus=286", "WindowSound=False"}) {
    // What counts is the stored value, not the text: 286 - 256 = 30, which the file already holds,
    // and the keyword's case makes no difference.
    SCOPED_TRACE(same);
    result = Run({"set", "CORVANE.CFG", same});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
    ExpectUnchanged();
    result = Run({"-n", "set", "CORVANE.CFG", same});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "No setting would change\n");
  }

  // The run itself: the warning, the file saved with both settings, nothing printed.
  result = Run({"set", "CORVANE.CFG", "WindowSound=True", "C_Menus=300"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, warning);
  // The whole file is compared, so a change outside the two bytes, 333 for C_Menus and 228 for
  // WindowSound, would fail here.
  EXPECT_EQ(ReadFile("CORVANE.CFG"),
            BytesOf(ConfigBuilder().Byte(kCMenus, 44).Byte(228, 1).Build()));
  EXPECT_EQ(Listing(), std::vector<std::string>{"CORVANE.CFG"});

  // A later assignment of the same setting wins, as a later line does.
  result = Run({"set", "CORVANE.CFG", "C_Menus=1", "C_Menus=2"});
  EXPECT_EQ(result.errors, "dravlo: set:2: C_Menus: set before on line 1, this line wins\n");
  EXPECT_EQ(Run({"get", "CORVANE.CFG", "C_Menus"}).output, "2\n");
}

// Another process takes the lock first, and the set must both wait for it and then succeed.
TEST_F(SetTest, ASetWaitsForTheWritersLockThatAnotherHolds) {
  const std::string sh = ToolPath("sh");
  const std::string flock = ToolPath("flock");
  if (flock.empty()) GTEST_SKIP() << "flock(1) is missing; it holds the lock";
  if (sh.empty()) GTEST_SKIP() << "needs sh to hold the lock beside the run";
  // The lock held for a second from the moment HELD is made.
  RunOptions script;
  // Here $0 is the binary and $1 is flock. The loop waits for HELD, which is made under the lock;
  // without it the set could get the lock first and have nothing to wait for. The get runs only if
  // the set succeeded.
  script.wrapper = {sh, "-c",
                    "\"$1\" .CORVANE.CFG.dravlo-lock sh -c 'touch HELD; sleep 1' & "
                    "while [ ! -e HELD ]; do sleep 0.01; done; "
                    "\"$0\" set CORVANE.CFG C_Menus=31 && \"$0\" get CORVANE.CFG C_Menus"};
  const auto started = std::chrono::steady_clock::now();
  const RunResult result = Run({flock}, script);
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "31\n");
  // The clock starts before the lock is taken, so a run that waits takes the full second of the
  // sleep; 900 ms leaves some slack.
  EXPECT_GE(waited, std::chrono::milliseconds(900)) << "it did not wait for the lock";
}

TEST_F(SingleSettingsTest, AValueTheExportWarnsAboutIsPrintedInCaretNotationAndNamed) {
  WriteFile("CORVANE.CFG",
            BytesOf(ConfigBuilder().Text(kConnectString, "AT\r\x1B[2J").Byte(kCMenus, 7).Build()));
  const RunResult result = Run({"get", "CORVANE.CFG", "C_Menus", "ConnectString"});
  EXPECT_EQ(result.exitCode, 0);
  // Caret notation adds 64 to a control character: 13 becomes M and 27 becomes `[`, so the escape
  // sequence prints as `^[[2J`. The value stays on one line and a terminal does not act on it.
  EXPECT_EQ(result.output, "7\nAT^M^[[2J\n");
  EXPECT_EQ(result.errors,
            "dravlo: get:2: ConnectString: \"AT^M^[[2J\" holds a line end, where an import "
            "splits the line\n");
}

TEST_F(SingleSettingsTest, ValuesAreInTheConsolesCharacterSetOrTheEncodingsAsked) {
  const std::string original = BytesOf(ConfigBuilder().Build());
  WriteFile("CORVANE.CFG", original);
  RunOptions utf8;
  utf8.environment = {{"LC_ALL", "C.UTF-8"}};
  // æ is 0x91 in the code page.
  RunResult result = Run({"set", "CORVANE.CFG", "ConnectString=AT\xC3\xA6"}, utf8);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(Run({"get", "CORVANE.CFG", "ConnectString"}, utf8).output, "AT\xC3\xA6\n");
  // The same stored byte without the UTF-8 locale. The two calls after this one show that
  // --encoding overrides the locale in both directions.
  EXPECT_EQ(Run({"get", "CORVANE.CFG", "ConnectString"}).output, "AT\x91\n");
  EXPECT_EQ(Run({"--encoding=CP865", "get", "CORVANE.CFG", "ConnectString"}, utf8).output,
            "AT\x91\n");
  EXPECT_EQ(Run({"--encoding=UTF-8", "get", "CORVANE.CFG", "ConnectString"}).output,
            "AT\xC3\xA6\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG"),
            BytesOf(ConfigBuilder().Text(kConnectString, "AT\x91").Build()));

  // A character the code page lacks is refused.
  result = Run({"set", "CORVANE.CFG", "C_Menus=1", "ConnectString=\xE2\x82\xAC"}, utf8);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "dravlo: set:2: U+20AC (\xE2\x82\xAC) has no form in code page 865\n");
  // The first assignment, C_Menus=1, was good, yet it is not saved either.
  EXPECT_EQ(ReadFile("CORVANE.CFG"),
            BytesOf(ConfigBuilder().Text(kConnectString, "AT\x91").Build()));
}

TEST_F(SingleSettingsTest, TheConsolesLinesGoToStandardErrorAndStandardOutputKeepsTheValues) {
  const std::string valid = BytesOf(ConfigBuilder().Byte(kCMenus, 30).Build());
  std::string bad = valid;
  // One flipped bit is enough for the stored check value to no longer match the contents.
  bad[500] = static_cast<char>(bad[500] ^ 1);
  WriteFile("BAD.CFG", bad);
  // A wrong fingerprint is reported but does not stop the run: the value is still printed and the
  // exit code is 0.
  WriteFile("ODD.CFG", BytesOf(ConfigBuilder().Byte(kCMenus, 30).Fingerprint("XYZ").Build()));
  WriteFile("CORVANE.CFG", valid);

  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string output;
    std::string errors;
  };
  const std::string crc = FatalBytes("CRC error in configuration, run CORVANE to create new") +
                          "dravlo: BAD.CFG: check value does not match\n";
  const std::vector<Case> cases = {
      {{"get", "BAD.CFG", "C_Menus"}, 1, "", crc},
      {{"set", "BAD.CFG", "C_Menus=3"}, 1, "", crc},
      {{"get", "ODD.CFG", "C_Menus"},
       0,
       "30\n",
       "Finger print mismatch, not a Corvane configuration\r\n"},
      {{"get", "NONE.CFG", "C_Menus"},
       1,
       "",
       OpeningErrorBytes("NONE.CFG") + "dravlo: NONE.CFG: No such file or directory\n"},
      {{"set", "NONE.CFG", "C_Menus=3"},
       1,
       "",
       OpeningErrorBytes("NONE.CFG") + "dravlo: NONE.CFG: No such file or directory\n"},
      // An unknown keyword is found before the file is looked at.
      {{"get", "NONE.CFG", "C_Menus", "C_Menu"},
       1,
       "",
       "dravlo: unknown setting C_Menu; did you mean C_Menus?\n"},
      {{"get", "CORVANE.CFG", "UseComposer"}, 1, "", "dravlo: no setting UseComposer\n"},
  };
  // Where a run fails, standard output must be empty, so a script that captures it does not take a
  // message for a value.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);
  }
  EXPECT_TRUE(ReadFile("BAD.CFG") == bad);

  // Values that standard output cannot take: the I/O error's report and number.
  RunOptions full;
  // On Linux, writes to this device fail with ENOSPC, which is 28; the exit code carries that
  // number.
  full.stdoutPath = "/dev/full";
  const RunResult lost = Run({"get", "CORVANE.CFG", "C_Menus"}, full);
  EXPECT_EQ(lost.exitCode, 28);
  EXPECT_EQ(lost.errors, "dravlo: I/O error 28: No space left on device\n");

  // Nor are values appended to the configuration itself.
  RunOptions intoConfig;
  intoConfig.stdoutPath = PathOf("CORVANE.CFG").string();
  // Opening the file for appending does not empty it, so the configuration is still whole when the
  // binary starts and the refusal is what keeps it so.
  intoConfig.stdoutAppends = true;
  const RunResult refused = Run({"get", "CORVANE.CFG", "C_Menus"}, intoConfig);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.errors, FatalBytes("Standard output is the configuration file: CORVANE.CFG") +
                                "dravlo: Standard output is the configuration file: CORVANE.CFG\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == valid);
}

}  // namespace
}  // namespace dravlo::testing
