#include "text/strings.h"

#include <algorithm>
#include <array>

namespace dravlo::text {
namespace {

constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 'a' + 'A');
  // Code page 865: ü é ä å ç æ ö ø ñ.
  constexpr unsigned char kNational[][2] = {{129, 154}, {130, 144}, {132, 142},
                                            {134, 143}, {135, 128}, {145, 146},
                                            {148, 153}, {155, 157}, {164, 165}};
  for (const auto& pair : kNational) table[pair[0]] = pair[1];
  return table;
}

constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

bool IsSpace(char c) { return c == kBlank || c == kTab; }

}  // namespace

char UpperChar(char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }

std::string UpperText(std::string_view s) {
  std::string result(s);
  for (char& c : result) c = UpperChar(c);
  return result;
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t start = s.find_first_not_of(kBlank);
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

std::string_view TrimRight(std::string_view s) {
  std::size_t last = s.find_last_not_of(kBlank);
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

std::string_view WordReader::Next() {
  std::size_t start = 0;
  while (start < rest_.size() && IsSpace(rest_[start])) ++start;
  if (start == rest_.size()) {
    rest_ = {};
    return {};
  }
  std::size_t end = rest_.find(kBlank, start);
  if (end == std::string_view::npos) end = rest_.size();
  std::string_view word = rest_.substr(start, end - start);
  rest_.remove_prefix(end);
  return word.substr(0, kMaxWordLength);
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

std::string DeleteFirstWord(std::string_view s) {
  std::size_t start = 0;
  while (start < s.size() && IsSpace(s[start])) ++start;
  if (start == s.size()) return std::string(s);
  std::size_t end = s.find(kBlank, start);
  if (end == std::string_view::npos) end = s.size();
  std::string result(s.substr(0, start));
  result.append(s.substr(end));
  return result;
}

std::string DropChars(std::string_view s, const CharSet& set) {
  std::string result;
  result.reserve(s.size());
  for (char c : s)
    if (!set.Contains(c)) result.push_back(c);
  return result;
}

std::string ReplaceChars(std::string_view s, const CharSet& set, char replacement) {
  std::string result(s);
  for (char& c : result)
    if (set.Contains(c)) c = replacement;
  return result;
}

std::string Repeat(char c, std::size_t n) { return std::string(std::min(n, kMaxRepeat), c); }

}  // namespace dravlo::text
