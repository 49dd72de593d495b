// SPDX-License-Identifier: MIT
// The text forms of the value kinds: each kind's writer (...Text) sits beside its reader
// (...Value). No reader refuses a text: one that does not read gives the fallback its comment
// names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dravlo::text {

// Decimal digits, a minus sign only before a negative value.
std::string NumberText(std::int64_t value);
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
// Every `_` read back as a blank, the characters changed where they stand. Inline: most texts
// are a few characters, shorter than the call of a search would be.
inline void UnderscoreValueInPlace(std::span<char> text) {
  for (char& c : text)
    if (c == '_') c = ' ';
}

// The low 4 x count bits as count upper-case hexadecimal digits.
std::string HexText(std::uint32_t value, int count);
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
// The first 20 characters, cut at an at sign; missing zone and net take the defaults given
// (read by the caller after it cleared the target); the zone is capped at 4096.
NodeAddress NodeAddressValue(std::string_view text, std::uint16_t defaultZone,
                             std::uint16_t defaultNet);

// The decimal text right-aligned in `width`; a longer one becomes "?" and its last width - 1.
std::string CounterText(std::int32_t value, int width);

}  // namespace dravlo::text
