// SPDX-License-Identifier: MIT
// The built binary started with standard input, output or error closed, as cron jobs and
// daemons start programs: no file the run opens may take one of their places.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

class StandardStreamsTest : public MenusImportTest {};

TEST_F(StandardStreamsTest, AConsoleFailingAfterTheConfigurationIsOpenNeverWritesIntoIt) {
  // The console is a file that may grow only past the banner and the "Reading" line: the next
  // line fails with EFBIG while the configuration is open for its save. Its report must not
  // land in the configuration, whichever standard descriptor was closed.
  const std::size_t fits = BannerBytes().size() + kReading.size() + 4;
  for (int closed : {0, 1, 2}) {
    SCOPED_TRACE("descriptor " + std::to_string(closed) + " closed");
    WriteFile("CORVANE.CFG", old_);
    RunOptions options;
    options.closedDescriptors = {closed};
    options.stdoutPath = PathOf("console").string();
    options.fileSizeLimit = static_cast<long>(fits);
    RunResult result = Run({"I"}, options);
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_) << "the configuration was written into";
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG", "console"}));
    if (closed == 1) {
      // A closed standard output fails as one: nothing was written.
      EXPECT_EQ(result.exitCode, 9);
      EXPECT_EQ(ReadFile("console"), "");
    } else {
      EXPECT_EQ(result.exitCode, 27);
      EXPECT_EQ(ReadFile("console"), (BannerBytes() + kReading + kImporting).substr(0, fits));
    }
    if (closed == 0) {
      EXPECT_EQ(result.errors, "dravlo: I/O error 27: File too large\n");
    }
  }
}

TEST_F(StandardStreamsTest, AClosedStandardOutputStillFailsTheConsole) {
  RunOptions options;
  options.closedDescriptors = {1};
  RunResult result = Run({"E"}, options);
  EXPECT_EQ(result.exitCode, 9);
  EXPECT_EQ(result.errors, "dravlo: I/O error 9: Bad file descriptor\n");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
}

TEST_F(StandardStreamsTest, ARunWithClosedInputAndErrorWorksAsUsual) {
  RunOptions options;
  options.closedDescriptors = {0, 2};
  RunResult result = Run({"I"}, options);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, BannerBytes() + kReading + kImportingOneLine + kWriting + "\r\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG"), BytesOf(ConfigBuilder().Byte(333, 31).Build()));
}

TEST_F(StandardStreamsTest, DashOnAClosedStreamCannotBeOpened) {
  struct Case {
    int closed;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {{0, {"I", "CORVANE.CFG", "-"}}, {1, {"E", "CORVANE.CFG", "-"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    RunOptions options;
    options.closedDescriptors = {c.closed};
    RunResult result = Run(c.arguments, options);
    EXPECT_EQ(result.exitCode, 1);
    if (c.closed == 0) {
      EXPECT_EQ(result.output, BannerBytes() + kReading + OpeningErrorBytes("-"));
      EXPECT_EQ(result.errors, "dravlo: -: Bad file descriptor\n");
    } else {
      // An export to standard output has standard error as its console.
      EXPECT_TRUE(
          result.errors.ends_with(OpeningErrorBytes("-") + "dravlo: -: Bad file descriptor\n"))
          << result.errors;
    }
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
  }
}

TEST_F(StandardStreamsTest, AClosedStreamThatCannotBePutOnDevNullEndsTheRunSayingWhy) {
  // The first file the run opens is /dev/null, for the closed standard input.
  RunOptions options = Injecting("inject=openat:error=ENFILE:when=1");
  if (options.wrapper.empty())
    GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static";
  options.closedDescriptors = {0};
  RunResult result = Run({"-q", "I"}, options);
  EXPECT_EQ(result.exitCode, ENFILE);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors,
            "dravlo: /dev/null: Too many open files in system (opened in place of a closed "
            "standard input, output or error)\n");
  EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
}

TEST_F(StandardStreamsTest, AConsoleThatFailsAfterTheSaveSaysTheSaveIsDone) {
  if (StraceInjecting("trace=none").empty())
    GTEST_SKIP() << "strace is missing, may not trace here, or the binary is not static";
  const std::string changed = BytesOf(ConfigBuilder().Byte(333, 31).Build());
  // The console's writes fail in turn (a reader that went away: `| head -1`) until the run gets
  // through them all.
  int saved = 0;
  int before = 0;
  bool finished = false;
  for (int write = 1; !finished && write < 30; ++write) {
    SCOPED_TRACE("console write " + std::to_string(write));
    WriteFile("CORVANE.CFG", old_);
    RunOptions options;
    options.wrapper = StraceInjecting("inject=write:error=EPIPE:when=" + std::to_string(write));
    RunResult result = Run({"I"}, options);
    finished = result.exitCode == 0;
    if (finished) break;
    EXPECT_EQ(result.exitCode, EPIPE);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
    if (ReadFile("CORVANE.CFG") == changed) {
      ++saved;
      EXPECT_EQ(result.errors, "dravlo: CORVANE.CFG: saved; the console failed: Broken pipe\n");
    } else {
      ++before;
      EXPECT_TRUE(ReadFile("CORVANE.CFG") == old_);
      EXPECT_EQ(result.errors, "dravlo: I/O error 32: Broken pipe\n");
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(saved, 1) << "the last line, after the save";
  EXPECT_GT(before, 3);
}

}  // namespace
}  // namespace dravlo::testing
