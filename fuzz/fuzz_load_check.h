// SPDX-License-Identifier: MIT
// The loader on any bytes as a configuration file: the run goes on only for a 16777-byte plain
// file with the right check value (with the fingerprint warning when it is not "KRW"), and
// every other file ends it with exactly the message its first failing test gives. Each input of
// 16777 bytes is loaded a second time with its check value made right, so that the tests after
// the check value see arbitrary bytes too. A block with a wrong check value is read again as
// often as a run reads it, but without the pause between, as no other program writes the file.
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/configuration_file.h"
#include "config/container.h"
#include "config/record.h"
#include "platform/console.h"
#include "platform/files.h"
#include "text/strings.h"

namespace dravlo::fuzzing {

// A directory of its own for the files a target writes, in memory where the machine has such
// a file system (no disk write per input), removed with all it holds.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::error_code error;
    const bool inMemory = std::filesystem::is_directory("/dev/shm", error);
    std::string pattern = std::string(inMemory ? "/dev/shm" : "/tmp") + "/dravlo-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Empty when no directory could be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Replaces the file at `path` by `data`; false when it could not.
inline bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> data) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t written = write(fd, data.data() + done, data.size() - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  return close(fd) == 0 && done == data.size();
}

class LoadChecker {
 public:
  LoadChecker() : path_(directory_.Path() + "/CORVANE.CFG") {}

  // An empty text when every check holds, else what went wrong.
  std::string Check(std::span<const std::uint8_t> data) {
    if (directory_.Path().empty()) return "no temporary directory";
    std::string failure = LoadOnce(data);
    if (failure.empty() && data.size() == config::kConfigSize) {
      std::vector<std::uint8_t> fixed(data.begin(), data.end());
      const std::uint32_t check =
          config::CrcRegister(std::span<const std::uint8_t>(fixed).subspan(4));
      for (int i = 0; i < 4; ++i)
        fixed[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(check >> (8 * i));
      failure = LoadOnce(fixed);
      if (!failure.empty()) failure = "with the check value made right: " + failure;
    }
    return failure;
  }

 private:
  // The fatal message the file must end the run with, or nothing when it may be used.
  static std::optional<std::string> ExpectedStop(std::span<const std::uint8_t> data) {
    switch (data.size()) {
      case 14141:
        return "This is a Corvane configuration version 1.0 need a 1.51";
      case 15357:
        return "This is a Corvane configuration version 1.1 need a 1.51";
      case 15580:
        return "This is a Corvane configuration version 1.2 need a 1.51";
      case 15702:
        return "This is a Corvane configuration version 1.3, 1.4, 1.41 need a 1.51";
      case config::kConfigSize:
        break;
      default:
        return "This is not a Corvane configuration version 1.51";
    }
    if (data[4] != 0) return "Security violation, you cannot export an encrypted configuration";
    const std::uint32_t stored =
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    if (config::CrcRegister(data.subspan(4)) != stored)
      return "CRC error in configuration, run CORVANE to create new";
    return std::nullopt;
  }

  static constexpr app::Rereads kUnpausedRereads{app::kSaveInPlaceRereads.count, {}};

  std::string LoadOnce(std::span<const std::uint8_t> data) const {
    if (!WriteWholeFile(path_, data)) return "cannot write the input file";
    const platform::FileName name{path_, text::UpperText(path_), text::UpperText(path_)};
    platform::Console console(-1, false, false);
    app::RunConsole run(console, false);
    config::ConfigRecord record;
    app::OpenConfiguration open;
    const app::Status status =
        app::LoadConfiguration(name, app::ConfigUse::Export, record, open, run, kUnpausedRereads);
    console.Flush();

    const std::string reading = "Reading   : " + name.shown + "\r\n";
    const bool fingerprintRight =
        data.size() > 13 && data[10] == 3 && data[11] == 'K' && data[12] == 'R' && data[13] == 'W';
    const std::string warning = data.size() == config::kConfigSize && !fingerprintRight
                                    ? "Finger print mismatch, not a Corvane configuration\r\n"
                                    : "";
    if (console.Captured() != reading + warning)
      return "console shows [" + console.Captured() + "], expected [" + reading + warning + "]";

    const std::optional<std::string> expected = ExpectedStop(data);
    if (!status) {
      if (expected) return "loaded although it must stop with: " + *expected;
      if (!std::equal(data.begin(), data.end(), record.Bytes().begin()))
        return "the block loaded is not the file's bytes";
      return {};
    }
    if (status->kind == app::Stop::Kind::OpeningError) return "Error opening: " + status->text;
    if (status->kind != app::Stop::Kind::Fatal)
      return "an I/O error " + std::to_string(status->error);
    if (!expected) return "stopped with [" + status->text + "] although it may be used";
    if (status->text != *expected)
      return "stopped with [" + status->text + "], expected [" + *expected + "]";
    return {};
  }

  ScratchDirectory directory_;
  std::string path_;
};

}  // namespace dravlo::fuzzing
