// SPDX-License-Identifier: MIT
// The configuration file as one block: the version test by size, loading, the integrity checks
// (fingerprint, encryption mark, check value) and the CRC-32.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "config/record.h"

namespace dravlo::config {

inline constexpr std::string_view kCurrentVersion = "1.51";

// The reflected CRC-32 register (polynomial 0xEDB88320) over `bytes`, started at 0xFFFFFFFF and
// not inverted at the end.
std::uint32_t CrcRegister(std::span<const std::uint8_t> bytes);

// The register over bytes 4 to 16776: the check value stored at offset 0.
std::uint32_t ComputeCheck(const ConfigRecord& record);
void StoreCheck(ConfigRecord& record);

// What the size of a file says about its version.
struct SizeVerdict {
  enum class Kind { Current, Older, Foreign };
  Kind kind;
  std::string_view olderVersion;  // the older version's text, for `Older`
};
SizeVerdict VersionBySize(std::uint64_t size);

// What the integrity checks found, each on its own; the run tests them in the order fingerprint
// (a warning only), encryption mark, check value.
struct Integrity {
  bool fingerprintMatches;
  bool encrypted;
  bool checkValueMatches;
};
Integrity CheckIntegrity(const ConfigRecord& record);

}  // namespace dravlo::config
