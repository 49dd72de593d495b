// SPDX-License-Identifier: MIT
// The writers' lock among users: root, a configuration's owner, a member of its group and a user
// who may only read it (or not even that), each a run of the built binary through setpriv. Where
// two imports meet, one is held inside its save by a delay strace injects while the other runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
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
using std::chrono::steady_clock;

constexpr uid_t kOwner = 4444;     // owns the configuration
constexpr uid_t kMember = 4545;    // a member of kTeam, not the owner
constexpr uid_t kStranger = 4646;  // a member of kTeam too, who may not write the configuration
constexpr uid_t kOutsider = 4747;  // no member of kTeam
constexpr gid_t kTeam = 4600;      // the owner is no member
constexpr uid_t kRoot = 0;

// The colour settings from C_Information (keyword 16, offset 328) on, one byte each: each user's
// import sets one of them.
constexpr int kFirstColourKeyword = 16;
constexpr std::size_t kFirstColourOffset = 328;

const std::string kLock = ".CORVANE.CFG.dravlo-lock";

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

std::string InTheWay(uid_t owner, const std::string& lock = kLock,
                     const std::string& file = "CORVANE.CFG") {
  return std::string("dravlo: ")
      .append(lock)
      .append(" belongs to user ")
      .append(std::to_string(owner))
      .append(", who may not write ")
      .append(file)
      .append(": ask them or the directory's owner to remove it\n");
}

class WritersLockTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "acting as other users needs root";
    setpriv_ = ToolPath("setpriv");
    if (setpriv_.empty()) GTEST_SKIP() << "setpriv is missing; it runs the binary as a user";
    WriteInputs();
  }

  // The configuration, and the four texts that change it.
  void WriteInputs() const {
    WriteFile("CORVANE.CFG", BytesOf(ConfigBuilder().Build()));
    for (int i = 0; i < 4; ++i) {
      const std::string text(textfile::KeywordText(kFirstColourKeyword + i));
      WriteFile(TextOf(i), text.substr(0, text.find(' ')) + " " + std::to_string(100 + i) + "\r\n");
      Own(TextOf(i), kRoot, kRoot, 0644);
    }
  }

  static std::string TextOf(int change) {
    return std::string("T").append(std::to_string(change)).append(".TXT");
  }

  // The configuration's bytes once the changes `changes` are made.
  static std::string WithChanges(const std::vector<int>& changes) {
    ConfigBuilder expected;
    for (int i : changes) expected.Byte(kFirstColourOffset + i, static_cast<std::uint8_t>(100 + i));
    return BytesOf(expected.Build());
  }

  void Own(const std::string& name, uid_t user, gid_t group, mode_t mode) const {
    const fs::path path = name.empty() ? directory_ : PathOf(name);
    ASSERT_EQ(lchown(path.c_str(), user, group), 0) << name;
    if (!fs::is_symlink(path)) {
      ASSERT_EQ(chmod(path.c_str(), mode), 0) << name;
    }
  }

  // The command that makes the binary run as `user` (root as itself).
  std::vector<std::string> As(uid_t user) const {
    if (user == kRoot) return {};
    const std::string id = std::to_string(user);
    return {setpriv_, "--reuid=" + id, "--regid=" + id,
            user == kOwner || user == kOutsider ? "--clear-groups"
                                                : "--groups=" + std::to_string(kTeam)};
  }
  RunResult RunAs(uid_t user, const std::vector<std::string>& arguments) {
    RunOptions options;
    options.wrapper = As(user);
    return Run(arguments, options);
  }
  // The import of change `change` by `user`.
  RunResult ImportAs(uid_t user, int change) {
    return RunAs(user, {"I", "CORVANE.CFG", TextOf(change)});
  }

  // `first` imports change 0 and is held for a second and a half just before it writes the new
  // block; meanwhile `second` imports change 1. Both changes must be kept, or the one refused
  // must have written nothing.
  void ImportTogether(uid_t first, uid_t second) {
    RunOptions options;
    options.wrapper = StraceInjecting("inject=pwrite64:delay_enter=1500000:when=1");
    if (options.wrapper.empty())
      GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static; it "
                      "holds one import inside its save";
    const std::vector<std::string> user = As(first);
    options.wrapper.insert(options.wrapper.end(), user.begin(), user.end());
    RunResult other;
    options.whileRunning = [&](int pid) {
      EXPECT_GT(AwaitSystemCall(pid, SYS_pwrite64), 0) << "the first import was never held";
      other = ImportAs(second, 1);
    };
    RunResult held = Run({"I", "CORVANE.CFG", TextOf(0)}, options);
    EXPECT_EQ(held.exitCode, 0) << held.output << held.errors;
    EXPECT_EQ(other.exitCode, 0) << other.output << other.errors;
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({0, 1})) << "a change was lost";
  }

  std::string setpriv_;
};

