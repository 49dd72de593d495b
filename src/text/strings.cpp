// SPDX-License-Identifier: MIT
#include "text/strings.h"

#include <algorithm>
#include <array>

namespace dravlo::text {

// Upper-cases, trims, splits and filters byte strings, returning either new strings or views into
// the caller's text, which must outlive those views. UpperName chooses between the two
// upper-casings by asking IsUtf8BeyondAscii, so that multi-byte characters are left alone.
std::string UpperText(std::string_view s) {
  std::string result(s);
  for (char& c : result) c = UpperChar(c);
  return result;
}

bool IsUtf8BeyondAscii(std::string_view s) {
  bool beyond = false;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else if (lead >= 0xE0) {
      // Leads from F5 upwards also arrive here and get 0.
      length = lead <= 0xEF ? 3 : 0;
    } else if (lead >= 0xC2) {
      length = 2;
    } else if (lead >= 0x80) {
      length = 0;  // a continuation byte, or an overlong lead, where a character must start
    }
    // Checked before the continuation bytes are read, which keeps s[i + k] inside the text.
    if (length == 0 || i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    beyond = beyond || length > 1;
    i += length;
  }
  // Pure ASCII gives false, as does an empty text.
  return beyond;
}

std::string UpperName(std::string_view name) {
  return IsUtf8BeyondAscii(name) ? UpperAscii(name) : UpperText(name);
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t start = s.find_first_not_of(kBlank);
  // Text of blanks alone has no start, and substr would throw on npos.
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

std::string_view TrimRight(std::string_view s) {
  std::size_t last = s.find_last_not_of(kBlank);
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// A `k` below 1 reads no word and gives an empty view.
std::string_view WordAt(std::string_view s, int k) {
  WordReader words(s);
  std::string_view word;
  for (int i = 0; i < k; ++i) {
    word = words.Next();
    if (word.empty()) return {};
  }
  return word;
}

std::string DropChars(std::string_view s, const CharSet& set) {
  std::string result;
  // Dropping can only shorten the text, so this one allocation suffices.
  result.reserve(s.size());
  for (char c : s)
    if (!set.Contains(c)) result.push_back(c);
  return result;
}

std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

}  // namespace dravlo::text
