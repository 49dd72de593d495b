#include "config/container.h"

#include <array>

namespace dravlo::config {
namespace {

using platform::FatalStop;
using platform::OpeningStop;
using platform::Status;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

struct OlderVersion {
  std::uint64_t size;
  std::string_view version;
};

constexpr OlderVersion kOlderVersions[] = {
    {14141, "1.0"}, {15357, "1.1"}, {15580, "1.2"}, {15702, "1.3, 1.4, 1.41"}};

}  // namespace

std::uint32_t CrcRegister(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) crc = (crc >> 8) ^ kCrcTable[(crc ^ b) & 0xFF];
  return crc;
}

std::uint32_t ComputeCheck(const ConfigRecord& record) {
  return CrcRegister(record.Bytes().subspan(kEncryptionMarkOffset));
}

void StoreCheck(ConfigRecord& record) { record.SetDword(kCheckValueOffset, ComputeCheck(record)); }

std::optional<std::string> VersionMessage(std::uint64_t size) {
  for (const OlderVersion& older : kOlderVersions)
    if (size == older.size)
      return "This is a Corvane configuration version " + std::string(older.version) +
             " need a " + std::string(kCurrentVersion);
  if (size != kConfigSize)
    return "This is not a Corvane configuration version " + std::string(kCurrentVersion);
  return std::nullopt;
}

Status CheckIntegrity(const ConfigRecord& record, platform::Console& console) {
  if (record.Byte(kFingerprintOffset) != 3 || record.Text(kFingerprintOffset) != "KRW") {
    console.Write("Finger print mismatch, not a Corvane configuration");
    console.LineEnd();
  }
  if (record.Byte(kEncryptionMarkOffset) != 0)
    return FatalStop("Security violation, you cannot export an encrypted configuration");
  if (ComputeCheck(record) != record.Dword(kCheckValueOffset))
    return FatalStop("CRC error in configuration, run CORVANE to create new");
  return std::nullopt;
}

Status LoadConfig(const platform::FileName& name, std::string_view readErrorMessage,
                  ConfigRecord& record, platform::Console& console) {
  console.Write("Reading   : ");
  console.Write(name.shown);
  console.LineEnd();

  const std::string path = platform::ResolveName(name);
  if (auto size = platform::RegularFileSize(path))
    if (auto message = VersionMessage(*size)) return FatalStop(*message);

  platform::BlockRead read = platform::ReadBlock(path, record.Bytes());
  if (read.result == platform::ReadResult::OpenFailed) return OpeningStop(name.shown);
  if (read.result == platform::ReadResult::ReadFailed)
    return FatalStop(std::string(readErrorMessage));
  if (read.closeError != 0) return platform::IoStop(read.closeError);
  return CheckIntegrity(record, console);
}

Status SaveConfig(const platform::FileName& name, ConfigRecord& record,
                  platform::Console& console) {
  StoreCheck(record);
  console.Write("Writing   : ");
  console.Write(name.shown);
  console.LineEnd();

  const std::uint32_t check = record.Dword(kCheckValueOffset);
  auto verify = [&record, check](std::span<const std::uint8_t> back) {
    if (back.size() != kConfigSize) return false;
    ConfigRecord written;
    std::copy(back.begin(), back.end(), written.Bytes().begin());
    return written.Dword(kCheckValueOffset) == check && ComputeCheck(written) == check &&
           written == record;
  };
  switch (platform::ReplaceFile(platform::ResolveName(name), record.Bytes(), verify)) {
    case platform::ReplaceResult::Ok:
      return std::nullopt;
    case platform::ReplaceResult::CreateFailed:
      return OpeningStop(name.shown);
    case platform::ReplaceResult::WriteFailed:
      break;
  }
  return FatalStop("Error writing " + name.shown);
}

}  // namespace dravlo::config
