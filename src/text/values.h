// SPDX-License-Identifier: MIT
// The text forms of the value kinds: each kind's writer (...Text) sits beside its reader
// (...Value). No reader refuses a text: one that does not read gives the fallback its comment
// names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dravlo::text {

// Decimal digits, a minus sign only before a negative value.
std::string NumberText(std::int64_t value);
// The same characters written at `to`, which has room for them (at most kLongestNumberText);
// returns their end. The export writes its numbers so, with no string made for each; inline, so
// that a kind's writer knows the width and the sign of its numbers.
inline constexpr std::size_t kLongestNumberText = 20;  // -9223372036854775808
inline char* PutNumberText(std::int64_t value, char* to) {
  // The magnitude as unsigned, so that the lowest value has one too.
  auto magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *to++ = '-';
    magnitude = 0 - magnitude;
  }
  // Most numbers of a configuration are one digit; the others are counted first and then written
  // from their last digit, into place.
  if (magnitude < 10) {
    *to = static_cast<char>('0' + magnitude);
    return to + 1;
  }
  std::size_t digits = 2;
  for (std::uint64_t rest = magnitude / 100; rest != 0; rest /= 10) ++digits;
  char* const end = to + digits;
  for (char* at = end; at != to; magnitude /= 10) *--at = static_cast<char>('0' + magnitude % 10);
  return end;
}
// The leading run of digits; 0 for no digits or a value above 2147483647.
std::uint32_t NumberValue(std::string_view text);
// For signed fields: one optional leading `-` before the digit run gives minus its value (up to
// 2147483648, so that -2147483648 reads back); `+5`, `--5` and `-` alone give 0. The result's low
// bits are what a field of any width keeps.
std::int64_t SignedNumberValue(std::string_view text);

// "True" for any non-zero byte, "False" for 0.
std::string_view FlagText(std::uint8_t value);
// 1 for TRUE in any mix of cases, exactly; 0 for anything else.
std::uint8_t FlagValue(std::string_view text);

// Blanks written as `_`, appended to `out`.
void AppendUnderscoreText(std::string_view stored, std::string& out);
// The same characters written at `to`, which has room for `stored.size()`; returns their end.
inline char* PutUnderscoreText(std::string_view stored, char* to) {
  for (char c : stored) *to++ = c == ' ' ? '_' : c;
  return to;
}
// Every `_` read back as a blank, the characters changed where they stand. Inline: most texts
// are a few characters, shorter than the call of a search would be.
inline void UnderscoreValueInPlace(std::span<char> text) {
  for (char& c : text)
    if (c == '_') c = ' ';
}

// The low 4 x count bits as count upper-case hexadecimal digits.
std::string HexText(std::uint32_t value, int count);
// The same digits written at `to`, which has room for `count` (0 to 8); returns their end.
inline char* PutHexText(std::uint32_t value, int count, char* to) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = count - 1; i >= 0; --i) {
    to[i] = kDigits[value & 0xF];
    value >>= 4;
  }
  return to + count;
}
// Weights from the last character; the ninth from the end on adds nothing. Any character other
// than 0-9, A-F, a-f, and the empty text, give 0.
std::uint32_t HexValue(std::string_view text);

struct NodeAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
};

// zone:net/node, and .point when the point is not 0.
std::string NodeAddressText(const NodeAddress& address);
// The same characters written at `to`, which has room for them (at most
// kLongestNodeAddressText); returns their end.
inline constexpr std::size_t kLongestNodeAddressText = 23;  // 65535:65535/65535.65535
// The address by value: the export's loop, which calls this, then keeps no local whose address is
// taken.
char* PutNodeAddressText(NodeAddress address, char* to);
// The first 20 characters, cut at an at sign; missing zone and net take the defaults given
// (read by the caller after it cleared the target); the zone is capped at 4096.
NodeAddress NodeAddressValue(std::string_view text, std::uint16_t defaultZone,
                             std::uint16_t defaultNet);

// The decimal text right-aligned in `width`; a longer one becomes "?" and its last width - 1.
std::string CounterText(std::int32_t value, int width);

}  // namespace dravlo::text
