// SPDX-License-Identifier: MIT
// What becomes of the files when saves run at once, wait for each other, meet owners, links,
// size limits, failing system calls and signals: the built binary, with faults injected by
// strace where a system call must fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "textfile/keywords.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

// The twenty colour settings from C_Information (keyword 16, offset 328) on, one byte each.
constexpr int kFirstColourKeyword = 16;
// Keyword 16 + i and byte 328 + i belong together for i from 0 to 19. For example, i = 5 gives
// keyword 21 and offset 333, the byte that `changed_` sets to 31.
constexpr std::size_t kFirstColourOffset = 328;
constexpr int kColours = 20;

// Cuts the keyword's text at its first space, so that a test can put a value of its own after the
// name. A text without a space comes back whole, since substr then gets npos as its length.
std::string KeywordName(int index) {
  std::string text(textfile::KeywordText(index));
  return text.substr(0, text.find(' '));
}

// Follows symbolic links, as stat does. A failure is recorded but does not stop the test: the
// caller goes on with a zeroed struct.
struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

// `changed_` is the whole block expected after a plain `I` run that succeeds, and `old_` the block
// expected after one that fails. Tests compare complete files with these two, so a stray change to
// any other byte fails them as well.
class SaveTest : public MenusImportTest {
 protected:
  void SetUp() override {
    MenusImportTest::SetUp();
    changed_ = BytesOf(ConfigBuilder().Byte(333, 31).Build());
  }

  std::string changed_;
};

// GTEST_SKIP returns from the function it stands in, so this works only directly in a test body;
// in a helper the test would carry on. The macro is an `if` without braces, so write it as a
// statement of its own and never before an `else`.
#define SKIP_WITHOUT_STRACE()                                                                \
  if (StraceInjecting("trace=none").empty())                                                 \
  GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static; the " \
                  "faults are injected by strace at counted system calls"

// Each import changes one byte but saves the whole block. If two of them started from the same old
// block, the later save would undo the earlier one, so this passes only when reading, changing and
// saving happen as one step under the writers' lock.
TEST_F(SaveTest, TwentyImportsAtOnceKeepAllTwentyChanges) {
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < kColours; ++i) {
    const std::string name = std::string("T").append(std::to_string(10 + i)).append(".TXT");
    WriteFile(name, KeywordName(kFirstColourKeyword + i) + " " + std::to_string(100 + i) + "\r\n");
    runs.push_back({"I", "CORVANE.CFG", name});
  }
  const std::vector<RunResult> results = RunTogether(runs);

  ConfigBuilder expected;
  expected.Byte(333, 30);
  for (int i = 0; i < kColours; ++i) {
    EXPECT_EQ(results[i].exitCode, 0) << results[i].output << results[i].errors;
    // The values run from 100 to 119, so each fits in a byte and a missing change shows at its own
    // offset: i = 5 must leave 105 at offset 333.
    expected.Byte(kFirstColourOffset + i, static_cast<std::uint8_t>(100 + i));
  }
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == BytesOf(expected.Build())) << "a change was lost";
  // Whichever run ends last, no temporary file and no lock file may stay behind.
  for (const std::string& name : Listing()) EXPECT_NE(name.front(), '.') << name;
}

TEST_F(SaveTest, ExportsBesideSavesInPlaceNeverSeeHalfASave) {
  // A second hard link sends every save in place; the exports take no lock and read the block
  // again when they met one half written.
  ASSERT_EQ(link(PathOf("CORVANE.CFG").c_str(), PathOf("BACKUP.CFG").c_str()), 0);
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < kColours; ++i) {
    const std::string name = std::string("T").append(std::to_string(10 + i)).append(".TXT");
    WriteFile(name, KeywordName(kFirstColourKeyword + i) + " " + std::to_string(100 + i) + "\r\n");
    runs.push_back({"I", "CORVANE.CFG", name});
    // Each export is queued right after an import and reads through the other name of the same
    // inode, so twenty readers overlap with twenty writers.
    runs.push_back({"E", "BACKUP.CFG", std::string("E").append(std::to_string(i)).append(".TXT")});
  }
  // Only the exit codes are compared. What an export contains depends on how many imports were
  // done when it read the block, so there is no single expected text.
  for (const RunResult& result : RunTogether(runs))
    EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  for (const std::string& name : Listing()) EXPECT_NE(name.front(), '.') << name;
}

