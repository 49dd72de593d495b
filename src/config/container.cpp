// SPDX-License-Identifier: MIT
#include "config/container.h"

#include <array>

namespace dravlo::config {
namespace {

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

void StoreCheck(ConfigRecord& record) {
  record.SetDword(kCheckValueOffset, ComputeCheck(record));
}

SizeVerdict VersionBySize(std::uint64_t size) {
  for (const OlderVersion& older : kOlderVersions)
    if (size == older.size) return {SizeVerdict::Kind::Older, older.version};
  if (size != kConfigSize) return {SizeVerdict::Kind::Foreign, {}};
  return {SizeVerdict::Kind::Current, {}};
}

Integrity CheckIntegrity(const ConfigRecord& record) {
  return {record.Byte(kFingerprintOffset) == 3 && record.Text(kFingerprintOffset) == "KRW",
          record.Byte(kEncryptionMarkOffset) != 0,
          ComputeCheck(record) == record.Dword(kCheckValueOffset)};
}

}  // namespace dravlo::config