TEST_F(WritersLockTest, RootTheOwnerAndAGroupWriterImportingAtOnceKeepEveryChange) {
  struct Case {
    const char* what;
    uid_t first;
    uid_t second;
    mode_t mode;  // of the configuration, which belongs to kOwner and kTeam
    uid_t directoryOwner;
    mode_t directoryMode;  // of the directory, whose group is kTeam
    bool kept;             // the lock file, where a writer may not make it again
  };
  for (const Case& c : std::vector<Case>{
           {"root, then the owner", kRoot, kOwner, 0644, kOwner, 0755, false},
           {"the owner, then root", kOwner, kRoot, 0644, kOwner, 0755, false},
           {"the owner, then a group writer", kOwner, kMember, 0660, kOwner, 0770, false},
           {"a group writer, then the owner", kMember, kOwner, 0660, kOwner, 0770, false},
           {"root, then a group writer", kRoot, kMember, 0664, kRoot, 0775, true},
       }) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (linked ? ", saved in place" : ", saved by a rename"));
      fs::remove(PathOf("BACKUP.CFG"));
      WriteFile("CORVANE.CFG", WithChanges({}));
      Own("CORVANE.CFG", kOwner, kTeam, c.mode);
      Own("", c.directoryOwner, kTeam, c.directoryMode);
      if (linked) fs::create_hard_link(PathOf("CORVANE.CFG"), PathOf("BACKUP.CFG"));
      ImportTogether(c.first, c.second);
      if (HasFatalFailure() || IsSkipped()) return;
      // Where every writer may make the lock file again, none is left.
      EXPECT_EQ(Exists(kLock), c.kept);
    }
  }
}

TEST_F(WritersLockTest, ALockFileLeftByAKilledImportKeepsNoWriterOut) {
  RunOptions options;
  options.wrapper = StraceInjecting("inject=pread64:delay_enter=3000000:when=1");
  if (options.wrapper.empty())
    GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static; it "
                    "holds the import that is killed";
  Own("", kOwner, kOwner, 0755);
  Own("CORVANE.CFG", kOwner, kOwner, 0644);
  // Root's import is killed while it holds the lock, before it reads the configuration.
  options.whileRunning = [](int pid) {
    const int child = AwaitSystemCall(pid, SYS_pread64);
    ASSERT_GT(child, 0) << "the import never read the configuration";
    kill(child, SIGKILL);
  };
  Run({"I", "CORVANE.CFG", TextOf(0)}, options);
  ASSERT_TRUE(Exists(kLock)) << "the killed import left no lock file";
  EXPECT_EQ(StatOf(PathOf(kLock)).st_uid, kOwner);

  // A reader's lock on the configuration keeps the owner's import waiting for nothing.
  const int reader = HoldLock(PathOf("CORVANE.CFG").string(), true, As(kStranger));
  ASSERT_GT(reader, 0) << "the reader could not lock the configuration it may read";
  const auto started = steady_clock::now();
  RunResult result = ImportAs(kOwner, 1);
  const auto took = steady_clock::now() - started;
  StopHolder(reader);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_LT(took, std::chrono::seconds(5)) << "the import waited";
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({1}));
  EXPECT_FALSE(Exists(kLock)) << "the stale lock file was not removed";
}

