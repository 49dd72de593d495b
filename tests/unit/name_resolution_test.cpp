// SPDX-License-Identifier: MIT
// DOS-style name resolution where several entries of a directory upper-case to the same name:
// the smallest of them (by byte value) is taken, whatever order the directory lists them in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/config_builder.h"
#include "text/strings.h"

namespace dravlo {
namespace {

namespace fs = std::filesystem;

TEST(ResolveName, OfSeveralEntriesThatUpperCaseAlikeTheSmallestIsTaken) {
  struct Case {
    std::vector<std::string> files;  // relative to the directory; parents are created
    std::string typed;               // relative to the directory
    std::string found;
  };
  const std::vector<Case> cases = {
      {{"cONFIG.txt", "Config.txt", "config.TXT"}, "conFIG.txt", "Config.txt"},
      {{"config.TXT", "config.txt"}, "conFIG.txt", "config.TXT"},
      {{"sUb/A.CFG", "SuB/A.CFG", "suB/B.CFG"}, "sub/a.cfg", "SuB/A.CFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string pattern = (fs::temp_directory_path() / "dravlo-names-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path directory = pattern;
    for (const std::string& file : c.files) {
      fs::create_directories((directory / file).parent_path());
      testing::WriteFileBytes((directory / file).string(), file);
    }
    const std::string typed = (directory / c.typed).string();
    EXPECT_EQ(platform::ResolveName({typed, text::UpperText(typed), text::UpperText(typed)},
                                    platform::NameUse::Read)
                  .path,
              (directory / c.found).string());
    fs::remove_all(directory);
  }
}

}  // namespace
}  // namespace dravlo
