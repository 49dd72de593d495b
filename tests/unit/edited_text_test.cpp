// SPDX-License-Identifier: MIT
// The private text of an edit: made 0600 in $TMPDIR, read again by its name after an editor that
// saves by rename, never through a link, rewritten under its name, and removed by the run's end
// or by a signal's clean-up together with the configuration's temporary file.
#include "platform/edited_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "platform/temporary_file.h"
#include "support/config_builder.h"
#include "support/environment.h"

namespace dravlo {
namespace {

namespace fs = std::filesystem;

class EditedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dravlo-edited-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    tmpdir_.emplace("TMPDIR", directory_.string());
  }
  void TearDown() override {
    tmpdir_.reset();
    fs::remove_all(directory_);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path directory_;
  std::optional<testing::ScopedVariable> tmpdir_;  // TMPDIR names the directory meanwhile
};

TEST_F(EditedTextTest, MadePrivateInTmpdirAndRemovedAtTheEnd) {
  std::string path;
  {
    platform::EditedText text;
    ASSERT_FALSE(text.Create());
    path = text.Path();
    EXPECT_EQ(fs::path(path).parent_path(), directory_);
    const std::string name = fs::path(path).filename().string();
    EXPECT_TRUE(name.starts_with("dravlo-") && name.ends_with(".txt") && name.size() == 17) << name;
    ASSERT_FALSE(text.Write("C_Menus              31\r\n"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    std::string back;
    ASSERT_FALSE(text.Read(back));
    EXPECT_EQ(back, "C_Menus              31\r\n");
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(Names().empty());
}

TEST_F(EditedTextTest, ReadAgainByNameAfterASaveByRenameAndRewrittenUnderTheSameName) {
  platform::EditedText text;
  ASSERT_FALSE(text.Create());
  ASSERT_FALSE(text.Write("old\r\n"));
  // An editor that writes a new file and renames it over the old name.
  const std::string saved = (directory_ / "saved~").string();
  testing::WriteFileBytes(saved, "new\r\n");
  ASSERT_EQ(rename(saved.c_str(), text.Path().c_str()), 0);
  std::string back;
  ASSERT_FALSE(text.Read(back));
  EXPECT_EQ(back, "new\r\n");

  const std::string path = text.Path();
  ASSERT_FALSE(text.Write("% a message\r\nnew\r\n"));
  EXPECT_EQ(text.Path(), path);
  EXPECT_EQ(testing::ReadFileBytes(path), "% a message\r\nnew\r\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(Names().size(), 1u);
}

TEST_F(EditedTextTest, ALinkOrANameGoneIsNotRead) {
  platform::EditedText text;
  ASSERT_FALSE(text.Create());
  ASSERT_FALSE(text.Write("mine\r\n"));
  const std::string other = (directory_ / "other").string();
  testing::WriteFileBytes(other, "someone else's\r\n");
  ASSERT_EQ(unlink(text.Path().c_str()), 0);
  std::string back;
  EXPECT_EQ(text.Read(back).number, ENOENT);
  ASSERT_EQ(symlink(other.c_str(), text.Path().c_str()), 0);
  EXPECT_EQ(text.Read(back).number, ELOOP);
  EXPECT_TRUE(back.empty());
}

TEST_F(EditedTextTest, ASignalsCleanUpRemovesTheTextAndTheConfigurationsTemporaryFile) {
  platform::EditedText text;
  ASSERT_FALSE(text.Create());
  const int fd = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  platform::TemporaryFile beside;
  ASSERT_FALSE(beside.Create(fd));
  platform::TemporaryFile third;
  ASSERT_FALSE(third.Create(fd));
  platform::TemporaryFile fourth;
  ASSERT_FALSE(fourth.Create(fd));
  EXPECT_EQ(Names().size(), 4u);
  // Four at a time (two temporary files and two lock files): a fifth would be a file no signal
  // removes, and is not made.
  platform::TemporaryFile fifth;
  EXPECT_EQ(fifth.Create(fd).number, EMFILE);
  EXPECT_EQ(Names().size(), 4u);
  platform::RemoveTemporaryFiles();
  EXPECT_TRUE(Names().empty());
  beside.Discard();
  third.Discard();
  fourth.Discard();
  close(fd);
}

}  // namespace
}  // namespace dravlo
