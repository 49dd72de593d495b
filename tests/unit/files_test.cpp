// The file layer under the container: what happens when a configuration changes between its
// size test and its read, and when a save cannot prove what it wrote.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "config/container.h"
#include "platform/console.h"
#include "support/config_builder.h"

namespace dravlo {
namespace {

namespace fs = std::filesystem;
using testing::BytesOf;
using testing::ConfigBuilder;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Drives ReadBlock, LoadConfig and ReplaceFile against real files in a directory made fresh for
// each test. SetUp creates it and keeps its path in directory_, from which Path builds full names,
// Names lists what is present and TearDown deletes everything. The save tests compare the reported
// result with what is left on disk, so a stray file shows as well as a wrong result.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in the buffer it is given, so the pattern has to be a
    // writable string, and directory_ takes its value only after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "dravlo-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path directory_;
};

TEST_F(FilesTest, AFileOfAnotherSizeByTheTimeItIsReadIsAReadFailure) {
  // The size test passed on the name; then the file was cut short, or grew.
  for (std::size_t size : {config::kConfigSize - 1, config::kConfigSize + 1, std::size_t{0}}) {
    // One byte short, one byte over and empty: each must give ReadFailed, not a block reported as
    // good.
    WriteFileBytes(Path("CORVANE.CFG"), std::string(size, 'x'));
    std::array<std::uint8_t, config::kConfigSize> block{};
    EXPECT_EQ(platform::ReadBlock(Path("CORVANE.CFG"), block).result,
              platform::ReadResult::ReadFailed)
        << size;
  }
}

TEST_F(FilesTest, AFileThatDisappearedCannotBeOpened) {
  std::array<std::uint8_t, config::kConfigSize> block{};
  EXPECT_EQ(platform::ReadBlock(Path("GONE.CFG"), block).result, platform::ReadResult::OpenFailed);

  // Through the loader: the size test is skipped and the open reports the name.
  platform::Console console(-1, false, false);
  config::ConfigRecord record;
  // Neither spelling exists, and the Reading line expected below carries the second candidate,
  // GONE.CFG.
  platform::Status stop = config::LoadConfig({Path("gone.cfg"), Path("GONE.CFG")},
                                             "Error while reading", record, console);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->kind, platform::Stop::Kind::OpeningError);
  console.Flush();
  EXPECT_EQ(console.Captured(), "Reading   : " + Path("GONE.CFG") + "\r\n");
}

TEST_F(FilesTest, ASaveWhoseReadBackDoesNotMatchLeavesTheOldFileAndNoTemporaryFile) {
  // Byte 333 is 1 in the old file and 2 in the replacement, so the comparisons below can tell
  // which one is on disk.
  const std::string old = BytesOf(ConfigBuilder().Byte(333, 1).Build());
  WriteFileBytes(Path("CORVANE.CFG"), old);
  const config::ConfigRecord replacement = ConfigBuilder().Byte(333, 2).Build();

  // The callback's answer decides here: false must give WriteFailed although the same write
  // succeeds below.
  auto rejectEverything = [](std::span<const std::uint8_t>) { return false; };
  EXPECT_EQ(platform::ReplaceFile(Path("CORVANE.CFG"), replacement.Bytes(), rejectEverything),
            platform::ReplaceResult::WriteFailed);
  EXPECT_TRUE(ReadFileBytes(Path("CORVANE.CFG")) == old);
  EXPECT_EQ(Names(), std::vector<std::string>{"CORVANE.CFG"});

  // Starting from 0 exposes a callback that is not called or is handed an empty span.
  std::size_t seen = 0;
  auto acceptAndMeasure = [&seen](std::span<const std::uint8_t> back) {
    seen = back.size();
    return true;
  };
  EXPECT_EQ(platform::ReplaceFile(Path("CORVANE.CFG"), replacement.Bytes(), acceptAndMeasure),
            platform::ReplaceResult::Ok);
  EXPECT_EQ(seen, config::kConfigSize);
  EXPECT_TRUE(ReadFileBytes(Path("CORVANE.CFG")) == BytesOf(replacement));
  EXPECT_EQ(Names(), std::vector<std::string>{"CORVANE.CFG"});
}

TEST_F(FilesTest, ASaveIntoAMissingDirectoryCannotCreateItsFile) {
  const config::ConfigRecord record = ConfigBuilder().Build();
  // The callback would accept anything, so the failure has to come from the directory NONE, which
  // was not created.
  EXPECT_EQ(platform::ReplaceFile(Path("NONE/CORVANE.CFG"), record.Bytes(),
                                  [](std::span<const std::uint8_t>) { return true; }),
            platform::ReplaceResult::CreateFailed);
}

}  // namespace
}  // namespace dravlo
