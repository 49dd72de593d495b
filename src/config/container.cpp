// SPDX-License-Identifier: MIT
#include "config/container.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace dravlo::config {
namespace {

struct OlderVersion {
  std::uint64_t size;
  std::string_view version;
};

constexpr OlderVersion kOlderVersions[] = {
    {14141, "1.0"}, {15357, "1.1"}, {15580, "1.2"}, {15702, "1.3, 1.4, 1.41"}};

}  // namespace

std::uint32_t CrcRegister(std::span<const std::uint8_t> bytes) {
  // zlib gives the usual CRC-32 (register started at all ones and inverted at the end), as a
  // uLong of 64 bits here: the register is its complement taken in 32 bits.
  uLong crc = crc32(0L, nullptr, 0);
  for (std::span<const std::uint8_t> rest = bytes; !rest.empty();) {
    const std::size_t piece = std::min<std::size_t>(rest.size(), UINT_MAX);
    crc = crc32(crc, rest.data(), static_cast<uInt>(piece));
    rest = rest.subspan(piece);
  }
  return ~static_cast<std::uint32_t>(crc);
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
