// SPDX-License-Identifier: MIT
// The configuration block: 16777 bytes held whole in memory, settings addressed by offset.
// Every accessor stays inside the block: a read past its end gives 0 or is cut short, a write
// past it is dropped. Numbers are little-endian.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace dravlo::config {

inline constexpr std::size_t kConfigSize = 16777;

// Header offsets.
inline constexpr std::size_t kCheckValueOffset = 0;
inline constexpr std::size_t kCheckValueSize = 4;  // the CRC-32, over every byte after it
inline constexpr std::size_t kEncryptionMarkOffset = 4;
inline constexpr std::size_t kFingerprintOffset = 10;
inline constexpr std::size_t kVersionTextOffset = 14;

class ConfigRecord {
 public:
  // A block of zeros.
  ConfigRecord() : bytes_{} {}
  // A block whose every byte is read from a file before anything looks at it: not zeroed first.
  // Only a block read whole may be used.
  struct Unread {};
  explicit ConfigRecord(Unread) {}

  std::span<std::uint8_t, kConfigSize> Bytes() { return bytes_; }
  std::span<const std::uint8_t, kConfigSize> Bytes() const { return bytes_; }

  std::uint8_t Byte(std::size_t offset) const { return offset < kConfigSize ? bytes_[offset] : 0; }
  void SetByte(std::size_t offset, std::uint8_t value) {
    if (offset < kConfigSize) bytes_[offset] = value;
  }
  std::uint16_t Word(std::size_t offset) const {
    return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
  }
  void SetWord(std::size_t offset, std::uint16_t value) {
    SetByte(offset, static_cast<std::uint8_t>(value));
    SetByte(offset + 1, static_cast<std::uint8_t>(value >> 8));
  }
  std::uint32_t Dword(std::size_t offset) const {
    return static_cast<std::uint32_t>(Word(offset)) | static_cast<std::uint32_t>(Word(offset + 2))
                                                          << 16;
  }
  void SetDword(std::size_t offset, std::uint32_t value) {
    SetWord(offset, static_cast<std::uint16_t>(value));
    SetWord(offset + 2, static_cast<std::uint16_t>(value >> 16));
  }

  // A text by its length byte as stored, even past its capacity, but never past the block.
  std::string_view Text(std::size_t offset) const {
    if (offset >= kConfigSize) return {};
    std::size_t length = std::min<std::size_t>(bytes_[offset], kConfigSize - offset - 1);
    return {reinterpret_cast<const char*>(bytes_.data()) + offset + 1, length};
  }
  // The characters of the text as stored, to change them where they stand.
  std::span<char> TextCharacters(std::size_t offset) {
    if (offset >= kConfigSize) return {};
    return {reinterpret_cast<char*>(bytes_.data()) + offset + 1,
            std::as_const(*this).Text(offset).size()};
  }
  // Writes the length byte and the characters, cut to `capacity`; the bytes after stay.
  void SetText(std::size_t offset, std::size_t capacity, std::string_view text) {
    if (offset >= kConfigSize) return;
    std::size_t length = std::min({text.size(), capacity, kConfigSize - offset - 1});
    bytes_[offset] = static_cast<std::uint8_t>(length);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), length,
                bytes_.begin() + static_cast<std::ptrdiff_t>(offset + 1));
  }

  friend bool operator==(const ConfigRecord&, const ConfigRecord&) = default;

 private:
  std::array<std::uint8_t, kConfigSize> bytes_;
};

}  // namespace dravlo::config
