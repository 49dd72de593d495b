// SPDX-License-Identifier: MIT
// DOS-style name resolution where several entries of a directory upper-case to the same name:
// the smallest of them (by byte value) is taken, whatever order the directory lists them in;
// and what the resolution tells of the file it found.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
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

// Whether the name was found as a regular file: opening anything else (a FIFO above all) may
// wait, so the import shows its console lines before it opens one.
TEST(ResolveName, SaysWhetherItFoundARegularFile) {
  std::string pattern = (fs::temp_directory_path() / "dravlo-names-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path directory = pattern;
  testing::WriteFileBytes((directory / "TEXT.TXT").string(), "C_Menus 31\r\n");
  ASSERT_EQ(mkfifo((directory / "FIFO.TXT").c_str(), 0600), 0);
  fs::create_directory(directory / "SUB");
  fs::create_symlink("TEXT.TXT", directory / "LINK.TXT");
  const std::vector<std::pair<std::string, bool>> cases = {
      {"TEXT.TXT", true},
      {"FIFO.TXT", false},
      {"SUB", false},
      {"LINK.TXT", false},  // not looked at as the file it leads to
      {"MISSING.TXT", false}};
  for (const auto& [name, regular] : cases) {
    SCOPED_TRACE(name);
    const std::string typed = (directory / name).string();
    EXPECT_EQ(platform::ResolveName({typed, text::UpperText(typed), text::UpperText(typed)},
                                    platform::NameUse::Read)
                  .regular,
              regular);
  }
  fs::remove_all(directory);
}

}  // namespace
}  // namespace dravlo
