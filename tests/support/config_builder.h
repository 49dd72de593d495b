// SPDX-License-Identifier: MIT
// Synthesises 16777-byte configurations for tests and the bundled sample: a valid header
// (fingerprint "KRW", a version text, the check value), any field set by offset or by text
// lines, and any property broken on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/record.h"

namespace dravlo::testing {

class ConfigBuilder {
 public:
  ConfigBuilder();

  ConfigBuilder& Byte(std::size_t offset, std::uint8_t value);
  ConfigBuilder& Word(std::size_t offset, std::uint16_t value);
  ConfigBuilder& Dword(std::size_t offset, std::uint32_t value);
  ConfigBuilder& Text(std::size_t offset, std::string_view text);  // length byte + characters
  ConfigBuilder& Version(std::string_view text);
  ConfigBuilder& Fingerprint(std::string_view text);
  ConfigBuilder& EncryptionMark(std::uint8_t value);
  // Settings given as text-file lines (each LF taken as CR LF), stored as the import stores them.
  ConfigBuilder& Lines(std::string_view text);
  // The date, time, decimal and thousands separators `.`, `:`, `,` and `.`, as a configuration
  // the program wrote holds them: a block of zeros holds them empty, which the export warns of.
  ConfigBuilder& Separators();

  // The block with its check value computed.
  config::ConfigRecord Build() const;
  // The block as it stands, check value left as it is (0 unless set).
  config::ConfigRecord BuildWithoutCheck() const { return record_; }

 private:
  config::ConfigRecord record_;
};

std::string BytesOf(const config::ConfigRecord& record);
void WriteFileBytes(const std::string& path, std::string_view bytes);
std::string ReadFileBytes(const std::string& path);

}  // namespace dravlo::testing
