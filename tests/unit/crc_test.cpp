// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string_view>

#include "config/container.h"
#include "support/config_builder.h"

namespace dravlo {
namespace {

std::uint32_t RegisterOf(std::string_view text) {
  return config::CrcRegister(
      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Crc, RegisterIsTheComplementOfTheUsualCrc32) {
  EXPECT_EQ(RegisterOf("123456789"), 0x340BC6D9u);
  EXPECT_EQ(RegisterOf(""), 0xFFFFFFFFu);
}

TEST(Crc, CheckCoversBytesFromTheEncryptionMarkOn) {
  config::ConfigRecord record = testing::ConfigBuilder().Build();
  const std::uint32_t check = config::ComputeCheck(record);
  record.SetDword(0, 0x12345678);  // bytes 0..3 are not covered
  EXPECT_EQ(config::ComputeCheck(record), check);
  record.SetByte(4, 1);
  EXPECT_NE(config::ComputeCheck(record), check);
  record.SetByte(4, 0);
  record.SetByte(config::kConfigSize - 1, 0x55);
  EXPECT_NE(config::ComputeCheck(record), check);
}

}  // namespace
}  // namespace dravlo
