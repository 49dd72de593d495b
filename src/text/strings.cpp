// SPDX-License-Identifier: MIT
#include "text/strings.h"

#include <algorithm>
#include <array>

namespace dravlo::text {

std::string UpperText(std::string_view s) {
  std::string result(s);
  for (char& c : result) c = UpperChar(c);
  return result;
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t start = s.find_first_not_of(kBlank);
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

std::string_view TrimRight(std::string_view s) {
  std::size_t last = s.find_last_not_of(kBlank);
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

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
  result.reserve(s.size());
  for (char c : s)
    if (!set.Contains(c)) result.push_back(c);
  return result;
}

std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

}  // namespace dravlo::text