TEST_F(SaveTest, AnImportGivesUpWhenAnotherWriterHoldsTheLockForTenSeconds) {
  if (ToolPath("flock").empty()) GTEST_SKIP() << "flock(1) is missing; it holds the lock";
  // Another writer holds the writers' lock, the lock file beside the configuration.
  const pid_t holder = HoldLock(PathOf(".CORVANE.CFG.dravlo-lock").string(), false);
  ASSERT_GT(holder, 0);

  // A steady clock, so that setting the system time during the wait cannot change the measured
  // span.
  const auto started = std::chrono::steady_clock::now();
  RunResult result = Run({"I"});
  const auto waited = std::chrono::steady_clock::now() - started;
  // A reader is not kept waiting.
  RunResult exported = Run({"E"});
  // The holder is stopped only after both runs, so the export too ran while the lock was held.
  StopHolder(holder);

  EXPECT_EQ(result.exitCode, 1);
  // There is no "Writing" line: the import gives up on the lock after it announces the reading and
  // before it announces a save.
  EXPECT_EQ(result.output, BannerBytes() +
                               "Reading   : CORVANE.CFG\r\n"
                               "\r\nConfiguration file is in use: CORVANE.CFG\r\n\r\n");
  EXPECT_EQ(result.errors,
            "dravlo: CORVANE.CFG: in use: another writer held its lock for 10 seconds\n");
  // One second less than the ten that the message names, so that rounding or timing at the edge
  // does not fail the test.
  EXPECT_GE(waited, std::chrono::seconds(9)) << "it did not wait for the lock";
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
  EXPECT_EQ(exported.exitCode, 0) << exported.output;
}