TEST_F(WritersLockTest, AFilePlantedUnderTheLockFilesNameRefusesAtOnceWhereItCannotBeReplaced) {
  if (ToolPath("flock").empty()) GTEST_SKIP() << "flock(1) is missing; it holds the planted file";
  WriteFile("NOTES.TXT", "% notes\r\n");
  Own("NOTES.TXT", kMember, kMember, 0644);
  enum class Planted { EmptyFile, HeldFile, Link };
  for (const mode_t directory : {01777, 01770}) {
    for (const Planted planted : {Planted::EmptyFile, Planted::HeldFile, Planted::Link}) {
      SCOPED_TRACE(std::to_string(directory) + ", planted " +
                   (planted == Planted::EmptyFile  ? "an empty file"
                    : planted == Planted::HeldFile ? "a file it holds a lock on"
                                                   : "a symbolic link"));
      // The configuration is the member's alone; the stranger may write the directory too.
      Own("", kRoot, kTeam, directory);
      WriteFile("CORVANE.CFG", WithChanges({}));
      Own("CORVANE.CFG", kMember, kMember, 0600);
      for (const std::string& name : {kLock, std::string(".NOTES.TXT.dravlo-lock")}) {
        fs::remove(PathOf(name));
        if (planted == Planted::Link) {
          fs::create_symlink("NOTES.TXT", PathOf(name));
          Own(name, kStranger, kStranger, 0);
        } else {
          WriteFile(name, "");
          Own(name, kStranger, kStranger, 0666);
        }
      }
      const int holder =
          planted == Planted::HeldFile ? HoldLock(PathOf(kLock).string(), false, As(kStranger)) : 0;
      ASSERT_GE(holder, 0);
      const auto started = steady_clock::now();
      RunResult result = ImportAs(kMember, 0);
      const auto took = steady_clock::now() - started;
      RunResult exported = RunAs(kMember, {"E", "CORVANE.CFG", "NOTES.TXT"});
      if (holder > 0) StopHolder(holder);

      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.output, BannerBytes() + kReading + OpeningErrorBytes("CORVANE.CFG"));
      EXPECT_EQ(result.errors, InTheWay(kStranger));
      EXPECT_LT(took, std::chrono::seconds(5)) << "the import waited";
      EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({}));
      EXPECT_EQ(StatOf(PathOf(kLock)).st_uid, kStranger) << "the planted file is not there";
      // An export into an existing text file there is refused the same way.
      EXPECT_EQ(exported.exitCode, 1);
      EXPECT_EQ(exported.errors, InTheWay(kStranger, ".NOTES.TXT.dravlo-lock", "NOTES.TXT"));
      EXPECT_EQ(ReadFile("NOTES.TXT"), "% notes\r\n");

      // Root may rename in the directory, and replaces a planted file that no one holds (where
      // everybody may write, root writes no one else's configuration).
      if (planted != Planted::HeldFile && directory == 01770) {
        RunResult replaced = ImportAs(kRoot, 0);
        EXPECT_EQ(replaced.exitCode, 0) << replaced.output << replaced.errors;
        EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({0}));
        EXPECT_TRUE(!Exists(kLock) || StatOf(PathOf(kLock)).st_uid == kMember);
      }
    }
  }
}

TEST_F(WritersLockTest, ALockFilesGroupShowsNoWriterWhereAnyoneMayAddFiles) {
  // A user of no group plants a file that carries the writers' group all the same: given by a
  // directory that gives every new file its group, or kept from a time when they were a member.
  for (const mode_t directory : {03777, 01777}) {
    SCOPED_TRACE(directory);
    Own("", kRoot, kTeam, directory);
    Own("CORVANE.CFG", kOwner, kTeam, 0660);
    WriteFile(kLock, "");
    Own(kLock, kOutsider, kTeam, 0666);
    RunResult result = ImportAs(kOwner, 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, InTheWay(kOutsider));
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({}));
  }
}

TEST_F(WritersLockTest, APlantedFileThatTheWriterMayReplaceIsReplaced) {
  // A directory without the sticky bit: the owner may rename over anyone's file in it.
  Own("", kRoot, kTeam, 0777);
  Own("CORVANE.CFG", kOwner, kOwner, 0600);
  WriteFile(kLock, "");
  Own(kLock, kStranger, kStranger, 0666);
  const ino_t planted = StatOf(PathOf(kLock)).st_ino;
  RunResult result = ImportAs(kOwner, 0);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({0}));
  EXPECT_TRUE(!Exists(kLock) || StatOf(PathOf(kLock)).st_ino != planted);
}

