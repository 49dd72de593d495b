// SPDX-License-Identifier: MIT
// Small text operations on code-page texts (one byte per character), pure and without I/O.
// Only the blank (32) and the tab (9) separate words, and only the blank ends one.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/eight_bytes.h"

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
// Whether `s` holds a character beyond ASCII and is well-formed UTF-8 throughout.
bool IsUtf8BeyondAscii(std::string_view s);
// A file name upper-cased for comparing names: in the code page, unless it is UTF-8 beyond
// ASCII, whose bytes the code page's upper-casing would confuse (ä would become å); then only a
// to z.
std::string UpperName(std::string_view name);

// Leading / trailing blanks removed (character 32 only; tabs stay).
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);

// The k-th word (k from 1), cut to 80 characters; empty when there are fewer than k words.
// Blanks and tabs before a word are skipped; a tab inside a word belongs to it.
std::string_view WordAt(std::string_view s, int k);

// Successive words of a text, as WordAt(s, 1), WordAt(s, 2), ... in one pass.
class WordReader {
 public:
  explicit WordReader(std::string_view s)
      : begin_(s.data()), at_(s.data()), end_(s.data() + s.size()) {}
  std::string_view Next();  // empty once the words are used up

  // For a reader that reads a word where it stands (and so finds its end on the way): skips the
  // blanks and tabs before the next word and gives where it starts, or End() when no word is
  // left. Next then gives that word; ReadUpTo(stop) passes it once it is read up to `stop`.
  const char* SkipToWord();
  void ReadUpTo(const char* stop) { at_ = stop; }
  const char* End() const { return end_; }

 private:
  const char* begin_;  // of the whole text, whose characters before at_ may be read again
  const char* at_;     // the part not read yet, up to end_
  const char* end_;
};

namespace detail {

inline bool IsBlankOrTab(char c) {
  return c == kBlank || c == kTab;
}

// The characters of [at, end) in the low bytes, the first of them lowest, zeros above: for fewer
// than eight of them, read as the eight before `end`, of which the text holds at least eight
// from `begin` on. A loop over the last characters one at a time would take a branch each.
inline std::uint64_t LastCharacters(const char* at, const char* end) {
  return text::eight::Load(end - 8) >> (8 * (8 - (end - at)));
}

#ifdef __SSE2__
// With the vector instructions every x86-64 has: bit i for the character at + i that is a blank
// (or a tab too, when `tabs`), of the sixteen at `at`.
inline unsigned SixteenSpaces(const char* at, bool tabs) {
  const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i marks = _mm_cmpeq_epi8(sixteen, _mm_set1_epi8(kBlank));
  if (tabs) marks = _mm_or_si128(marks, _mm_cmpeq_epi8(sixteen, _mm_set1_epi8(kTab)));
  return static_cast<unsigned>(_mm_movemask_epi8(marks));
}

// The same for the fewer than sixteen characters of [at, end), read as the sixteen before `end`
// (which the text holds): no bit above them.
inline unsigned LastSpaces(const char* at, const char* end, bool tabs) {
  return SixteenSpaces(end - 16, tabs) >> (16 - (end - at));
}
#endif

// The first character of [at, end) that is neither blank nor tab, or `end`; the text starts at
// `begin`. Between the tokens of a line there is one blank, after a keyword a column of them.
inline const char* SkipSpaces(const char* at, const char* end, const char* begin) {
  namespace eight = text::eight;
  for (int i = 0; i < 2; ++i, ++at)
    if (at == end || !IsBlankOrTab(*at)) return at;
#ifdef __SSE2__
  // Sixteen at a time, and the last ones as the sixteen before `end`, where the text holds them.
  for (; end - at >= 16; at += 16) {
    const unsigned spaces = SixteenSpaces(at, true);
    if (spaces != 0xFFFFu) return at + std::countr_one(spaces);
  }
  if (at == end) return end;
  // The first character above the last ones, which has no bit, stands at `end`.
  if (end - begin >= 16) return at + std::countr_one(LastSpaces(at, end, true));
#endif
  for (; end - at >= 8; at += 8) {
    const std::uint64_t word = eight::Load(at);
    const std::uint64_t others =
        ~(eight::BytesEqual(word, kBlank) | eight::BytesEqual(word, kTab)) & eight::kHighBits;
    if (others != 0) return at + eight::FirstMarked(others);
  }
  if (at == end) return end;
  if (end - begin >= 8) {
    // The first zero above the characters left, which is neither blank nor tab, stands at `end`.
    const std::uint64_t word = LastCharacters(at, end);
    const std::uint64_t others =
        ~(eight::BytesEqual(word, kBlank) | eight::BytesEqual(word, kTab)) & eight::kHighBits;
    return at + eight::FirstMarked(others);
  }
  while (at != end && IsBlankOrTab(*at)) ++at;
  return at;
}

// The first blank of [at, end), or `end`; the text starts at `begin`. Most values are short
// words, keywords long ones.
inline const char* FindBlank(const char* at, const char* end, const char* begin) {
  namespace eight = text::eight;
#ifdef __SSE2__
  // Sixteen at a time, and the last ones as the sixteen before `end`, where the text holds them.
  for (; end - at >= 16; at += 16) {
    const unsigned blanks = SixteenSpaces(at, false);
    if (blanks != 0) return at + std::countr_zero(blanks);
  }
  if (at == end) return end;
  if (end - begin >= 16) {
    const unsigned blanks = LastSpaces(at, end, false);
    return blanks != 0 ? at + std::countr_zero(blanks) : end;
  }
#endif
  // Where eight characters are left, one test looks at them all: a word of up to seven ends in
  // it, which a character at a time would test for each of its characters.
  for (; end - at >= 8; at += 8) {
    const std::uint64_t blanks = eight::BytesEqual(eight::Load(at), kBlank);
    if (blanks != 0) return at + eight::FirstMarked(blanks);
  }
  if (at == end) return end;
  if (end - begin >= 8) {
    // The zeros above the characters left are no blanks.
    const std::uint64_t blanks = eight::BytesEqual(LastCharacters(at, end), kBlank);
    return blanks != 0 ? at + eight::FirstMarked(blanks) : end;
  }
  while (at != end && *at != kBlank) ++at;
  return at;
}

}  // namespace detail

// Inline: the import calls it for every word of every line.
inline std::string_view WordReader::Next() {
  const char* const start = detail::SkipSpaces(at_, end_, begin_);
  if (start == end_) {
    at_ = end_;
    return {};
  }
  at_ = detail::FindBlank(start, end_, begin_);
  return std::string_view(start, std::min(static_cast<std::size_t>(at_ - start), kMaxWordLength));
}

inline const char* WordReader::SkipToWord() {
  at_ = detail::SkipSpaces(at_, end_, begin_);
  return at_;
}

std::string DropChars(std::string_view s, const CharSet& set);

// n copies of c.
std::string Repeat(char c, std::size_t n);

}  // namespace dravlo::text
