// SPDX-License-Identifier: MIT
#include "text/values.h"

#include <cstring>

#include "text/strings.h"

namespace dravlo::text {
namespace {

// Turns stored values into text and text back into values, with no state kept between calls. The
// decimal and address writers fill a local array through a Put function and take the length from
// the end it returns, while the underscore and hexadecimal writers size the string first and fill
// it in place. Decimal readers go through DigitRunValue, whose -1 they turn into 0, and the
// address reader uses NumberValue for each part.
constexpr std::uint64_t kLargestNumber = 2147483647;

// The value of the leading digit run, or -1 when it is empty or above `largest`.
std::int64_t DigitRunValue(std::string_view text, std::uint64_t largest) {
  std::uint64_t value = 0;
  std::size_t digits = 0;
  bool tooLarge = false;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    ++digits;
    // Adding stops once the value passes `largest`, so a very long digit run cannot wrap round 64
    // bits and come back as a small number.
    if (!tooLarge) {
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (value > largest) tooLarge = true;
    }
  }
  if (digits == 0 || tooLarge) return -1;
  return static_cast<std::int64_t>(value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string NumberText(std::int64_t value) {
  char digits[kLongestNumberText];
  const char* const end = PutNumberText(value, digits);
  return {digits, static_cast<std::size_t>(end - digits)};
}

std::uint32_t NumberValue(std::string_view text) {
  std::int64_t value = DigitRunValue(text, kLargestNumber);
  return value < 0 ? 0 : static_cast<std::uint32_t>(value);
}

std::int64_t SignedNumberValue(std::string_view text) {
  if (!text.empty() && text.front() == '-') {
    // The limit is one higher here because the lowest 32-bit value has a magnitude of 2147483648.
    std::int64_t value = DigitRunValue(text.substr(1), kLargestNumber + 1);
    return value < 0 ? 0 : -value;
  }
  return NumberValue(text);
}

std::string_view FlagText(std::uint8_t value) {
  return value != 0 ? "True" : "False";
}

std::uint8_t FlagValue(std::string_view text) {
  constexpr std::string_view kTrue = "TRUE";
  // The equal length keeps `text[i]` in range below and turns away longer texts such as "TRUE1".
  if (text.size() != kTrue.size()) return 0;
  for (std::size_t i = 0; i < kTrue.size(); ++i)
    if (UpperChar(text[i]) != kTrue[i]) return 0;
  return 1;
}

// `stored` must not point into `out`, since the resize may move those characters. For the same
// reason the write position is taken from `out.data()` only afterwards.
void AppendUnderscoreText(std::string_view stored, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + stored.size());
  PutUnderscoreText(stored, out.data() + start);
}

// `count` must be 0 to 8. Higher digits are dropped: 0x1A gives "001A" for a count of 4 and "A"
// for 1.
std::string HexText(std::uint32_t value, int count) {
  std::string result(static_cast<std::size_t>(count), '0');
  PutHexText(value, count, result.data());
  return result;
}

// Works from the last character back: "1F" adds 15 x 1, then 1 x 16, giving 31.
std::uint32_t HexValue(std::string_view text) {
  std::uint32_t sum = 0;
  std::uint32_t weight = 1;
  for (std::size_t i = text.size(); i-- > 0;) {
    int digit = HexDigit(text[i]);
    if (digit < 0) return 0;
    sum += static_cast<std::uint32_t>(digit) * weight;
    weight *= 16;  // wraps to 0 after the eighth character from the end
  }
  return sum;
}

char* PutNodeAddressText(NodeAddress address, char* to) {
  to = PutNumberText(address.zone, to);
  *to++ = ':';
  to = PutNumberText(address.net, to);
  *to++ = '/';
  to = PutNumberText(address.node, to);
  if (address.point != 0) {
    *to++ = '.';
    to = PutNumberText(address.point, to);
  }
  return to;
}

std::string NodeAddressText(const NodeAddress& address) {
  char text[kLongestNodeAddressText];
  const char* const end = PutNodeAddressText(address, text);
  return {text, static_cast<std::size_t>(end - text)};
}

NodeAddress NodeAddressValue(std::string_view text, std::uint16_t defaultZone,
                             std::uint16_t defaultNet) {
  std::string_view head = text.substr(0, 20);
  if (std::size_t at = head.find('@'); at != std::string_view::npos) head = head.substr(0, at);
  // An empty head reads as 0:0/0, so the defaults are not used for it. In "7" both separators are
  // missing, so zone and net take the defaults and the node is 7.
  std::string rest =
      head.empty() ? std::string("0:0/0") : DropChars(head, CharSet("0123456789:/.").Complement());

  // Takes the number before the first `separator` off the front of `rest`, if there is one.
  auto takeBefore = [&rest](char separator, std::uint32_t& number) {
    std::size_t at = rest.find(separator);
    // `rest` stays whole when the separator is missing, so the next part is read from the same
    // characters.
    if (at == std::string::npos) return false;
    number = NumberValue(std::string_view(rest).substr(0, at));
    rest.erase(0, at + 1);
    return true;
  };

  NodeAddress address;
  std::uint32_t number = 0;
  address.zone = takeBefore(':', number) ? static_cast<std::uint16_t>(number) : defaultZone;
  // The cap applies to a default zone as well.
  if (address.zone > 4096) address.zone = 4096;
  address.net = takeBefore('/', number) ? static_cast<std::uint16_t>(number) : defaultNet;
  if (takeBefore('.', number)) {
    address.node = static_cast<std::uint16_t>(number);
    address.point = static_cast<std::uint16_t>(NumberValue(rest));
  } else {
    address.node = static_cast<std::uint16_t>(NumberValue(rest));
  }
  return address;
}

// `width` must be at least 1. With a width of 3, 7 gets two blanks in front and 12345 becomes
// "?45".
std::string CounterText(std::int32_t value, int width) {
  std::string digits = std::to_string(value);
  std::size_t w = static_cast<std::size_t>(width);
  if (digits.size() < w) return std::string(w - digits.size(), kBlank) + digits;
  if (digits.size() > w) return std::string(1, '?').append(digits, digits.size() - (w - 1));
  return digits;
}

}  // namespace dravlo::text