// Saving needs only the writers' lock file, not a lock on the configuration itself. Were the
// import to lock the configuration too, any program reading it under a shared lock could hold up a
// save.
TEST_F(SaveTest, AReadersLockDelaysNoImport) {
  if (ToolPath("flock").empty()) GTEST_SKIP() << "flock(1) is missing; it holds the lock";
  // A reader's lock on the configuration itself: the import goes on as if there were none.
  pid_t holder = HoldLock(PathOf("CORVANE.CFG").string(), true);
  ASSERT_GT(holder, 0);
  RunResult result = Run({"I"});
  StopHolder(holder);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));

  // A user who may only read the configuration and the text file can neither open the
  // writers' lock file nor make one, and the import and the export go on.
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  const std::string setpriv = ToolPath("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv is missing; it runs flock as another user";
  // This prefix makes the lock holder run as user and group 4444 with no further groups, so it has
  // only the rights that the modes below give to others.
  const std::vector<std::string> reader = {setpriv, "--reuid=4444", "--regid=4444",
                                           "--clear-groups"};
  WriteFile("CORVANE.CFG", old_);
  WriteFile("OLD.TXT", "% an old export\r\n");
  for (const char* name : {"CORVANE.CFG", "CONFIG.TXT", "OLD.TXT"})
    ASSERT_EQ(chmod(PathOf(name).c_str(), 0644), 0);
  // Others may enter the directory and read in it but not create entries. This is what makes the
  // attempt on the lock file below fail.
  ASSERT_EQ(chmod(directory_.c_str(), 0755), 0);
  holder = HoldLock(PathOf("CORVANE.CFG").string(), true, reader);
  ASSERT_GT(holder, 0) << "the reader could not lock the file it may read";
  const pid_t textHolder = HoldLock(PathOf("OLD.TXT").string(), true, reader);
  ASSERT_GT(textHolder, 0);
  // -1 is the wanted result here: this user cannot take the writers' lock, and so cannot block the
  // import that follows.
  EXPECT_EQ(HoldLock(PathOf(".CORVANE.CFG.dravlo-lock").string(), false, reader), -1);
  result = Run({"I"});
  // OLD.TXT is replaced while the second holder keeps its shared lock on it, so the rule is
  // checked for the text file as well as for the configuration.
  RunResult exported = Run({"E", "CORVANE.CFG", "OLD.TXT"});
  StopHolder(holder);
  StopHolder(textHolder);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
  EXPECT_EQ(exported.exitCode, 0) << exported.output;
  EXPECT_TRUE(ReadFile("OLD.TXT").starts_with("%\r\n% --- DRAVLO"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG", "OLD.TXT"}));
}

TEST_F(SaveTest, OwnerGroupAndHardLinksStayAsTheyWere) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  ASSERT_EQ(chown(PathOf("CORVANE.CFG").c_str(), 4242, 4343), 0);
  ASSERT_EQ(chmod(PathOf("CORVANE.CFG").c_str(), 0660), 0);
  RunResult result = Run({"I"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
  struct stat info = StatOf(PathOf("CORVANE.CFG"));
  EXPECT_EQ(info.st_uid, 4242u);
  EXPECT_EQ(info.st_gid, 4343u);
  // The mask drops the file type and keeps the permission bits together with set-user-ID,
  // set-group-ID and sticky.
  EXPECT_EQ(info.st_mode & 07777, 0660u);

  // A second name for the same file: both names see the new bytes.
  WriteFile("CORVANE.CFG", old_);
  ASSERT_EQ(link(PathOf("CORVANE.CFG").c_str(), PathOf("BACKUP.CFG").c_str()), 0);
  EXPECT_EQ(Run({"I"}).exitCode, 0);
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
  EXPECT_TRUE(ReadFile("BACKUP.CFG") == changed_);
  // The same inode proves that the save went into the old file. A rename would have given
  // CORVANE.CFG a new inode and left BACKUP.CFG with the old bytes.
  EXPECT_EQ(StatOf(PathOf("CORVANE.CFG")).st_ino, StatOf(PathOf("BACKUP.CFG")).st_ino);
}

// The inode flags of `path`, or -1 where the file system keeps none.
int InodeFlags(const fs::path& path) {
  // With O_NONBLOCK the open does not hang if the path turns out to be a FIFO without a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  int flags = -1;
  if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = -1;
  if (fd >= 0) close(fd);
  return flags;
}

TEST_F(SaveTest, InodeFlagsAndSpecialModeBitsStayThroughBothWaysOfSaving) {
  // Renamed into place (one link) and written in place (a second link).
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "written in place" : "renamed into place");
    // One mode has the set-group-ID bit, the other the sticky bit. The trace below prints them in
    // decimal: 1456 for 02660 and 928 for 01640.
    for (unsigned mode : {02660u, 01640u}) {
      SCOPED_TRACE(mode);
      // A link left by the round before would make link() fail because the name exists. Removing a
      // name that is not there is no error.
      fs::remove(PathOf("LINK.CFG"));
      WriteFile("CORVANE.CFG", old_);
      ASSERT_EQ(chmod(PathOf("CORVANE.CFG").c_str(), mode), 0);
      if (linked) {
        ASSERT_EQ(link(PathOf("CORVANE.CFG").c_str(), PathOf("LINK.CFG").c_str()), 0);
      }
      RunResult result = Run({"I"});
      EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
      EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
      EXPECT_EQ(StatOf(PathOf("CORVANE.CFG")).st_mode & 07777, mode);
    }
  }
  fs::remove(PathOf("LINK.CFG"));

  // nodump and noatime (chattr +d +A), for the configuration and the export's text file.
  if (const std::string why = UseFileSystemWithInodeFlags(); !why.empty()) GTEST_SKIP() << why;
  WriteFile("CORVANE.CFG", old_);
  const int fd = open(PathOf("CORVANE.CFG").c_str(), O_RDONLY);
  int flags = 0;
  // The flags are read first because FS_IOC_SETFLAGS replaces the whole set: setting only the two
  // new ones would ask to clear the others. If reading fails, `set` is false too, and one skip
  // covers both cases.
  const bool kept = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags |= FS_NODUMP_FL | FS_NOATIME_FL;
  const bool set = kept && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0) close(fd);
  if (!set) GTEST_SKIP() << "this file system keeps no inode flags, or they may not be set here";
  WriteFile("OUT.TXT", "% old\r\n");
  const int textFd = open(PathOf("OUT.TXT").c_str(), O_RDONLY);
  int textFlags = 0;
  ASSERT_EQ(ioctl(textFd, FS_IOC_GETFLAGS, &textFlags), 0);
  textFlags |= FS_NODUMP_FL | FS_NOATIME_FL;
  ASSERT_EQ(ioctl(textFd, FS_IOC_SETFLAGS, &textFlags), 0);
  close(textFd);
  const ino_t inode = StatOf(PathOf("CORVANE.CFG")).st_ino;

  EXPECT_EQ(Run({"I"}).exitCode, 0);
  EXPECT_EQ(Run({"E", "CORVANE.CFG", "OUT.TXT"}).exitCode, 0);
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
  // The inode must change here. Had the save gone into the old file, the flags would have stayed
  // by themselves and the test would not show that they are carried over to a new one.
  EXPECT_NE(StatOf(PathOf("CORVANE.CFG")).st_ino, inode) << "not renamed into place";
  for (const char* name : {"CORVANE.CFG", "OUT.TXT"}) {
    SCOPED_TRACE(name);
    const int now = InodeFlags(PathOf(name));
    // Only the two flags set above are compared, since a file system may keep others of its own on
    // a file.
    EXPECT_EQ(now & (FS_NODUMP_FL | FS_NOATIME_FL), FS_NODUMP_FL | FS_NOATIME_FL);
  }
}

