// SPDX-License-Identifier: MIT
// Eight characters at a time: a text's bytes loaded into a 64-bit word (the first character in
// the lowest byte) and tested all at once, for the scans the import does on every line.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace dravlo::text::eight {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The eight characters at `at`, the first in the lowest byte.
inline std::uint64_t Load(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) swapped = swapped << 8 | (word & 0xFF);
    word = swapped;
  }
  return word;
}

// The four characters at `at`, the first in the lowest byte.
inline std::uint64_t Load4(const char* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

// The high bit of every byte of `word` that is 0, and no other bit.
inline std::uint64_t ZeroBytes(std::uint64_t word) {
  return ~(((word & ~kHighBits) + ~kHighBits) | word) & kHighBits;
}

// The high bit of every byte of `word` that equals `c`.
inline std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) {
  return ZeroBytes(word ^ (kOnes * c));
}

// Whether some byte of `word` is below `bound` (at most 128). Exact as a whole, though the bits
// it leaves may mark other bytes too.
inline bool AnyBelow(std::uint64_t word, unsigned char bound) {
  return ((word - kOnes * bound) & ~word & kHighBits) != 0;
}

// The high bit of every byte of `word` that is below `bound` (at most 128), and no other bit.
inline std::uint64_t BytesBelow(std::uint64_t word, unsigned char bound) {
  return ~(((word & ~kHighBits) + kOnes * (0x80 - bound)) | word) & kHighBits;
}

// The place (0 to 7) of the first byte that `marks` (high bits, not 0) marks.
inline int FirstMarked(std::uint64_t marks) {
  return std::countr_zero(marks) / 8;
}

}  // namespace dravlo::text::eight
