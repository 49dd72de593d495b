// SPDX-License-Identifier: MIT
// The file layer under the runs: the lock that follows a replaced file, and the replacement that
// keeps the old file's identity or leaves the old file alone.
#include "platform/replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/configuration_file.h"
#include "platform/console.h"
#include "platform/file_handle.h"
#include "platform/locked_file.h"
#include "support/config_builder.h"

namespace dravlo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Drives the lock and replacement calls on real files and then asks the file system what is left:
// bytes, inode numbers, modes and the sorted directory listing. The usual path is that a test
// writes a file, OpenLocked fills a LockedFile, PrepareOver takes it and settles on Rename or
// InPlace, and Finish receives the new bytes; PrepareNew stands in where there is no old file. A
// StepResult tests false when no step failed, so ASSERT_FALSE on one means success. Some tests
// take the writers' lock file by hand to act as another program.
std::span<const std::uint8_t> BytesOfText(const std::string& text) {
  // The span points into `text` and copies nothing. A temporary, as in Finish(BytesOfText("new")),
  // lives until the whole call has returned, but a span kept longer would dangle.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class ReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dravlo-files-XXXXXX").string();
    // mkdtemp replaces the six X in place, so `pattern` must be writable and is the directory's
    // name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Sorted by byte value, a dot comes before
    // capitals and capitals before small letters, which is the order the expected lists are
    // written in.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Opens `path` as the runs do, waiting up to a second for the lock.
  static bool Opened(const std::string& path, platform::Access access, platform::LockKind kind,
                     platform::LockedFile& file) {
    return platform::OpenLocked(path, access, kind, 1s, file).step == platform::Step::None;
  }
  static struct stat StatOf(const std::string& path) {
    // Zeroed, so a failed stat returns defined values. The check below is an EXPECT because
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
  }

  fs::path directory_;
};

TEST_F(ReplaceTest, AFileThatDisappearedCannotBeOpened) {
  platform::Console console(-1, false, false);
  app::RunConsole run(console, false);
  config::ConfigRecord record;
  app::OpenConfiguration open;
  app::Status stop = app::LoadConfiguration({Path("gone.cfg"), Path("GONE.CFG"), Path("GONE.CFG")},
                                            app::ConfigUse::Import, record, open, run);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->kind, app::Stop::Kind::OpeningError);
  ASSERT_TRUE(stop->reason.has_value());
  EXPECT_EQ(stop->reason->error, ENOENT);
  console.Flush();
  // The Reading line is expected although the open failed, and it shows the upper-case name, not
  // the typed one.
  EXPECT_EQ(console.Captured(), "Reading   : " + Path("GONE.CFG") + "\r\n");
}

TEST_F(ReplaceTest, AReplacementKeepsModeAndLinkTargetAndLeavesNoTemporaryFile) {
  WriteFileBytes(Path("real.cfg"), "old bytes");
  // Under the common umask 022 a new file would get 0644, so finding 0640 afterwards shows that
  // the mode was carried over from the old file.
  chmod(Path("real.cfg").c_str(), 0640);
  fs::create_symlink("real.cfg", Path("LINK.CFG"));
  platform::LockedFile old;
  ASSERT_TRUE(
      Opened(Path("LINK.CFG"), platform::Access::ReadWrite, platform::LockKind::Exclusive, old));
  EXPECT_EQ(old.target, fs::canonical(Path("real.cfg")).string());

  platform::Replacement replacement;
  ASSERT_FALSE(replacement.PrepareOver(old));
  EXPECT_EQ(replacement.Mode(), platform::ReplaceMode::Rename);
  ASSERT_FALSE(replacement.Finish(BytesOfText("new bytes")));

  EXPECT_EQ(ReadFileBytes(Path("real.cfg")), "new bytes");
  EXPECT_TRUE(fs::is_symlink(Path("LINK.CFG")));
  EXPECT_EQ(StatOf(Path("real.cfg")).st_mode & 07777, 0640u);
  // A new inode shows that the file was renamed over and not rewritten; `old.info` still describes
  // the file as it was when opened.
  EXPECT_NE(StatOf(Path("real.cfg")).st_ino, old.info.st_ino);
  // The lock file beside the link's target goes with the lock.
  EXPECT_EQ(Names(), (std::vector<std::string>{".real.cfg.dravlo-lock", "LINK.CFG", "real.cfg"}));
  ASSERT_FALSE(old.Close());
  EXPECT_EQ(Names(), (std::vector<std::string>{"LINK.CFG", "real.cfg"}));
}

