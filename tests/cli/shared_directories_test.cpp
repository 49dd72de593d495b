// SPDX-License-Identifier: MIT
// Names in directories that other users may write to: a twin planted by another user (a name
// that differs only in its case, or a symbolic link) never receives a user's export, and is
// never read in place of the file the user named. The built binary, run as a second user through
// setpriv.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUser = 4444;
constexpr uid_t kPlanter = 4545;
const std::string kPlanted = "% planted\r\n";

class SharedDirectoriesTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "acting as two other users needs root";
    setpriv_ = ToolPath("setpriv");
    if (setpriv_.empty()) GTEST_SKIP() << "setpriv is missing; it runs the binary as a user";
    config_ = BytesOf(ConfigBuilder().Byte(333, 30).Build());
    WriteFile("CORVANE.CFG", config_);
    Own("CORVANE.CFG", kUser, 0600);
    // The user's own file elsewhere, where a planted link would lead.
    fs::create_directory(PathOf("home"));
    Own("home", kUser, 0700);
    WriteFile("home/mine.txt", "% mine\r\n");
    Own("home/mine.txt", kUser, 0600);
    // A shared directory: everybody may write, only owners may remove (as /tmp).
    ASSERT_EQ(chmod(directory_.c_str(), 01777), 0);
  }

  void Own(const std::string& name, uid_t user, mode_t mode) const {
    ASSERT_EQ(lchown(PathOf(name).c_str(), user, user), 0);
    if (!fs::is_symlink(PathOf(name))) {
      ASSERT_EQ(chmod(PathOf(name).c_str(), mode), 0);
    }
  }
  void PlantFile(const std::string& name) const {
    WriteFile(name, kPlanted);
    Own(name, kPlanter, 0666);
  }
  void PlantLink(const std::string& name) const {
    fs::create_symlink(PathOf("home/mine.txt"), PathOf(name));
    Own(name, kPlanter, 0);
  }

  RunResult RunAsUser(const std::vector<std::string>& arguments) {
    RunOptions options;
    options.wrapper = {setpriv_, "--reuid=" + std::to_string(kUser),
                       "--regid=" + std::to_string(kUser), "--clear-groups"};
    return Run(arguments, options);
  }

  std::string setpriv_;
  std::string config_;
};

TEST_F(SharedDirectoriesTest, APlantedTwinNeverReceivesTheExport) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a planted link" : "a planted file");
    fs::remove(PathOf("REPORT.TXT"));
    fs::remove(PathOf("report.txt"));
    if (link) {
      PlantLink("REPORT.TXT");
    } else {
      PlantFile("REPORT.TXT");
    }
    RunResult result = RunAsUser({"E", "CORVANE.CFG", "report.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
    // The name as typed is a new file of the user's; the twin and what it leads to stay.
    EXPECT_TRUE(ReadFile("report.txt").starts_with("%\r\n% --- DRAVLO"));
    struct stat made {};
    ASSERT_EQ(stat(PathOf("report.txt").c_str(), &made), 0);
    EXPECT_EQ(made.st_uid, kUser);
    if (!link) {
      EXPECT_EQ(ReadFile("REPORT.TXT"), kPlanted);
    }
    EXPECT_EQ(ReadFile("home/mine.txt"), "% mine\r\n");
  }
}

TEST_F(SharedDirectoriesTest, AnotherUsersFileOrLinkUnderTheNameItselfIsRefused) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a planted link" : "a planted file");
    fs::remove(PathOf("report.txt"));
    if (link) {
      PlantLink("report.txt");
    } else {
      PlantFile("report.txt");
    }
    RunResult result = RunAsUser({"E", "CORVANE.CFG", "report.txt"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, BannerBytes() + kReading + OpeningErrorBytes("REPORT.TXT"));
    EXPECT_EQ(result.errors, "dravlo: report.txt: Permission denied\n");
    EXPECT_EQ(ReadFile("home/mine.txt"), "% mine\r\n");
    if (!link) {
      EXPECT_EQ(ReadFile("report.txt"), kPlanted);
    }
  }
  // Nor is another user's link followed to read the text of an import.
  fs::remove(PathOf("report.txt"));
  PlantLink("report.txt");
  RunResult imported = RunAsUser({"I", "CORVANE.CFG", "report.txt"});
  EXPECT_EQ(imported.exitCode, 1);
  EXPECT_EQ(imported.errors, "dravlo: report.txt: Permission denied\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == config_);
}

TEST_F(SharedDirectoriesTest, APlantedTwinIsNeverReadAsTheImportsText) {
  PlantFile("NOTES.TXT");
  RunResult result = RunAsUser({"I", "CORVANE.CFG", "notes.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, BannerBytes() + kReading + OpeningErrorBytes("NOTES.TXT"));
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == config_);
}

TEST_F(SharedDirectoriesTest, ATwinOfAnotherUserIsNotWrittenEvenByRootOutsideSharedDirectories) {
  fs::create_directory(PathOf("plain"));
  ASSERT_EQ(chmod(PathOf("plain").c_str(), 0755), 0);
  PlantFile("plain/REPORT.TXT");
  RunResult result = Run({"E", "CORVANE.CFG", "plain/report.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_EQ(ReadFile("plain/REPORT.TXT"), kPlanted);
  EXPECT_TRUE(ReadFile("plain/report.txt").starts_with("%\r\n% --- DRAVLO"));
  struct stat made {};
  ASSERT_EQ(stat(PathOf("plain/report.txt").c_str(), &made), 0);
  EXPECT_EQ(made.st_uid, 0u);
}

}  // namespace
}  // namespace dravlo::testing
