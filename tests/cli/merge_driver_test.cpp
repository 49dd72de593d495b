// SPDX-License-Identifier: MIT
// The git kit's merge driver (contrib/git/dravlo-merge) run as git runs it, on configurations
// git cannot make by itself: a side that changed bytes no setting names. Its merges through git
// are tried by tests/scripts/git_kit_test.sh.
#include <string>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "support/generators.h"

namespace dravlo::testing {
namespace {

constexpr std::size_t kMenus = 333;  // C_Menus

// The first byte after the header that no setting names.
std::size_t FirstUnnamedByte() {
  for (std::size_t at = HeaderSize(); at < config::kConfigSize; ++at)
    if (!IsNamed(at)) return at;
  return 0;
}

class MergeDriverTest : public CliTest {
 protected:
  // dravlo-merge BASE OURS THEIRS PATH as git runs it, with DRAVLO naming the binary under
  // test. The harness puts the binary's name after the wrapper; the shell takes it as $0.
  RunResult Merge() {
    RunOptions options;
    options.environment = {{"DRAVLO", DRAVLO_BINARY}};
    options.wrapper = {"/bin/sh", "-c", "exec /bin/sh \"$@\""};
    return Run({DRAVLO_SOURCE_DIR "/contrib/git/dravlo-merge", PathOf("BASE.CFG").string(),
                PathOf("OURS.CFG").string(), PathOf("THEIRS.CFG").string(), "CORVANE.CFG"},
               options);
  }
};

TEST_F(MergeDriverTest, ASideThatChangedBytesNoSettingNamesIsAConflictAndOursStays) {
  const std::size_t unnamed = FirstUnnamedByte();
  ASSERT_NE(unnamed, 0u) << "every byte after the header is named by a setting";
  ASSERT_TRUE(IsNamed(kMenus + 1));
  const ConfigBuilder base = ConfigBuilder().Byte(kMenus, 30).Byte(unnamed, 1);
  WriteFile("BASE.CFG", BytesOf(ConfigBuilder(base).Build()));
  const std::string ours = BytesOf(ConfigBuilder(base).Byte(kMenus, 31).Build());
  WriteFile("OURS.CFG", ours);
  // A setting of its own as well, so that the driver has lines to import.
  WriteFile("THEIRS.CFG",
            BytesOf(ConfigBuilder(base).Byte(kMenus + 1, 99).Byte(unnamed, 2).Build()));

  const RunResult result = Merge();

  EXPECT_EQ(result.exitCode, 1) << result.output << result.errors;
  EXPECT_NE(result.errors.find("CORVANE.CFG: the other side's changes are not all settings"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(ReadFile("OURS.CFG"), ours);
}

TEST_F(MergeDriverTest, TheOtherSidesSettingsAreImportedIntoOursAndNothingElse) {
  const std::size_t unnamed = FirstUnnamedByte();
  ASSERT_NE(unnamed, 0u) << "every byte after the header is named by a setting";
  const ConfigBuilder base = ConfigBuilder().Byte(kMenus, 30);
  WriteFile("BASE.CFG", BytesOf(ConfigBuilder(base).Build()));
  // Ours changed a byte no setting names: the merge keeps it.
  WriteFile("OURS.CFG", BytesOf(ConfigBuilder(base).Byte(kMenus, 31).Byte(unnamed, 7).Build()));
  WriteFile("THEIRS.CFG", BytesOf(ConfigBuilder(base).Byte(kMenus + 1, 99).Build()));

  const RunResult result = Merge();

  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_EQ(
      ReadFile("OURS.CFG"),
      BytesOf(ConfigBuilder(base).Byte(kMenus, 31).Byte(unnamed, 7).Byte(kMenus + 1, 99).Build()));
}

}  // namespace
}  // namespace dravlo::testing