TEST_F(ReplaceTest, SeveralHardLinksAreWrittenInPlaceAndACutLengthIsTruncated) {
  WriteFileBytes(Path("A.TXT"), "a much longer old text");
  ASSERT_EQ(link(Path("A.TXT").c_str(), Path("B.TXT").c_str()), 0);
  platform::LockedFile old;
  // Opened without a lock, so no lock file may show up in the listing at the end.
  ASSERT_TRUE(Opened(Path("A.TXT"), platform::Access::ReadWrite, platform::LockKind::None, old));
  platform::Replacement replacement;
  ASSERT_FALSE(replacement.PrepareOver(old));
  // A rename would give A.TXT a new inode and leave B.TXT with the old bytes; writing in place
  // keeps both names on one file.
  EXPECT_EQ(replacement.Mode(), platform::ReplaceMode::InPlace);
  ASSERT_FALSE(replacement.Finish(BytesOfText("new")));
  // The old text has 22 bytes and the new one 3: without the cut the file would read "newuch
  // longer old text".
  EXPECT_EQ(ReadFileBytes(Path("A.TXT")), "new");
  EXPECT_EQ(ReadFileBytes(Path("B.TXT")), "new");
  EXPECT_EQ(StatOf(Path("A.TXT")).st_ino, StatOf(Path("B.TXT")).st_ino);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

TEST_F(ReplaceTest, AWriteInPlaceThatFailsPutsTheOldBytesBack) {
  const std::string oldText = "the old text, hard-linked";
  WriteFileBytes(Path("A.TXT"), oldText);
  ASSERT_EQ(link(Path("A.TXT").c_str(), Path("B.TXT").c_str()), 0);
  platform::LockedFile old;
  ASSERT_TRUE(Opened(Path("A.TXT"), platform::Access::ReadWrite, platform::LockKind::None, old));
  platform::Replacement replacement;
  ASSERT_FALSE(replacement.PrepareOver(old));
  ASSERT_EQ(replacement.Mode(), platform::ReplaceMode::InPlace);

  // A file size limit that cuts the new bytes short, as `ulimit -f` does.
  const std::string longer(4096, 'n');
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process. Ignored, it lets the write that passes the limit return
  // EFBIG instead.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
  // again. Of the 4096 new bytes at most 1024 fit, while the 25 old bytes can be put back with the
  // limit still in force.
  rlimit limit{1024, saved.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const platform::StepResult failure = replacement.Finish(BytesOfText(longer));
  // Limit and signal handling belong to the whole process, so both are restored before the checks
  // and before later tests write files.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(failure.step, platform::Step::Write);
  EXPECT_EQ(failure.error.number, EFBIG);
  EXPECT_EQ(ReadFileBytes(Path("B.TXT")), oldText);
}

TEST_F(ReplaceTest, ANameThatNoLongerLeadsToTheLockedFileIsNotRenamedOver) {
  WriteFileBytes(Path("CORVANE.CFG"), "old");
  platform::LockedFile old;
  ASSERT_TRUE(
      Opened(Path("CORVANE.CFG"), platform::Access::ReadWrite, platform::LockKind::Exclusive, old));
  platform::Replacement replacement;
  ASSERT_FALSE(replacement.PrepareOver(old));
  // Another program saves its own file under the name meanwhile.
  WriteFileBytes(Path("other"), "theirs");
  // The name now leads to another inode, while `old` still holds the first file open. Finish has
  // to notice this, or it would overwrite the other program's file.
  fs::rename(Path("other"), Path("CORVANE.CFG"));

  EXPECT_EQ(replacement.Finish(BytesOfText("mine")).step, platform::Step::Moved);
  EXPECT_EQ(ReadFileBytes(Path("CORVANE.CFG")), "theirs");
  ASSERT_FALSE(old.Close());
  EXPECT_EQ(Names(), std::vector<std::string>{"CORVANE.CFG"});
}

TEST_F(ReplaceTest, ALinkWhoseTargetIsUnknownIsNotReplaced) {
  WriteFileBytes(Path("CORVANE.CFG"), "old");
  platform::LockedFile old;
  ASSERT_TRUE(
      Opened(Path("CORVANE.CFG"), platform::Access::ReadWrite, platform::LockKind::Exclusive, old));
  platform::Replacement replacement;
  old.target.clear();  // as when the link could not be resolved
  old.targetError = ENAMETOOLONG;
  // The refusal comes at the prepare step, before any new bytes are handed over, and carries the
  // error number stored in `targetError`.
  const platform::StepResult failure = replacement.PrepareOver(old);
  EXPECT_EQ(failure.step, platform::Step::Moved);
  EXPECT_EQ(failure.error.number, ENAMETOOLONG);
  EXPECT_EQ(ReadFileBytes(Path("CORVANE.CFG")), "old");
}

TEST_F(ReplaceTest, ANewFileGetsTheModeANewFileGets) {
  // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The mask is shared by the
  // whole process, so the old one is kept and put back.
  const mode_t oldMask = umask(027);
  platform::Replacement replacement;
  ASSERT_FALSE(replacement.PrepareNew(Path("NEW.TXT")));
  ASSERT_FALSE(replacement.Finish(BytesOfText("text")));
  umask(oldMask);
  EXPECT_EQ(ReadFileBytes(Path("NEW.TXT")), "text");
  EXPECT_EQ(StatOf(Path("NEW.TXT")).st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"NEW.TXT"});
}

TEST_F(ReplaceTest, ANewFileInAMissingDirectoryCannotBeCreated) {
  platform::Replacement replacement;
  platform::StepResult failure = replacement.PrepareNew(Path("NONE/CORVANE.CFG"));
  EXPECT_EQ(failure.step, platform::Step::Create);
  EXPECT_EQ(failure.error.number, ENOENT);
}

TEST_F(ReplaceTest, AWritersLockHeldElsewhereTimesOutAndAReadersLockIsNoLock) {
  WriteFileBytes(Path("CORVANE.CFG"), "old");
  // A reader's lock on the file itself delays no one.
  const int reader = open(Path("CORVANE.CFG").c_str(), O_RDONLY);
  ASSERT_EQ(flock(reader, LOCK_SH), 0);
  {
    // The block ends the writer's life: its destructor must release the lock and remove the lock
    // file, which the listing after the block checks.
    platform::LockedFile writer;
    EXPECT_EQ(platform::OpenLocked(Path("CORVANE.CFG"), platform::Access::ReadWrite,
                                   platform::LockKind::Exclusive, 0ms, writer)
                  .step,
              platform::Step::None);
    EXPECT_EQ(Names(), (std::vector<std::string>{".CORVANE.CFG.dravlo-lock", "CORVANE.CFG"}));
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"CORVANE.CFG"}) << "the lock file was left";
  close(reader);

  // Another writer's lock: a reader opens the file all the same, a writer waits.
  const int holder = open(Path(".CORVANE.CFG.dravlo-lock").c_str(), O_RDWR | O_CREAT, 0600);
  // flock belongs to the open file description, not to the process, so this lock shuts out
  // OpenLocked even though the same process calls it.
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  platform::LockedFile file;
  EXPECT_EQ(platform::OpenLocked(Path("CORVANE.CFG"), platform::Access::ReadOnly,
                                 platform::LockKind::None, 0ms, file)
                .step,
            platform::Step::None);
  platform::LockedFile waiter;
  EXPECT_EQ(platform::OpenLocked(Path("CORVANE.CFG"), platform::Access::ReadWrite,
                                 platform::LockKind::Exclusive, 50ms, waiter)
                .step,
            platform::Step::TimedOut);
  close(holder);
}

