// SPDX-License-Identifier: MIT
// `dravlo merge` and the git kit's merge driver (contrib/git/dravlo-merge) run as git runs it, on
// configurations git cannot make by itself: a side that changed bytes no setting names, a value
// no text line carries, a value outside ASCII. Their merges through git are tried by
// tests/scripts/git_kit_test.sh.
#include <string>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "support/generators.h"

namespace dravlo::testing {
namespace {

constexpr std::size_t kMenus = 333;         // C_Menus
constexpr std::size_t kHeaderText = 16145;  // HeaderText's length byte, capacity 60

// The first byte after the header that no setting names.
std::size_t FirstUnnamedByte() {
  for (std::size_t at = HeaderSize(); at < config::kConfigSize; ++at)
    if (!IsNamed(at)) return at;
  return 0;
}

class MergeDriverTest : public CliTest {
 protected:
  void WriteSides(const ConfigBuilder& base, const ConfigBuilder& ours,
                  const ConfigBuilder& theirs) {
    WriteFile("BASE.CFG", BytesOf(base.Build()));
    WriteFile("OURS.CFG", BytesOf(ours.Build()));
    WriteFile("THEIRS.CFG", BytesOf(theirs.Build()));
  }

  // dravlo-merge BASE OURS THEIRS PATH as git runs it, with DRAVLO naming the binary under
  // test. The harness puts the binary's name after the wrapper; the shell takes it as $0.
  RunResult Driver() {
    RunOptions options;
    options.environment = {{"DRAVLO", DRAVLO_BINARY}};
    options.wrapper = {"/bin/sh", "-c", "exec /bin/sh \"$@\""};
    return Run({DRAVLO_SOURCE_DIR "/contrib/git/dravlo-merge", PathOf("BASE.CFG").string(),
                PathOf("OURS.CFG").string(), PathOf("THEIRS.CFG").string(), "CORVANE.CFG"},
               options);
  }

