// SPDX-License-Identifier: MIT
// How a save ends when it is cut short: by a signal of any kind, a kill at any step of a write in
// place, memory that runs out, or a directory where nothing may be renamed or removed. The old
// file or the new one stays whole, and no copy of the settings is left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

class SaveEndingsTest : public MenusImportTest {
 protected:
  // The entries of `directory` whose name starts with a dot (temporary and lock files).
  static std::vector<std::string> Hidden(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
      if (entry.path().filename().string().front() == '.')
        names.push_back(entry.path().filename().string());
    return names;
  }
};

#define SKIP_WITHOUT_STRACE()                                                                \
  if (StraceInjecting("trace=none").empty())                                                 \
  GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static; the " \
                  "signals are sent by strace at counted system calls"

TEST_F(SaveEndingsTest, EverySignalThatEndsTheProcessRemovesTheTemporaryFileFirst) {
  SKIP_WITHOUT_STRACE();
  const int signals[] = {SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGPWR,   SIGXCPU,
                         SIGSTKFLT, SIGIO,   SIGSYS,  SIGTRAP,   SIGRTMIN, SIGRTMAX, SIGTERM};
  for (const int sig : signals) {
    SCOPED_TRACE(std::string("signal ") + std::to_string(sig) + " " + strsignal(sig));
    for (const char* command : {"I", "E"}) {
      SCOPED_TRACE(command);
      WriteFile("CORVANE.CFG", old_);
      WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
      // At the sync of the new file, which exists then under its temporary name.
      RunResult result =
          Run({command}, Injecting("inject=fsync:signal=" + std::to_string(sig) + ":when=1"));
      EXPECT_EQ(result.exitCode, 128 + sig) << result.errors;
      EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
      EXPECT_EQ(ReadFile("CONFIG.TXT"), "C_Menus 31\r\n");
      EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
    }
  }
}

TEST_F(SaveEndingsTest, ATextFileWrittenInPlaceReadsAsTheOldOrTheNewTextWhateverKillsIt) {
  SKIP_WITHOUT_STRACE();
  ASSERT_EQ(Run({"E"}).exitCode, 0);
  const std::string fresh = ReadFile("CONFIG.TXT");
  // Longer than the new text, so that a tail of old bytes stands after it until it is cut.
  std::string mine;
  while (mine.size() < 2 * fresh.size()) mine += "% my own notes, kept in two places\r\n";

  int signalled = 0;
  for (const char* call : {"pwrite64", "ftruncate", "fsync", "newfstatat", "fstat", "pread64"}) {
    for (const char* sig : {"SIGKILL", "SIGUSR1"}) {
      for (int when = 1; when <= 3; ++when) {
        const std::string injection =
            std::string("inject=") + call + ":signal=" + sig + ":when=" + std::to_string(when);
        SCOPED_TRACE(injection);
        fs::remove(PathOf("NOTES.TXT"));
        WriteFile("CONFIG.TXT", mine);
        ASSERT_EQ(link(PathOf("CONFIG.TXT").c_str(), PathOf("NOTES.TXT").c_str()), 0);
        RunResult result = Run({"E"}, Injecting(injection));
        if (result.exitCode != 0) ++signalled;
        const std::string text = ReadFile("NOTES.TXT");
        // A Ctrl-Z ends the text for the import: what follows it is never read.
        EXPECT_TRUE(text == mine || text == fresh || text.starts_with(fresh + "\x1A"))
            << "a text made of two, " << text.size() << " bytes";
        if (std::string(sig) == "SIGUSR1" && result.exitCode != 0) {
          // Held until the file was whole, then it ended the run as usual.
          EXPECT_EQ(result.exitCode, 128 + SIGUSR1);
          EXPECT_TRUE(text == mine || text == fresh);
        }
        // A SIGKILL leaves the lock file, empty; the next writer removes it.
        if (std::string(sig) == "SIGKILL") fs::remove(PathOf(".CONFIG.TXT.dravlo-lock"));
        EXPECT_EQ(Hidden(directory_), std::vector<std::string>{});
      }
    }
  }
  EXPECT_GT(signalled, 10) << "the signals missed the write";
}

TEST_F(SaveEndingsTest, AnImportThatRunsOutOfMemoryEndsWithAFatalMessageAndNoTemporaryFile) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
  // A text file with many long lines, so that memory runs short at different steps as the
  // limit grows: each run ends as a whole run or with the message, never by abort.
  std::string text;
  for (int n = 0; n < 2000; ++n) text += "C_Menus " + std::string(200, '1') + "\r\n";
  WriteFile("CONFIG.TXT", text);
  const std::string changed = BytesOf(ConfigBuilder().Byte(333, 0x6F).Build());
  int outOfMemory = 0;
  int finished = 0;
  for (long limit = 1L << 20; limit <= (16L << 20) && finished < 3; limit += 32L << 10) {
    SCOPED_TRACE(limit);
    WriteFile("CORVANE.CFG", old_);
    RunOptions options;
    options.addressSpaceLimit = limit;
    RunResult result = Run({"I"}, options);
    if (result.exitCode == 0) {
      ++finished;
      continue;
    }
    // Too little to start at all: the loader itself gives up before the program runs.
    if (result.exitCode != 1 && result.output.empty()) continue;
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    if (result.output.ends_with("\r\nOut of memory\r\n\r\n") ||
        result.errors == "dravlo: Out of memory\n")
      ++outOfMemory;
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
    EXPECT_EQ(Hidden(directory_), std::vector<std::string>{});
  }
  EXPECT_GT(outOfMemory, 0) << "no limit was small enough";
  EXPECT_GT(finished, 0) << "no limit was large enough";
}

TEST_F(SaveEndingsTest, ATemporaryFileThatCanBeNeitherRenamedNorRemovedIsEmptied) {
  if (geteuid() != 0) GTEST_SKIP() << "marking a directory append-only needs root";
  const std::string chattr = ToolPath("chattr");
  if (chattr.empty()) GTEST_SKIP() << "chattr (e2fsprogs) is missing";
  if (const std::string why = UseFileSystemWithInodeFlags(); !why.empty()) GTEST_SKIP() << why;
  fs::create_directory(PathOf("SUB"));
  WriteFile("SUB/CORVANE.CFG", old_);
  const std::string sub = PathOf("SUB").string();
  if (std::system(("'" + chattr + "' +a '" + sub + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "this file system has no append-only mark";
  RunResult imported = Run({"I", "SUB/CORVANE.CFG"});
  RunResult exported = Run({"E", "SUB/CORVANE.CFG", "SUB/NEW.TXT"});
  EXPECT_EQ(std::system(("'" + chattr + "' -a '" + sub + "'").c_str()), 0);

  EXPECT_EQ(imported.exitCode, 1);
  EXPECT_TRUE(imported.output.ends_with("\r\nError writing SUB/CORVANE.CFG\r\n\r\n"))
      << imported.output;
  EXPECT_NE(exported.exitCode, 0);
  EXPECT_TRUE(ReadFile("SUB/CORVANE.CFG") == old_);
  // Each attempt leaves one empty file that no one can remove from there (and the import its
  // lock file, empty too).
  const std::vector<std::string> left = Hidden(PathOf("SUB"));
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& name) { return name.starts_with(".dravlo-"); }),
            2);
  for (const std::string& name : left) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fs::file_size(PathOf("SUB") / name), 0u);
  }
}

}  // namespace
}  // namespace dravlo::testing
