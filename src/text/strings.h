// Small text operations on code-page texts (one byte per character), pure and without I/O.
// Only the blank (32) and the tab (9) separate words, and only the blank ends one.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

namespace dravlo::text {

inline constexpr char kBlank = ' ';
inline constexpr char kTab = '\t';
inline constexpr std::size_t kMaxWordLength = 80;

// A set of character codes.
class CharSet {
 public:
  CharSet() = default;
  CharSet(std::string_view members) {
    for (char c : members) bits_.set(static_cast<unsigned char>(c));
  }
  bool Contains(char c) const { return bits_.test(static_cast<unsigned char>(c)); }
  CharSet Complement() const {
    CharSet other;
    other.bits_ = ~bits_;
    return other;
  }

 private:
  std::bitset<256> bits_;
};

namespace detail {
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
inline constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();
}  // namespace detail

// a..z and the nine national letters of code page 865 to their capitals; all else unchanged.
inline char UpperChar(char c) {
  return static_cast<char>(detail::kUpper[static_cast<unsigned char>(c)]);
}
std::string UpperText(std::string_view s);
// Only a to z upper-cased; every other byte as it is.
std::string UpperAscii(std::string_view s);

// Leading / trailing blanks removed (character 32 only; tabs stay).
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);

// The k-th word (k from 1), cut to 80 characters; empty when there are fewer than k words.
// Blanks and tabs before a word are skipped; a tab inside a word belongs to it.
std::string_view WordAt(std::string_view s, int k);

// Successive words of a text, as WordAt(s, 1), WordAt(s, 2), ... in one pass.
class WordReader {
 public:
  explicit WordReader(std::string_view s) : rest_(s) {}
  std::string_view Next();  // empty once the words are used up

 private:
  std::string_view rest_;
};

std::string DropChars(std::string_view s, const CharSet& set);

// n copies of c.
std::string Repeat(char c, std::size_t n);

}  // namespace dravlo::text
