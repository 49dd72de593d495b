// SPDX-License-Identifier: MIT
// A number of one, two or four bytes in the block, by the C++ type that holds it: what the number
// kinds and the hexadecimal kinds store and write, and the value their readers make of a word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/record.h"

namespace dravlo::config::kinds {

// A value to store, and whether its word was taken cleanly. Returned by value (in registers): a
// reader that handed a flag of its own to a call would get the stack protector's check.
struct WordValue {
  std::int64_t value;
  bool clean;
};

// The value at `at`, read as a `Stored`: little-endian, signed where the type is.
template <typename Stored>
inline Stored StoredAt(const ConfigRecord& record, std::size_t at) {
  static_assert(sizeof(Stored) == 1 || sizeof(Stored) == 2 || sizeof(Stored) == 4);
  if constexpr (sizeof(Stored) == 1) {
    return static_cast<Stored>(record.Byte(at));
  } else if constexpr (sizeof(Stored) == 2) {
    return static_cast<Stored>(record.Word(at));
  } else {
    return static_cast<Stored>(record.Dword(at));
  }
}

// The low bytes of `value` into the field, as many as a `Stored` takes.
template <typename Stored>
inline void StoreAt(ConfigRecord& record, std::size_t at, std::int64_t value) {
  static_assert(sizeof(Stored) == 1 || sizeof(Stored) == 2 || sizeof(Stored) == 4);
  if constexpr (sizeof(Stored) == 1) {
    record.SetByte(at, static_cast<std::uint8_t>(value));
  } else if constexpr (sizeof(Stored) == 2) {
    record.SetWord(at, static_cast<std::uint16_t>(value));
  } else {
    record.SetDword(at, static_cast<std::uint32_t>(value));
  }
}

}  // namespace dravlo::config::kinds