// The run shows what its console holds before it pauses for another writer's lock, and only
// then: a lock taken at once calls nothing.
TEST_F(ReplaceTest, AWaitForAWritersLockCallsBeforeWaitingOnceBeforeItsFirstPause) {
  WriteFileBytes(Path("CORVANE.CFG"), "old");
  int calls = 0;
  const platform::BeforeWaiting count = [&calls] { ++calls; };
  {
    platform::LockedFile free;
    ASSERT_EQ(platform::OpenLocked(Path("CORVANE.CFG"), platform::Access::ReadWrite,
                                   platform::LockKind::Exclusive, 50ms, free, count)
                  .step,
              platform::Step::None);
  }
  EXPECT_EQ(calls, 0);
  const int holder = open(Path(".CORVANE.CFG.dravlo-lock").c_str(), O_RDWR | O_CREAT, 0600);
  // This call waits without limit, so the lock taken above must already be released by the end of
  // its block, or the test would hang here.
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  platform::LockedFile waiter;
  EXPECT_EQ(platform::OpenLocked(Path("CORVANE.CFG"), platform::Access::ReadWrite,
                                 platform::LockKind::Exclusive, 50ms, waiter, count)
                .step,
            platform::Step::TimedOut);
  // One call for the whole wait of 50 ms, however often the waiter pauses in it.
  EXPECT_EQ(calls, 1);
  close(holder);
}

