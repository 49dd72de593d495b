// SPDX-License-Identifier: MIT
// Small tests on the characters of a word, shared by the kinds' readers and comparisons.
#pragma once

#include <algorithm>
#include <string_view>

#include "text/strings.h"

namespace dravlo::config::kinds {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

inline bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

inline bool AllOf(std::string_view s, bool (*test)(char)) {
  return std::all_of(s.begin(), s.end(), test);
}

inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (text::UpperChar(a[i]) != text::UpperChar(b[i])) return false;
  return true;
}

// Digits without their leading zeros ("0" for zeros only).
inline std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
}

}  // namespace dravlo::config::kinds