TEST_F(SaveTest, AFileThatCannotBeGivenItsOwnerIsWrittenInPlace) {
  // A user of the file's group saves a group-writable file owned by someone else: the new file
  // could not be given that owner, so the bytes go into the old file.
  if (geteuid() != 0) GTEST_SKIP() << "acting as two other users needs root";
  const std::string setpriv = ToolPath("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv is missing; it runs the binary as another user";
  ASSERT_EQ(chown(PathOf("CORVANE.CFG").c_str(), 4242, 4343), 0);
  ASSERT_EQ(chmod(PathOf("CORVANE.CFG").c_str(), 0664), 0);
  // Everyone may create files here, so the save in place below comes from the owner that cannot be
  // given and not from a directory closed to this user.
  ASSERT_EQ(chmod(directory_.c_str(), 0777), 0);
  const ino_t inode = StatOf(PathOf("CORVANE.CFG")).st_ino;

  RunOptions asGroupMember;
  // The group is the file's own, 4343, and mode 0664 lets it write. User 4444 is neither the owner
  // nor root, so it may write the bytes but not give a new file to user 4242.
  asGroupMember.wrapper = {setpriv, "--reuid=4444", "--regid=4343", "--clear-groups"};
  RunResult result = Run({"I"}, asGroupMember);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
  struct stat info = StatOf(PathOf("CORVANE.CFG"));
  // The unchanged inode shows that the old file was written. The right owner and group alone would
  // not say which way was taken.
  EXPECT_EQ(info.st_ino, inode);
  EXPECT_EQ(info.st_uid, 4242u);
  EXPECT_EQ(info.st_gid, 4343u);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
}

TEST_F(SaveTest, ExtendedAttributesAndAclsAreKept) {
  const std::string setfattr = ToolPath("setfattr");
  const std::string getfattr = ToolPath("getfattr");
  if (setfattr.empty() || getfattr.empty()) GTEST_SKIP() << "attr (setfattr, getfattr) missing";
  const std::string file = PathOf("CORVANE.CFG").string();
  // Sets the attribute and tests for support in one step: where this fails, there is nothing to
  // keep and the test is skipped.
  if (std::system(
          ("'" + setfattr + "' -n user.origin -v office '" + file + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "this file system keeps no user attributes";
  const std::string setfacl = ToolPath("setfacl");
  // An ACL is optional. Without setfacl, or on a file system that refuses ACLs, the test still
  // checks the user attribute.
  const bool acl =
      !setfacl.empty() &&
      std::system(("'" + setfacl + "' -m u:4242:rw '" + file + "' 2>/dev/null").c_str()) == 0;
  // Dumps every attribute that getfattr can see; without `-m -` it would list only the user ones
  // and miss the ACL. The listing goes through a file in the test directory, which is removed
  // again at once.
  auto attributes = [&] {
    const std::string listing = PathOf("attributes").string();
    EXPECT_EQ(std::system(
                  ("'" + getfattr + "' -d -m - --absolute-names '" + file + "' > '" + listing + "'")
                      .c_str()),
              0);
    std::string text = ReadFileBytes(listing);
    fs::remove(listing);
    return text.substr(text.find('\n') + 1);  // without the "# file:" line
  };
  const std::string before = attributes();
  EXPECT_NE(before.find("user.origin"), std::string::npos);
  if (acl) {
    EXPECT_NE(before.find("system.posix_acl_access"), std::string::npos);
  }

  EXPECT_EQ(Run({"I"}).exitCode, 0);
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
  // The whole dumps are compared, so an attribute that is added, lost or altered by the save fails
  // the test.
  EXPECT_EQ(attributes(), before);
}

TEST_F(SaveTest, FailingSystemCallsOfTheSaveLeaveTheOldFileAndNoTemporaryFile) {
  SKIP_WITHOUT_STRACE();
  const std::string failed = "\r\nError writing CORVANE.CFG\r\n\r\n";
  struct Case {
    const char* injection;
    const char* what;
  };
  // Counting matters: the first pread64 reads the old block, so `when=2` meets the read-back of
  // the new file. The rename case has no count and names all three calls, so every way of renaming
  // fails. EIO also differs from EINVAL and ENOSYS, which stand for a file system that cannot
  // exchange names.
  const Case cases[] = {
      {"inject=fsync:error=EIO:when=1", "the new file's sync"},
      {"inject=pwrite64:error=ENOSPC:when=1", "the write"},
      // The read-back returns without reading: the bytes it sees are not the bytes written.
      {"inject=pread64:retval=16777:when=2", "a read-back that does not match"},
      {"inject=pread64:error=EIO:when=2", "the read-back"},
      {"inject=renameat,renameat2,rename:error=EIO", "the rename"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult result = Run({"I"}, Injecting(c.injection));
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    EXPECT_TRUE(result.output.ends_with("Writing   : CORVANE.CFG\r\n" + failed)) << result.output;
    // The file is not written afresh between the cases, so each one also relies on the one before
    // having left the old block whole.
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
  }
}

TEST_F(SaveTest, AFailedDirectorySyncIsReported) {
  SKIP_WITHOUT_STRACE();
  // The first fsync is that of the new file and the second that of the directory, after the
  // rename. By then the new name is in place, so the message can only say that the file may
  // already hold the new settings.
  RunResult result = Run({"I"}, Injecting("inject=fsync:error=EIO:when=2"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.output.ends_with(
      "Writing   : CORVANE.CFG\r\n\r\nError writing CORVANE.CFG (the directory could not be "
      "synced: the file may already hold the new settings)\r\n\r\n"))
      << result.output;
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));

  // A file system that cannot sync a directory at all says so with EINVAL: that is no failure.
  WriteFile("CORVANE.CFG", old_);
  // The old block was put back just before, so finding `changed_` afterwards proves that this run
  // saved it and not the one above.
  result = Run({"I"}, Injecting("inject=fsync:error=EINVAL:when=2"));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
}

TEST_F(SaveTest, AnOwnerThatCannotBeGivenSendsTheSaveInPlace) {
  SKIP_WITHOUT_STRACE();
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  ASSERT_EQ(chown(PathOf("CORVANE.CFG").c_str(), 4242, 4343), 0);
  const ino_t inode = StatOf(PathOf("CORVANE.CFG")).st_ino;
  // The test runs as root, where giving the file away would succeed, so the refusal has to be
  // injected. Without a count, it meets every fchown of the run.
  RunResult result = Run({"I"}, Injecting("inject=fchown:error=EPERM"));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == changed_);
  EXPECT_EQ(StatOf(PathOf("CORVANE.CFG")).st_ino, inode);
  EXPECT_EQ(StatOf(PathOf("CORVANE.CFG")).st_uid, 4242u);
  // The owner may not write the directory: the lock file stays for its next import.
  EXPECT_EQ(Listing(),
            (std::vector<std::string>{".CORVANE.CFG.dravlo-lock", "CONFIG.TXT", "CORVANE.CFG"}));
}

TEST_F(SaveTest, ASignalDuringTheSaveRemovesTheTemporaryFileAndEndsTheRunBySignal) {
  SKIP_WITHOUT_STRACE();
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    // The signal arrives at the first fsync, when the new file is written under its temporary name
    // but not yet renamed. There is thus a file to remove, and the old one is still in place.
    const std::string injection =
        std::string("inject=fsync:signal=").append(std::to_string(sig)).append(":when=1");
    RunResult result = Run({"I"}, Injecting(injection));
    // A run ended by a signal is reported as 128 plus its number, for example 143 for SIGTERM,
    // which is 15.
    EXPECT_EQ(result.exitCode, 128 + sig);
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
  }
}

TEST_F(SaveTest, AnExportCutShortKeepsTheOldTextFile) {
  SKIP_WITHOUT_STRACE();
  const std::string mine = "% my own notes\r\nC_Menus 31\r\n";
  for (const char* injection :
       {"inject=fsync:signal=SIGTERM:when=1", "inject=pwrite64:error=EIO:when=1",
        "inject=fsync:error=EIO:when=1"}) {
    SCOPED_TRACE(injection);
    WriteFile("CONFIG.TXT", mine);
    RunResult result = Run({"E"}, Injecting(injection));
    // The code depends on the cause, 143 for the signal and another for a failed call, so only
    // success is ruled out.
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(ReadFile("CONFIG.TXT"), mine);
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
  }
}

TEST_F(SaveTest, AConsoleFailingAtAnyWriteNeverLeavesACutTextFile) {
  SKIP_WITHOUT_STRACE();
  ASSERT_EQ(Run({"E"}).exitCode, 0);
  // A run without faults gives the reference: any later text must equal this one or the user's own
  // notes, byte for byte.
  const std::string whole = ReadFile("CONFIG.TXT");
  const std::string mine = "% my own notes\r\nC_Menus 31\r\n";
  bool finished = false;
  // Fails the first console write, then the second, and so on. Once the count exceeds the writes
  // that the run makes, nothing fails, the run ends with 0 and the loop stops; the bound of 20
  // ends it if that never happens.
  for (int write = 1; !finished && write < 20; ++write) {
    SCOPED_TRACE(std::string("console write ").append(std::to_string(write)));
    WriteFile("CONFIG.TXT", mine);
    // Only write calls are hit. The text file is written with pwrite64, so this fault strikes the
    // console and not the file directly.
    RunResult result =
        Run({"E"},
            Injecting(std::string("inject=write:error=EPIPE:when=").append(std::to_string(write))));
    finished = result.exitCode == 0;
    if (!finished) {
      EXPECT_EQ(result.exitCode, EPIPE);
    }
    const std::string text = ReadFile("CONFIG.TXT");
    EXPECT_TRUE(text == mine || text == whole) << "a cut or empty text file";
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
  }
  EXPECT_TRUE(finished) << "the export never got past its console writes";
}

TEST_F(SaveTest, TwoExportsToOneTextFileAtOnceLeaveOneWholeText) {
  WriteFile("OTHER.CFG", BytesOf(ConfigBuilder().Byte(333, 99).Lines("EditorName vi\n").Build()));
  ASSERT_EQ(Run({"E", "CORVANE.CFG", "SAME.TXT"}).exitCode, 0);
  const std::string first = ReadFile("SAME.TXT");
  ASSERT_EQ(Run({"E", "OTHER.CFG", "SAME.TXT"}).exitCode, 0);
  const std::string second = ReadFile("SAME.TXT");
  // If both exports gave the same text, the comparison in the rounds below could not tell a
  // mixture from a whole one.
  ASSERT_NE(first, second);

  for (int round = 0; round < 5; ++round) {
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 6; ++i)
      runs.push_back({"E", i % 2 ? "OTHER.CFG" : "CORVANE.CFG", "SAME.TXT"});
    // Six runs go to one name, three from each configuration, so writers of different texts meet
    // in each of the five rounds.
    for (const RunResult& result : RunTogether(runs))
      EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
    const std::string text = ReadFile("SAME.TXT");
    EXPECT_TRUE(text == first || text == second) << "a text made of two exports";
  }
  EXPECT_EQ(Listing(),
            (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG", "OTHER.CFG", "SAME.TXT"}));
}

TEST_F(SaveTest, AnExportToAFifoOrADeviceWritesStraightIntoIt) {
  ASSERT_EQ(mkfifo(PathOf("PIPE.TXT").c_str(), 0600), 0);
  std::string received;
  // The reader needs a thread of its own: opening a FIFO for writing waits until someone opens it
  // for reading. It gets the end of the text when the binary closes its end, so it can be joined
  // after the run.
  std::thread reader([&] { received = ReadFileBytes(PathOf("PIPE.TXT").string()); });
  RunResult result = Run({"E", "CORVANE.CFG", "PIPE.TXT"});
  reader.join();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(received.starts_with("%\r\n% --- DRAVLO")) << received.substr(0, 40);
  struct stat info {};
  // lstat looks at the name itself, so a link put in place of the FIFO would not pass for it.
  ASSERT_EQ(lstat(PathOf("PIPE.TXT").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  EXPECT_EQ(Run({"E", "CORVANE.CFG", "/dev/null"}).exitCode, 0);
  ASSERT_EQ(lstat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "/dev/null was replaced";
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG", "PIPE.TXT"}));
}

TEST_F(SaveTest, AnExportToStandardOutputFollowsTheConsoleIntoTheFileItAppendsTo) {
  // `dravlo E CORVANE.CFG /dev/stdout >> log.txt`: the log keeps what it held, and its inode.
  WriteFile("log.txt", "precious log\n");
  const ino_t inode = StatOf(PathOf("log.txt")).st_ino;
  RunOptions appending;
  appending.stdoutPath = PathOf("log.txt").string();
  appending.stdoutAppends = true;
  RunResult result = Run({"E", "CORVANE.CFG", "/dev/stdout"}, appending);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  const std::string log = ReadFile("log.txt");
  // The order is part of the check: the banner and both progress lines must reach the log before
  // the exported text, though console and export write to the same file.
  EXPECT_TRUE(log.starts_with("precious log\n" + BannerBytes() + kReading +
                              "Exporting : /DEV/STDOUT\r\n%\r\n% --- DRAVLO"))
      << log.substr(0, 400);
  EXPECT_TRUE(log.ends_with("\r\n\r\n\r\n"));  // the text's closing empty line, the run's end
  EXPECT_EQ(StatOf(PathOf("log.txt")).st_ino, inode);
}

TEST_F(SaveTest, AHardLinkedTextFileCutShortKeepsItsOldText) {
  // Written in place: a size limit or a signal must still leave the old text or the new one.
  const std::string mine = "% my own notes\r\nC_Menus 31\r\n";
  WriteFile("CONFIG.TXT", mine);
  ASSERT_EQ(link(PathOf("CONFIG.TXT").c_str(), PathOf("NOTES.TXT").c_str()), 0);
  RunOptions limited;
  // The whole text is longer than 10000 bytes, as the check further down demands, so a limit of
  // 8192 is sure to cut the write short.
  limited.fileSizeLimit = 8192;
  RunResult cut = Run({"E"}, limited);
  EXPECT_EQ(cut.exitCode, 27);
  // Read through the second name, which shares the inode that a save in place writes to.
  EXPECT_EQ(ReadFile("NOTES.TXT"), mine);

  // Returns instead of skipping, so that the part already checked counts as passed and not as
  // skipped.
  if (StraceInjecting("trace=none").empty()) return;  // the signal needs strace
  RunResult signalled = Run({"E"}, Injecting("inject=pwrite64:signal=SIGTERM:when=1"));
  EXPECT_EQ(signalled.exitCode, 128 + SIGTERM);
  const std::string text = ReadFile("NOTES.TXT");
  // The new text is known by its first lines, its closing empty line and a size above 10000 bytes.
  // The notes are far shorter, so a new beginning with old bytes after it does not match.
  EXPECT_TRUE(text == mine || (text.starts_with("%\r\n% --- DRAVLO") &&
                               text.ends_with("\r\n\r\n") && text.size() > 10000))
      << "a text made of two";
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG", "NOTES.TXT"}));
}

TEST_F(SaveTest, AConfigurationWithAVeryLongRealNameCanBeSaved) {
  // The temporary name is short and fixed, whatever the length of the name it replaces.
  const std::string real(250, 'c');
  // Linux allows 255 bytes in one name, so 250 leave room for only five more: a temporary name
  // made by adding a longer ending to this one could not be created.
  WriteFile(real, old_);
  fs::create_symlink(real, PathOf("LONG.CFG"));
  RunResult result = Run({"I", "LONG.CFG"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(ReadFile(real) == changed_);
  // The save must go to the file behind the link. Renaming over LONG.CFG itself would turn the
  // link into a plain file and leave the real one with the old bytes.
  EXPECT_TRUE(fs::is_symlink(PathOf("LONG.CFG")));
}

}  // namespace
}  // namespace dravlo::testing
