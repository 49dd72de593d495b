// SPDX-License-Identifier: MIT
// Everyday Linux habits: names as typed (case, length, UTF-8), read-only configurations, a
// configuration given as the text file by mistake, the reason for a refusal on standard error,
// and escape sequences in a text file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

std::uint8_t MenusColour(const std::string& bytes) {
  return static_cast<std::uint8_t>(bytes.at(333));
}

std::string Config(std::uint8_t menus) {
  return BytesOf(ConfigBuilder().Byte(333, menus).Build());
}

class LinuxHabitsTest : public CliTest {};

TEST_F(LinuxHabitsTest, TheNameAsTypedWinsOverItsUpperCasedTwin) {
  struct Case {
    std::vector<std::string> arguments;
    std::string changed;    // the configuration that must change
    std::string unchanged;  // its twin
    std::uint8_t stored;    // the value of the text file named
  };
  const Case cases[] = {
      {{"I", "test.cfg", "changes.txt"}, "test.cfg", "TEST.CFG", 31},
      {{"I", "TEST.CFG", "CHANGES.TXT"}, "TEST.CFG", "test.cfg", 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    WriteFile("test.cfg", Config(12));
    WriteFile("TEST.CFG", Config(12));
    WriteFile("changes.txt", "C_Menus 31\r\n");
    WriteFile("CHANGES.TXT", "C_Menus 77\r\n");  // planted beside it by someone else
    RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(MenusColour(ReadFile(c.changed)), c.stored);
    EXPECT_EQ(ReadFile(c.unchanged), Config(12));
  }
}

TEST_F(LinuxHabitsTest, AUtf8NameIsNeverTakenForAnotherLetter) {
  // Upper-cased in the code page, the bytes of ä (C3 A4) would turn into those of å (C3 A5).
  WriteFile("CORVANE.CFG", Config(12));
  WriteFile("b\xC3\xA5r.txt", "theirs");
  WriteFile("k\xC3\xA5rl.cfg", Config(40));
  EXPECT_EQ(Run({"E", "CORVANE.CFG", "b\xC3\xA4r.txt"}).exitCode, 0);
  EXPECT_EQ(ReadFile("b\xC3\xA5r.txt"), "theirs");
  EXPECT_TRUE(ReadFile("b\xC3\xA4r.txt").starts_with("%\r\n"));

  WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
  RunResult missing = Run({"I", "k\xC3\xA4rl.cfg"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(ReadFile("k\xC3\xA5rl.cfg"), Config(40));
  // Found whatever the case of its ASCII letters, as any other name.
  EXPECT_EQ(Run({"I", "K\xC3\xA5RL.CFG"}).exitCode, 0);
  EXPECT_EQ(MenusColour(ReadFile("k\xC3\xA5rl.cfg")), 31);
}

TEST_F(LinuxHabitsTest, NamesAreUsedWholeAndNewFilesKeepTheirNameAsTyped) {
  WriteFile("CORVANE.CFG", Config(12));
  // 84 characters; cut to 80 it would name the directory's PROD.CFG or an extensionless file.
  const std::string directory(58, 'd');
  fs::create_directories(PathOf(directory + "/exports"));
  WriteFile(directory + "/exports/PROD.CFG", Config(40));
  fs::create_directory(PathOf("SUB"));
  struct Case {
    std::string typed;
    std::string created;  // the file the export must make
  };
  const std::vector<Case> cases = {
      {directory + "/exports/config-export.txt", directory + "/exports/config-export.txt"},
      {directory + "/exports/PROD.CFG.txt", directory + "/exports/PROD.CFG.txt"},
      {"my-config.txt", "my-config.txt"},
      {"b\xC3\xA4r.txt", "b\xC3\xA4r.txt"},
      {"sub/x.txt", "SUB/x.txt"},  // the directory found whatever its case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RunResult result = Run({"E", "CORVANE.CFG", c.typed});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(ReadFile(c.created).starts_with("%\r\n"));
  }
  EXPECT_EQ(ReadFile(directory + "/exports/PROD.CFG"), Config(40));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CORVANE.CFG", "SUB", "b\xC3\xA4r.txt", directory,
                                                 "my-config.txt"}));
}

TEST_F(LinuxHabitsTest, AConfigurationTheUserMayOnlyReadIsExportedButNotImportedInto) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  const std::string setpriv = ToolPath("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv is missing; it runs the binary as another user";
  WriteFile("CORVANE.CFG", Config(12));
  ASSERT_EQ(chmod(PathOf("CORVANE.CFG").c_str(), 0644), 0);  // root's, readable by all
  ASSERT_EQ(chmod(directory_.c_str(), 0777), 0);
  RunOptions asUser;
  asUser.wrapper = {setpriv, "--reuid=4444", "--regid=4444", "--clear-groups"};

  RunResult exported = Run({"E"}, asUser);
  EXPECT_EQ(exported.exitCode, 0) << exported.output << exported.errors;
  EXPECT_TRUE(ReadFile("CONFIG.TXT").starts_with("%\r\n"));

  WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
  RunResult imported = Run({"I"}, asUser);
  EXPECT_EQ(imported.exitCode, 1);
  EXPECT_TRUE(
      imported.output.starts_with(BannerBytes() + kReading + "\r\nError opening: CORVANE.CFG\r\n"));
  EXPECT_EQ(imported.errors, "dravlo: CORVANE.CFG: Permission denied\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG"), Config(12));
}

