// SPDX-License-Identifier: MIT
// Finding the end of a line in a chunk of a text file, for the line reader's inline fast path.
#pragma once

#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/eight_bytes.h"

namespace dravlo::textfile::line_end {

inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';
inline constexpr char kEndOfFile = '\x1A';

inline bool IsLineEndOrEndOfFile(char c) {
  return c == kCarriageReturn || c == kLineFeed || c == kEndOfFile;
}

// The first CR, LF or Ctrl-Z in [from, to), or `to`; eight characters at a time. One test
// passes over nearly every eight characters of a line: the three codes are all below 27.
// `controls` is set when a character below 27 other than these comes before it (a tab).
[[gnu::always_inline]] inline const char* FindLineEnd(const char* from, const char* to,
                                                      bool& controls) {
  namespace eight = text::eight;
#ifdef __SSE2__
  // Sixteen at a time where the processor has the vector instructions every x86-64 has: one
  // test (a character is at most 26 exactly when the unsigned minimum of it and 26 is itself)
  // tells whether any of sixteen is a control code, and only then are the three located.
  const __m128i highest = _mm_set1_epi8(kEndOfFile);
  for (; to - from >= 16; from += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(chunk, highest), chunk);
    const auto belowMask = static_cast<unsigned>(_mm_movemask_epi8(below));
    if (belowMask == 0) continue;
    // Mostly the first control code is the line end itself, with none before it.
    const int first = std::countr_zero(belowMask);
    if (IsLineEndOrEndOfFile(from[first])) return from + first;
    const __m128i marks =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(kCarriageReturn)),
                                  _mm_cmpeq_epi8(chunk, _mm_set1_epi8(kLineFeed))),
                     _mm_cmpeq_epi8(chunk, highest));
    const auto markMask = static_cast<unsigned>(_mm_movemask_epi8(marks));
    const unsigned before = markMask == 0 ? 0xFFFFu : (markMask & (0 - markMask)) - 1;
    if ((belowMask & before) != 0) controls = true;
    if (markMask != 0) return from + std::countr_zero(markMask);
  }
#endif
  for (; to - from >= 8; from += 8) {
    const std::uint64_t word = eight::Load(from);
    if (!eight::AnyBelow(word, kEndOfFile + 1)) continue;
    const std::uint64_t marks = eight::BytesEqual(word, kCarriageReturn) |
                                eight::BytesEqual(word, kLineFeed) |
                                eight::BytesEqual(word, kEndOfFile);
    const std::uint64_t before = marks == 0 ? ~std::uint64_t{0} : (marks & (0 - marks)) - 1;
    if ((eight::BytesBelow(word, kEndOfFile + 1) & before) != 0) controls = true;
    if (marks != 0) return from + eight::FirstMarked(marks);
  }
  for (; from != to; ++from) {
    if (IsLineEndOrEndOfFile(*from)) return from;
    if (static_cast<unsigned char>(*from) <= static_cast<unsigned char>(kEndOfFile))
      controls = true;
  }
  return to;
}

}  // namespace dravlo::textfile::line_end
