// SPDX-License-Identifier: MIT
// The private text of an edit: made 0600 in a 0700 directory of its own in $TMPDIR, read again by
// its name after an editor that saves by rename, never through a link, rewritten under its name,
// and removed with whatever the editor left beside it by the run's end or by a signal's clean-up
// (together with the configuration's temporary file), unless it is kept.
#include "platform/edited_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// The mode of `path` without following a link.
unsigned ModeOf(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

TEST_F(EditedTextTest, MadePrivateInADirectoryOfItsOwnAndRemovedWithWhatItHoldsAtTheEnd) {
  std::string path;
  {
    // A umask that would leave the owner nothing does not make the directory unusable.
    const mode_t umask_ = umask(0777);
    platform::EditedText text;
    const platform::SysError made = text.Create("CORVANE.CFG");
    umask(umask_);
    ASSERT_FALSE(made) << made.number;
    path = text.Path();
    const fs::path directory = fs::path(path).parent_path();
    EXPECT_EQ(directory.parent_path(), directory_);
    EXPECT_EQ(text.Directory(), directory.string());
    const std::string leaf = directory.filename().string();
    EXPECT_TRUE(leaf.starts_with("dravlo-") && leaf.size() == 13) << leaf;
    EXPECT_EQ(fs::path(path).filename(), "CORVANE.CFG.txt");
    EXPECT_EQ(text.Name(), "CORVANE.CFG.txt");
    EXPECT_EQ(ModeOf(directory.string()), 0700u);
    ASSERT_FALSE(text.Write("C_Menus              31\r\n"));
    EXPECT_EQ(ModeOf(path), 0600u);
    std::string back;
    ASSERT_FALSE(text.Read(back));
    EXPECT_EQ(back, "C_Menus              31\r\n");
    ASSERT_FALSE(text.WriteChanges("C_Menus              32\r\n"));
    EXPECT_EQ(text.ChangesPath(), (directory / "CORVANE.CFG.changes.txt").string());
    EXPECT_EQ(testing::ReadFileBytes(text.ChangesPath()), "C_Menus              32\r\n");
    EXPECT_EQ(ModeOf(text.ChangesPath()), 0600u);
    // What an editor leaves beside the text goes with it.
    testing::WriteFileBytes((directory / ".CORVANE.CFG.txt.swp").string(), "swap");
    testing::WriteFileBytes((directory / "CORVANE.CFG.txt~").string(), "backup");
    fs::create_directory(directory / "empty");
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(Names().empty());
}

TEST_F(EditedTextTest, KeptItStaysAtTheEnd) {
  std::string path;
  {
    platform::EditedText text;
    ASSERT_FALSE(text.Create("corvane.cfg"));
    ASSERT_FALSE(text.Write("mine\r\n"));
    ASSERT_FALSE(text.WriteChanges("changed\r\n"));
    text.Keep();
    path = text.Path();
  }
  EXPECT_EQ(testing::ReadFileBytes(path), "mine\r\n");
  EXPECT_EQ(testing::ReadFileBytes(fs::path(path).parent_path() / "corvane.cfg.changes.txt"),
            "changed\r\n");
}

TEST_F(EditedTextTest, ANameThatCannotBeMadeIsRefusedBeforeAnythingIs) {
  platform::EditedText text;
  EXPECT_EQ(text.Create("dir/CORVANE.CFG").number, EINVAL);
  // The text's name fits, the changes' name would not.
  EXPECT_EQ(text.Create(std::string(250, 'C')).number, ENAMETOOLONG);
  EXPECT_EQ(text.Directory(), directory_.string());
  EXPECT_TRUE(Names().empty());
}

TEST_F(EditedTextTest, ReadAgainByNameAfterASaveByRenameAndRewrittenUnderTheSameName) {
  platform::EditedText text;
  ASSERT_FALSE(text.Create("CORVANE.CFG"));
  ASSERT_FALSE(text.Write("old\r\n"));
  // An editor that writes a new file and renames it over the old name.
  const std::string saved = (fs::path(text.Directory()) / "saved~").string();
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
  EXPECT_EQ(fs::directory_iterator(text.Directory())->path().filename(), "CORVANE.CFG.txt");
}

TEST_F(EditedTextTest, ALinkOrANameGoneIsNotRead) {
  platform::EditedText text;
  ASSERT_FALSE(text.Create("CORVANE.CFG"));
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
  ASSERT_FALSE(text.Create("CORVANE.CFG"));
  const int fd = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  platform::TemporaryFile beside;
  ASSERT_FALSE(beside.Create(fd));
  platform::TemporaryFile third;
  ASSERT_FALSE(third.Create(fd));
  platform::TemporaryFile fourth;
  ASSERT_FALSE(fourth.Create(fd));
  EXPECT_EQ(Names().size(), 4u);
  // Four at a time (the text's directory, a temporary file and two lock files): a fifth would be
  // a file no signal removes, and is not made.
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

// In a child: the text made and written, kept on a signal or not, then the run ended by SIGTERM
// (received by the handler, or passed on and ended by afterwards). What the child wrote on
// standard error comes back, with its status.
struct Ended {
  int status = 0;
  std::string errors;
  std::string path;
};
Ended EndedBySignal(bool keep, bool received) {
  int pipes[2];
  if (pipe(pipes) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipes[1], STDERR_FILENO);
    platform::InstallSignalHandling();
    platform::EditedText text;
    if (text.Create("CORVANE.CFG") || text.Write("mine\r\n")) _exit(1);
    (void)!write(STDERR_FILENO, text.Path().data(), text.Path().size());
    (void)!write(STDERR_FILENO, "\n", 1);
    if (keep) text.KeepOnSignal("kept in " + text.Directory() + "\n");
    if (received) raise(SIGTERM);
    platform::EndBySignal(SIGTERM);
  }
  close(pipes[1]);
  Ended ended;
  char chunk[4096];
  for (ssize_t count; (count = read(pipes[0], chunk, sizeof chunk)) > 0;)
    ended.errors.append(chunk, static_cast<std::size_t>(count));
  close(pipes[0]);
  waitpid(child, &ended.status, 0);
  const std::size_t end = ended.errors.find('\n');
  ended.path = ended.errors.substr(0, end);
  ended.errors.erase(0, end == std::string::npos ? end : end + 1);
  return ended;
}

TEST_F(EditedTextTest, ASignalRemovesTheTextOrKeepsItAndSaysWhereAndEndsTheRunByItself) {
  for (const bool keep : {false, true}) {
    for (const bool received : {false, true}) {
      const Ended ended = EndedBySignal(keep, received);
      const std::string which =
          std::string(keep ? "kept" : "removed") + (received ? ", received" : ", passed on");
      ASSERT_TRUE(WIFSIGNALED(ended.status)) << which << ": " << ended.status;
      EXPECT_EQ(WTERMSIG(ended.status), SIGTERM) << which;
      const std::string directory = fs::path(ended.path).parent_path().string();
      EXPECT_EQ(ended.errors, keep ? "kept in " + directory + "\n" : "") << which;
      EXPECT_EQ(fs::exists(ended.path), keep) << which;
      EXPECT_EQ(fs::exists(directory), keep) << which;
      if (keep) {
        EXPECT_EQ(testing::ReadFileBytes(ended.path), "mine\r\n") << which;
      }
      fs::remove_all(directory);
    }
  }
}

}  // namespace
}  // namespace dravlo