TEST_F(LinuxHabitsTest, TheExportRefusesToOverwriteAConfiguration) {
  WriteFile("CORVANE.CFG", Config(12));
  WriteFile("OTHER.CFG", Config(40));
  RunResult refused = Run({"E", "CORVANE.CFG", "OTHER.CFG"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output,
            BannerBytes() + kReading +
                "\r\nText file is a configuration file, export refused: OTHER.CFG\r\n\r\n");
  EXPECT_EQ(ReadFile("OTHER.CFG"), Config(40));
  EXPECT_EQ(ReadFile("CORVANE.CFG"), Config(12));

  // Of the same size but with a check value that does not match: no configuration to protect.
  std::string damaged = Config(40);
  damaged[0] = static_cast<char>(damaged[0] ^ 1);
  WriteFile("OTHER.CFG", damaged);
  RunResult replaced = Run({"E", "CORVANE.CFG", "OTHER.CFG"});
  EXPECT_EQ(replaced.exitCode, 0);
  EXPECT_TRUE(ReadFile("OTHER.CFG").starts_with("%\r\n"));
}

TEST_F(LinuxHabitsTest, TheReasonForARefusalGoesToStandardErrorAlone) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string output;  // after the banner, exactly as before
    std::string errors;
  };
  const std::string usage = UsageBytes();
  const std::vector<Case> cases = {
      {"a missing configuration",
       {"E", "NONE.CFG"},
       "Reading   : NONE.CFG\r\n\r\nError opening: NONE.CFG\r\n" + usage,
       "dravlo: NONE.CFG: No such file or directory\n"},
      {"a text file that is a directory",
       {"I", "CORVANE.CFG", "notes"},
       kReading + "\r\nError opening: NOTES\r\n" + usage,
       "dravlo: notes: Is a directory\n"},
      {"a configuration that is a directory",
       {"E", "notes"},
       "Reading   : NOTES\r\n\r\nError opening: NOTES\r\n" + usage,
       "dravlo: notes: Is a directory\n"},
      {"a check value that does not match: no system error, the check named",
       {"E", "BAD.CFG"},
       "Reading   : BAD.CFG\r\n\r\nCRC error in configuration, run CORVANE to create new\r\n\r\n",
       "dravlo: BAD.CFG: check value does not match\n"},
  };
  WriteFile("CORVANE.CFG", Config(12));
  std::string bad = Config(12);
  bad[0] = static_cast<char>(bad[0] ^ 1);
  WriteFile("BAD.CFG", bad);
  fs::create_directory(PathOf("notes"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, BannerBytes() + c.output);
    EXPECT_EQ(result.errors, c.errors);
  }
}

TEST_F(LinuxHabitsTest, AnImportFromAPipeWaitsForItsWriter) {
  // As `dravlo I CORVANE.CFG <(make-changes)` does: the text file is a pipe whose writer comes
  // later and writes in pieces.
  WriteFile("CORVANE.CFG", Config(12));
  ASSERT_EQ(mkfifo(PathOf("CHANGES").c_str(), 0600), 0);
  std::thread writer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int fd = open(PathOf("CHANGES").c_str(), O_WRONLY);
    for (std::string_view piece : {"C_Men", "us 44\r\n"}) {
      EXPECT_EQ(write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    close(fd);
  });
  RunResult result = Run({"I", "CORVANE.CFG", "CHANGES"});
  writer.join();
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_EQ(MenusColour(ReadFile("CORVANE.CFG")), 44);
}

TEST_F(LinuxHabitsTest, AnEchoedLineCannotControlAUtf8Terminal) {
  WriteFile("CORVANE.CFG", Config(12));
  // An escape sequence that would set the terminal's title, a bell, a NUL and a DEL.
  WriteFile("CONFIG.TXT",
            std::string("\x1B]0;owned\x07 1\x01\x7F", 14) + std::string(1, '\0') + "\r\n");
  RunOptions utf8;
  utf8.environment = {{"LC_ALL", "C.UTF-8"}};
  RunResult shown = Run({"I"}, utf8);
  EXPECT_EQ(shown.exitCode, 1);
  // ← for 27, • for 7, ☺ for 1, ⌂ for 127, a blank for 0.
  EXPECT_NE(shown.output.find("Error in Line 1:\r\n\xE2\x86\x90]0;owned\xE2\x80\xA2 1\xE2\x98\xBA"
                              "\xE2\x8C\x82 \r\n"),
            std::string::npos);
  EXPECT_EQ(shown.output.find('\x1B'), std::string::npos);

  RunResult raw = Run({"I"});  // any other locale keeps the bytes
  EXPECT_NE(raw.output.find(std::string("\x1B]0;owned\x07 1\x01\x7F", 14) + std::string(1, '\0') +
                            "\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace dravlo::testing