TEST_F(WritersLockTest, AWriterKilledAsItReplacesAPlantedLinkLeavesNoOneBesideTheHolder) {
  // The import to be killed is held for a second as it builds its lock file, and again after
  // the first exchange of names it makes, where it is killed.
  RunOptions options;
  options.wrapper = StraceInjecting("inject=fchmod:delay_enter=1000000:when=1");
  if (options.wrapper.empty())
    GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static; it "
                    "holds the imports";
  options.wrapper.insert(options.wrapper.end(),
                         {"-e", "inject=renameat2:delay_exit=2000000:when=1"});
  Own("", kRoot, kTeam, 01770);
  Own("CORVANE.CFG", kMember, kMember, 0600);
  fs::create_symlink("CORVANE.CFG", PathOf(kLock));
  Own(kLock, kStranger, kStranger, 0);
  RunResult first;
  RunResult third;
  options.whileRunning = [&](int killed) {
    ASSERT_GT(AwaitSystemCall(killed, SYS_fchmod), 0) << "the import was never held";
    // Meanwhile another import of root's replaces the link, and is held inside its save.
    RunOptions held;
    held.wrapper = StraceInjecting("inject=pwrite64:delay_enter=3000000:when=1");
    held.whileRunning = [&](int pid) {
      EXPECT_GT(AwaitSystemCall(pid, SYS_pwrite64), 0) << "the first import was never held";
      const int child = AwaitSystemCall(killed, SYS_renameat2);
      if (child > 0) kill(child, SIGKILL);
      third = ImportAs(kMember, 2);
    };
    first = Run({"I", "CORVANE.CFG", TextOf(0)}, held);
  };
  Run({"I", "CORVANE.CFG", TextOf(1)}, options);
  EXPECT_EQ(first.exitCode, 0) << first.output << first.errors;
  EXPECT_EQ(third.exitCode, 0) << third.output << third.errors;
  const std::string saved = ReadFile("CORVANE.CFG");
  ASSERT_EQ(saved.size(), WithChanges({}).size());
  EXPECT_EQ(saved[kFirstColourOffset], WithChanges({0})[kFirstColourOffset]) << "a change was lost";
  EXPECT_EQ(saved[kFirstColourOffset + 2], WithChanges({2})[kFirstColourOffset + 2])
      << "a change was lost";
}

TEST_F(WritersLockTest, AGroupWriterInADirectoryOnlyRootMayWriteWaitsForRootsFirstRun) {
  Own("", kRoot, kRoot, 0755);
  Own("CORVANE.CFG", kRoot, kTeam, 0664);
  // Saved in place: the group writer can make no new file beside it.
  fs::create_hard_link(PathOf("CORVANE.CFG"), PathOf("BACKUP.CFG"));
  RunResult refused = ImportAs(kMember, 1);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output, BannerBytes() + kReading + OpeningErrorBytes("CORVANE.CFG"));
  EXPECT_EQ(refused.errors, "dravlo: " + kLock +
                                ": Permission denied (a run of dravlo by the directory's owner or "
                                "by root leaves a lock file there that every writer can use)\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({}));

  // Root's run leaves the lock file, for the writers and no one else.
  RunResult first = ImportAs(kRoot, 2);
  EXPECT_EQ(first.exitCode, 0) << first.output << first.errors;
  ASSERT_TRUE(Exists(kLock));
  const struct stat lock = StatOf(PathOf(kLock));
  EXPECT_EQ(lock.st_uid, kRoot);
  EXPECT_EQ(lock.st_gid, kTeam);
  EXPECT_EQ(lock.st_mode & 07777, 0660u);
  WriteFile("CORVANE.CFG", WithChanges({}));
  ImportTogether(kRoot, kMember);
  EXPECT_EQ(StatOf(PathOf(kLock)).st_ino, lock.st_ino) << "the kept lock file was not used";
}

TEST_F(WritersLockTest, ALockFileThatIsAHardLinkIsReplacedNeverChanged) {
  Own("", kOwner, kOwner, 0755);
  Own("CORVANE.CFG", kOwner, kTeam, 0664);
  WriteFile("mine", "the owner's own file");
  Own("mine", kOwner, kOwner, 0600);
  fs::create_hard_link(PathOf("mine"), PathOf(kLock));
  RunResult result = ImportAs(kRoot, 0);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({0}));
  const struct stat mine = StatOf(PathOf("mine"));
  EXPECT_EQ(mine.st_uid, kOwner);
  EXPECT_EQ(mine.st_gid, kOwner);
  EXPECT_EQ(mine.st_mode & 07777, 0600u);
  EXPECT_EQ(mine.st_nlink, 1u);
  EXPECT_EQ(ReadFile("mine"), "the owner's own file");
  // The group may not write the directory: a lock file of the rules is kept in its place.
  const struct stat lock = StatOf(PathOf(kLock));
  EXPECT_EQ(lock.st_uid, kOwner);
  EXPECT_EQ(lock.st_gid, kTeam);
  EXPECT_EQ(lock.st_mode & 07777, 0660u);
}

