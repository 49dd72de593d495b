// SPDX-License-Identifier: MIT
// Saves that meet another program's save at the last moment: the built binary, held by strace
// just before it puts its new file in place while the test saves the file its own way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

class SaveRacesTest : public MenusImportTest {
 protected:
  void SetUp() override {
    MenusImportTest::SetUp();
    other_ = BytesOf(ConfigBuilder().Byte(333, 77).Build());
  }

  // Holds the binary at its first exchange of two names, for long enough; meanwhile another
  // program saves `name` by a rename of its own. The test waits only for the moment itself.
  RunOptions SavedByAnotherProgramAtTheExchange(const std::string& name, const std::string& bytes) {
    RunOptions options = Injecting("inject=renameat2:delay_enter=3000000:when=1");
    options.whileRunning = [this, name, bytes](int pid) {
      EXPECT_GT(AwaitSystemCall(pid, SYS_renameat2), 0) << "the names were never exchanged";
      SaveAsAnotherProgram(name, bytes);
    };
    return options;
  }

  // The same where the file system cannot exchange names: the exchange fails with EINVAL and the
  // binary is held right after it, before it checks the name and renames. strace's own log says
  // when the failed exchange has returned.
  RunOptions SavedByAnotherProgramWhereNamesCannotBeExchanged(const std::string& name,
                                                              const std::string& bytes) {
    RunOptions options;
    const std::string log =
        (directory_.parent_path() / (directory_.filename().string() + ".strace")).string();
    options.wrapper = {ToolPath("strace"),
                       "-f",
                       "-qq",
                       "-o",
                       log,
                       "-e",
                       "trace=renameat2",
                       "-e",
                       "inject=renameat2:error=EINVAL:delay_exit=3000000:when=1"};
    options.whileRunning = [this, name, bytes, log](int pid) {
      while (ReadFileIfAny(log).find("(INJECTED)") == std::string::npos && !Ended(pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_FALSE(Ended(pid)) << "the names were never exchanged";
      SaveAsAnotherProgram(name, bytes);
    };
    return options;
  }

  void SaveAsAnotherProgram(const std::string& name, const std::string& bytes) {
    WriteFile("other-program.tmp", bytes);
    fs::rename(PathOf("other-program.tmp"), PathOf(name));
  }

  static std::string ReadFileIfAny(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string other_;
};

TEST_F(SaveRacesTest, AnotherProgramsSaveAtTheLastMomentIsKept) {
  if (StraceInjecting("trace=none").empty())
    GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static";
  RunResult result = Run({"I"}, SavedByAnotherProgramAtTheExchange("CORVANE.CFG", other_));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.output.ends_with(kWriting + "\r\nError writing CORVANE.CFG\r\n\r\n"))
      << result.output;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == other_) << "the other program's save was lost";
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));

  // The export's text file alike.
  const std::string notes = "% notes saved by an editor\r\n";
  WriteFile("CONFIG.TXT", "% old notes\r\n");
  result = Run({"E"}, SavedByAnotherProgramAtTheExchange("CONFIG.TXT", notes));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.output.ends_with("\r\nError writing CONFIG.TXT\r\n\r\n")) << result.output;
  EXPECT_EQ(ReadFile("CONFIG.TXT"), notes);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
}

TEST_F(SaveRacesTest, WhereNamesCannotBeExchangedTheNameIsCheckedAndRenamedOver) {
  if (StraceInjecting("trace=none").empty())
    GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static";
  for (const char* error : {"EINVAL", "ENOSYS"}) {
    SCOPED_TRACE(error);
    WriteFile("CORVANE.CFG", old_);
    RunResult result = Run({"I"}, Injecting(std::string("inject=renameat2:error=") + error));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == BytesOf(ConfigBuilder().Byte(333, 31).Build()));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
  }
  // Another program's save just before: the name is checked before the rename, and still kept.
  WriteFile("CORVANE.CFG", old_);
  RunResult result =
      Run({"I"}, SavedByAnotherProgramWhereNamesCannotBeExchanged("CORVANE.CFG", other_));
  fs::remove(directory_.parent_path() / (directory_.filename().string() + ".strace"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.output.ends_with("\r\nError writing CORVANE.CFG\r\n\r\n")) << result.output;
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == other_) << "the other program's save was lost";
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
}

TEST_F(SaveRacesTest, AnExportThatMeetsASaveInPlaceHalfDoneReadsTheBlockAgain) {
  if (StraceInjecting("trace=none").empty())
    GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static";
  // The export reads a block whose check value does not match, as it would in the middle of a
  // save in place; the save finishes (the whole new block in place) while it waits to read
  // again.
  std::string half = other_;
  half.replace(100, half.size() - 100, old_.substr(100));  // the new check value, the old rest
  WriteFile("CORVANE.CFG", half);
  RunOptions options = Injecting("inject=pread64:delay_enter=2000000:when=2");
  options.whileRunning = [this](int pid) {
    EXPECT_GT(AwaitSystemCall(pid, SYS_pread64), 0) << "the block was never read again";
    const int fd = open(PathOf("CORVANE.CFG").c_str(), O_WRONLY);
    EXPECT_EQ(pwrite(fd, other_.data(), other_.size(), 0), static_cast<ssize_t>(other_.size()));
    close(fd);
  };
  RunResult result = Run({"E"}, options);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(ReadFile("CONFIG.TXT").find("C_Menus              77\r\n"), std::string::npos)
      << ReadFile("CONFIG.TXT").substr(0, 1500) << result.errors;
}

}  // namespace
}  // namespace dravlo::testing
