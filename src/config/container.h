// The configuration file as one block: the version test by size, loading, the integrity checks
// (fingerprint, encryption mark, check value), the CRC-32 and the save.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/record.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/outcome.h"

namespace dravlo::config {

inline constexpr std::string_view kCurrentVersion = "1.51";

// The reflected CRC-32 register (polynomial 0xEDB88320) over `bytes`, started at 0xFFFFFFFF and
// not inverted at the end.
std::uint32_t CrcRegister(std::span<const std::uint8_t> bytes);

// The register over bytes 4 to 16776: the check value stored at offset 0.
std::uint32_t ComputeCheck(const ConfigRecord& record);
void StoreCheck(ConfigRecord& record);

// The fatal message for a file of `size` bytes, or nothing when the size is that of 1.51.
std::optional<std::string> VersionMessage(std::uint64_t size);

// Fingerprint (a warning on the console only), encryption mark, check value, in this order.
platform::Status CheckIntegrity(const ConfigRecord& record, platform::Console& console);

// Prints "Reading   : " and the name, tests the size, reads the block into `record` and checks
// it. `readErrorMessage` is the fatal message when reading fails.
platform::Status LoadConfig(const platform::FileName& name, std::string_view readErrorMessage,
                            ConfigRecord& record, platform::Console& console);

// Stores the new check value, prints "Writing   : " and the name, and replaces the file.
platform::Status SaveConfig(const platform::FileName& name, ConfigRecord& record,
                            platform::Console& console);

}  // namespace dravlo::config