  RunResult Merge(const std::vector<std::string>& options = {},
                  const RunOptions& run = RunOptions{}) {
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    for (const char* name : {"merge", "BASE.CFG", "OURS.CFG", "THEIRS.CFG", "CORVANE.CFG"})
      arguments.emplace_back(name);
    return Run(arguments, run);
  }
};

TEST_F(MergeDriverTest, BytesNoSettingNamesAreNotTakenAndTheOtherSidesSettingsAre) {
  const std::size_t unnamed = FirstUnnamedByte();
  ASSERT_NE(unnamed, 0u) << "every byte after the header is named by a setting";
  ASSERT_TRUE(IsNamed(kMenus + 1));
  const ConfigBuilder base = ConfigBuilder().Byte(kMenus, 30).Byte(unnamed, 1);
  WriteSides(base, ConfigBuilder(base).Byte(kMenus, 31),
             ConfigBuilder(base).Byte(kMenus + 1, 99).Byte(unnamed, 2));

  const RunResult result = Driver();

  EXPECT_EQ(result.exitCode, 1) << result.output << result.errors;
  EXPECT_NE(result.errors.find("dravlo: CORVANE.CFG: theirs changed 1 byte that no setting "
                               "names, not merged (ours kept): at " +
                               std::to_string(unnamed) + "\n"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(ReadFile("OURS.CFG"),
            BytesOf(ConfigBuilder(base).Byte(kMenus, 31).Byte(kMenus + 1, 99).Build()));
}

TEST_F(MergeDriverTest, TheOtherSidesSettingsAreTakenIntoOursAndNothingElse) {
  const std::size_t unnamed = FirstUnnamedByte();
  ASSERT_NE(unnamed, 0u) << "every byte after the header is named by a setting";
  const ConfigBuilder base = ConfigBuilder().Byte(kMenus, 30);
  // Ours changed a byte no setting names: the merge keeps it.
  WriteSides(base, ConfigBuilder(base).Byte(kMenus, 31).Byte(unnamed, 7),
             ConfigBuilder(base).Byte(kMenus + 1, 99));

  const RunResult result = Driver();

  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(
      ReadFile("OURS.CFG"),
      BytesOf(ConfigBuilder(base).Byte(kMenus, 31).Byte(unnamed, 7).Byte(kMenus + 1, 99).Build()));
}

// A conflict's command takes the other side's value where a line can give it, in the console's
// character set; a value no line carries is named without one.
TEST_F(MergeDriverTest, EachConflictNamesTheCommandThatTakesTheOtherValue) {
  const ConfigBuilder base = ConfigBuilder().Lines("C_Menus 30\nHeaderText Harbour\n");
  WriteSides(base, ConfigBuilder(base).Lines("C_Menus 31\nHeaderText Quay\n"),
             ConfigBuilder(base).Lines("C_Menus 32\nHeaderText K\x86re's\n"));
  const std::string ours = ReadFile("OURS.CFG");
  RunOptions utf8;
  utf8.environment = {{"LC_ALL", "C.UTF-8"}};

  const RunResult result = Merge({}, utf8);

  EXPECT_EQ(result.exitCode, 1) << result.output << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors,
            "dravlo: CORVANE.CFG: C_Menus changed on both sides: base \"30\", ours \"31\", "
            "theirs \"32\"\n"
            "dravlo: CORVANE.CFG:   to take theirs: dravlo set CORVANE.CFG C_Menus=32\n"
            "dravlo: CORVANE.CFG: HeaderText changed on both sides: base \"Harbour\", ours "
            "\"Quay\", theirs \"K\xC3\xA5re's\"\n"
            "dravlo: CORVANE.CFG:   to take theirs: dravlo set CORVANE.CFG "
            "'HeaderText=K\xC3\xA5re'\\''s'\n"
            "dravlo: CORVANE.CFG: 2 settings in conflict, ours' value kept; every other change of "
            "both sides is merged\n");
  EXPECT_EQ(ReadFile("OURS.CFG"), ours);

  // The commands, run as shown by a shell in the same locale, give the other side's values.
  RunOptions shell = utf8;
  shell.wrapper = {"/bin/sh", "-c",
                   "dravlo() { \"$0\" \"$@\"; }; dravlo set OURS.CFG C_Menus=32 && "
                   "dravlo set OURS.CFG 'HeaderText=K\xC3\xA5re'\\''s'"};
  const RunResult taken = Run({}, shell);
  ASSERT_EQ(taken.exitCode, 0) << taken.output << taken.errors;
  EXPECT_EQ(ReadFile("OURS.CFG"), ReadFile("THEIRS.CFG"));

  // Theirs' HeaderText with a Ctrl-Z: no line carries it.
  WriteFile("THEIRS.CFG", BytesOf(ConfigBuilder(base)
                                      .Lines("C_Menus 32\n")
                                      .Text(kHeaderText,
                                            "Quay\x1A"
                                            "old")
                                      .Build()));
  WriteFile("OURS.CFG", ours);
  const RunResult ctrlZ = Merge();
  EXPECT_EQ(ctrlZ.exitCode, 1);
  EXPECT_NE(ctrlZ.errors.find("HeaderText changed on both sides: base \"Harbour\", ours "
                              "\"Quay\", theirs \"Quay^Zold\"\n"
                              "dravlo: CORVANE.CFG:   no text line gives theirs' value exactly: "
                              "settle it by hand\n"),
            std::string::npos)
      << ctrlZ.errors;
}

// Every way the merge cannot be made ends with status 2 and leaves the current side as it was;
// the dry run writes nothing and shows what would change.
TEST_F(MergeDriverTest, AMergeNotMadeEndsWithTwoAndTheDryRunWritesNothing) {
  const ConfigBuilder base = ConfigBuilder().Byte(kMenus, 30);
  WriteSides(base, ConfigBuilder(base), ConfigBuilder(base).Byte(kMenus + 1, 99));
  const std::string ours = ReadFile("OURS.CFG");

  struct Case {
    const char* what;
    std::vector<std::string> arguments;
  };
  WriteFile("SHORT.CFG", "not a configuration\n");
  const Case cases[] = {
      {"too few names", {"-q", "merge", "BASE.CFG", "OURS.CFG"}},
      {"too many names", {"-q", "merge", "BASE.CFG", "OURS.CFG", "THEIRS.CFG", "A", "B"}},
      {"--strict", {"-q", "--strict", "merge", "BASE.CFG", "OURS.CFG", "THEIRS.CFG"}},
      {"--encoding", {"-q", "--encoding=UTF-8", "merge", "BASE.CFG", "OURS.CFG", "THEIRS.CFG"}},
      {"an unknown option", {"-q", "--nope", "merge", "BASE.CFG", "OURS.CFG", "THEIRS.CFG"}},
      {"theirs no configuration", {"-q", "merge", "BASE.CFG", "OURS.CFG", "SHORT.CFG"}},
      {"base missing", {"-q", "merge", "GONE.CFG", "OURS.CFG", "THEIRS.CFG"}},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.what << "\n" << result.output << result.errors;
    EXPECT_EQ(ReadFile("OURS.CFG"), ours) << c.what;
  }

  const RunResult dry = Merge({"-n"});
  EXPECT_EQ(dry.exitCode, 0) << dry.output << dry.errors;
  EXPECT_EQ(dry.output,
            "-C_MenuLine           0\r\n+C_MenuLine           99\r\n1 setting would change\r\n");
  EXPECT_EQ(ReadFile("OURS.CFG"), ours);
}

}  // namespace
}  // namespace dravlo::testing
