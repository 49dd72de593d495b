// SPDX-License-Identifier: MIT
#include "support/config_builder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "config/container.h"
#include "textfile/import.h"

namespace dravlo::testing {

// Both go through Text into record_, so a later Version or Fingerprint call writes over these
// defaults. The check value is not set here; Build works it out once the other bytes are in place.
ConfigBuilder::ConfigBuilder() {
  Fingerprint("KRW");
  Version("1.51");
}

ConfigBuilder& ConfigBuilder::Byte(std::size_t offset, std::uint8_t value) {
  record_.SetByte(offset, value);
  return *this;
}
ConfigBuilder& ConfigBuilder::Word(std::size_t offset, std::uint16_t value) {
  record_.SetWord(offset, value);
  return *this;
}
ConfigBuilder& ConfigBuilder::Dword(std::size_t offset, std::uint32_t value) {
  record_.SetDword(offset, value);
  return *this;
}
ConfigBuilder& ConfigBuilder::Text(std::size_t offset, std::string_view text) {
  // The limit is 255, the most a length byte can count, and not the field's own capacity: a text
  // too long for its field can run into the bytes after it.
  record_.SetText(offset, 255, text);
  return *this;
}
ConfigBuilder& ConfigBuilder::Version(std::string_view text) {
  return Text(config::kVersionTextOffset, text);
}
ConfigBuilder& ConfigBuilder::Fingerprint(std::string_view text) {
  return Text(config::kFingerprintOffset, text);
}
ConfigBuilder& ConfigBuilder::EncryptionMark(std::uint8_t value) {
  return Byte(config::kEncryptionMarkOffset, value);
}
ConfigBuilder& ConfigBuilder::Lines(std::string_view text) {
  std::string lines;
  for (char c : text) {
    // "DateSep .\n" becomes "DateSep .\r\n". Callers pass a bare LF, since a CR already there
    // would be doubled.
    if (c == '\n') lines.push_back('\r');
    lines.push_back(c);
  }
  if (!textfile::ImportText(record_, lines, nullptr))
    throw std::invalid_argument("unknown keyword in builder lines");
  return *this;
}

ConfigBuilder& ConfigBuilder::Separators() {
  return Lines("DateSep .\nTimeSep :\nDecimalSep ,\nThousandSep .\n");
}

config::ConfigRecord ConfigBuilder::Build() const {
  // The check value goes into a copy, so record_ keeps its own check bytes and the builder can be
  // changed and built again.
  config::ConfigRecord record = record_;
  config::StoreCheck(record);
  return record;
}

std::string BytesOf(const config::ConfigRecord& record) {
  // The explicit size keeps zero bytes, which would otherwise end the string early.
  return {reinterpret_cast<const char*>(record.Bytes().data()), record.Bytes().size()};
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too, as it leaves the stream in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators skip no white space, and an empty file gives an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace dravlo::testing