TEST_F(WritersLockTest, TooFewDescriptorsForTheLockFileNameIt) {
  // Standard input, output and error, the configuration and its directory: no room for a sixth
  // (descriptors the test's runner left open closed first).
  RunOptions options;
  options.wrapper = {"/bin/sh", "-c", "exec 3<&- 4<&- && ulimit -n 5 && exec \"$0\" \"$@\""};
  RunResult result = Run({"I", "CORVANE.CFG", TextOf(0)}, options);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, BannerBytes() + kReading + OpeningErrorBytes("CORVANE.CFG"));
  EXPECT_EQ(result.errors, "dravlo: " + kLock + ": Too many open files\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({}));
}

TEST_F(WritersLockTest, WithoutFreeInodesASaveInPlaceNeedsAKeptLockFile) {
  if (std::string why = UseExt4Image("-N 32"); !why.empty()) GTEST_SKIP() << why;
  fs::create_hard_link(PathOf("CORVANE.CFG"), PathOf("BACKUP.CFG"));
  Own("", kRoot, kRoot, 0755);
  // Every inode taken.
  int fillers = 0;
  while (true) {
    const int fd = open(PathOf(std::string("F").append(std::to_string(fillers))).c_str(),
                        O_CREAT | O_WRONLY, 0600);
    if (fd < 0) break;
    close(fd);
    ++fillers;
  }
  ASSERT_EQ(errno, ENOSPC);
  RunResult refused = ImportAs(kRoot, 0);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output, BannerBytes() + kReading + OpeningErrorBytes("CORVANE.CFG"));
  EXPECT_EQ(refused.errors, "dravlo: " + kLock + ": No space left on device\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({}));

  // A group that may write the configuration but not the directory: root's lock file is kept.
  Own("CORVANE.CFG", kRoot, kTeam, 0664);
  fs::remove(PathOf("F0"));
  RunResult first = ImportAs(kRoot, 0);
  EXPECT_EQ(first.exitCode, 0) << first.output << first.errors;
  ASSERT_TRUE(Exists(kLock));
  const int fd = open(PathOf("F0").c_str(), O_CREAT | O_WRONLY, 0600);
  if (fd >= 0) close(fd);
  ASSERT_LT(open(PathOf("F-more").c_str(), O_CREAT | O_WRONLY, 0600), 0);
  RunResult saved = ImportAs(kRoot, 1);
  EXPECT_EQ(saved.exitCode, 0) << saved.output << saved.errors;
  EXPECT_TRUE(ReadFile("BACKUP.CFG") == WithChanges({0, 1}));
}

TEST_F(WritersLockTest, AWriterWhoseLockFileNeedsAnAccessListFailsCleanlyWhereThereIsNone) {
  // ramfs keeps owners and modes, but no extended attributes and so no access lists.
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("none", directory_.c_str(), "ramfs", 0, nullptr) != 0)
    GTEST_SKIP() << "no ramfs could be mounted here: " << std::strerror(errno);
  mounted_ = true;
  WriteInputs();
  Own("", kOwner, kTeam, 0770);
  Own("CORVANE.CFG", kOwner, kTeam, 0660);
  // The owner is no member of the group, the group writer not the owner: the lock file each
  // makes needs an entry for the other.
  for (const uid_t user : {kOwner, kMember}) {
    SCOPED_TRACE(user);
    RunResult result = ImportAs(user, 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, BannerBytes() + kReading + OpeningErrorBytes("CORVANE.CFG"));
    EXPECT_EQ(result.errors, "dravlo: " + kLock + ": Operation not supported\n");
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == WithChanges({}));
    EXPECT_EQ(Listing(),
              (std::vector<std::string>{"CORVANE.CFG", "T0.TXT", "T1.TXT", "T2.TXT", "T3.TXT"}));
  }
  // Root gives the lock file the configuration's owner and group, and needs no list.
  RunResult result = ImportAs(kRoot, 0);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
}

}  // namespace
}  // namespace dravlo::testing