TEST_F(ReplaceTest, TheLockFileOpensOnlyForTheClassesThatMayWriteTheFile) {
  // With no mask in the way, the lock file's mode shows exactly what was asked for; 022 would turn
  // an expected 0666 into 0644.
  const mode_t oldMask = umask(0);
  // Each class that may write the file gets read and write on the lock file, and the others get
  // nothing. With 0644 only the owner may write, giving 0600; with 0620 the group may write but
  // not read, and still gets 6, giving 0660.
  for (const auto& [file, lock] : std::vector<std::pair<mode_t, mode_t>>{
           {0644, 0600}, {0664, 0660}, {0666, 0666}, {0620, 0660}}) {
    SCOPED_TRACE(file);
    WriteFileBytes(Path("CORVANE.CFG"), "old");
    ASSERT_EQ(chmod(Path("CORVANE.CFG").c_str(), file), 0);
    platform::LockedFile writer;
    ASSERT_EQ(platform::OpenLocked(Path("CORVANE.CFG"), platform::Access::ReadWrite,
                                   platform::LockKind::Exclusive, 0ms, writer)
                  .step,
              platform::Step::None);
    EXPECT_EQ(StatOf(Path(".CORVANE.CFG.dravlo-lock")).st_mode & 07777, lock);
  }
  umask(oldMask);
}

TEST_F(ReplaceTest, AWaiterThatWakesAfterARenameLocksTheNewFile) {
  WriteFileBytes(Path("CORVANE.CFG"), "first");
  platform::LockedFile holder;
  ASSERT_EQ(platform::OpenLocked(Path("CORVANE.CFG"), platform::Access::ReadWrite,
                                 platform::LockKind::Exclusive, 0ms, holder)
                .step,
            platform::Step::None);

  // Both are filled by the thread and read only after join(), so they need no lock of their own.
  platform::LockedFile waiter;
  platform::StepResult outcome;
  std::thread waiting([&] {
    outcome = platform::OpenLocked(Path("CORVANE.CFG"), platform::Access::ReadWrite,
                                   platform::LockKind::Exclusive, 10s, waiter);
  });
  std::this_thread::sleep_for(50ms);  // the waiter holds the first file open by now, or soon
  WriteFileBytes(Path("next"), "second");
  fs::rename(Path("next"), Path("CORVANE.CFG"));
  (void)holder.Close();
  waiting.join();

  ASSERT_EQ(outcome.step, platform::Step::None);
  // A lock on the first file would guard an inode that no name leads to any more, so the waiter
  // must end up with the file now under the name.
  EXPECT_EQ(waiter.info.st_ino, StatOf(Path("CORVANE.CFG")).st_ino);
  char content[16] = {};
  // "second" has 6 bytes and "first" only 5, so the count alone tells the files apart. The zeroed
  // buffer ends the string for the comparison below.
  EXPECT_EQ(pread(waiter.handle.Fd(), content, sizeof content, 0), 6);
  EXPECT_STREQ(content, "second");
}

}  // namespace
}  // namespace dravlo
