// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string_view>

#include "config/container.h"
#include "support/config_builder.h"

namespace dravlo {
namespace {

// The configuration's check is pinned down in two ways: a known CRC-32 result fixes the register's
// start value and its missing final inversion, and a bit-by-bit calculation must agree over a
// whole block of random bytes. The last test then changes single bytes to show where the covered
// range begins and that it reaches the block's last byte.
std::uint32_t RegisterOf(std::string_view text) {
  return config::CrcRegister({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Crc, RegisterIsTheComplementOfTheUsualCrc32) {
  // The usual CRC-32 of these digits is 0xCBF43926, and inverting every bit gives 0x340BC6D9.
  EXPECT_EQ(RegisterOf("123456789"), 0x340BC6D9u);
  EXPECT_EQ(RegisterOf(""), 0xFFFFFFFFu);
}

// The register by its definition, a bit at a time, to hold the library's result against.
std::uint32_t BitwiseRegister(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    // Bits leave at the low end, hence the reflected polynomial: a register of 1 becomes
    // 0xEDB88320, one of 2 becomes 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc;
}

TEST(Crc, CheckOfAWholeBlockIsTheRegisterByItsDefinition) {
  config::ConfigRecord record = testing::ConfigBuilder().Build();
  std::mt19937 random(21);
  for (std::uint8_t& b : record.Bytes()) b = static_cast<std::uint8_t>(random());
  const std::uint32_t check = config::ComputeCheck(record);
  EXPECT_EQ(check, BitwiseRegister(record.Bytes().subspan(4)));
}

TEST(Crc, CheckCoversBytesFromTheEncryptionMarkOn) {
  config::ConfigRecord record = testing::ConfigBuilder().Build();
  const std::uint32_t check = config::ComputeCheck(record);
  record.SetDword(0, 0x12345678);  // bytes 0..3 are not covered
  EXPECT_EQ(config::ComputeCheck(record), check);
  // A change confined to one byte always alters a CRC, so no chance collision can upset this
  // comparison.
  record.SetByte(4, 1);
  EXPECT_NE(config::ComputeCheck(record), check);
  record.SetByte(4, 0);
  record.SetByte(config::kConfigSize - 1, 0x55);
  EXPECT_NE(config::ComputeCheck(record), check);
}

}  // namespace
}  // namespace dravlo
