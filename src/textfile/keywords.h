// SPDX-License-Identifier: MIT
// The keyword vocabulary: the 21-character column the export writes and the lookup the import
// does on every setting line.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/eight_bytes.h"
#include "textfile/keyword_names.h"

namespace dravlo::textfile {

inline constexpr int kKeywordWidth = 21;
inline constexpr int kNoKeyword = 0;

// The entry of `index` (1 to kKeywordCount): the keyword followed by blanks up to 21 characters.
std::string_view KeywordText(int index);
// The entries of `count` keywords from `first`, one after another, kKeywordWidth characters each:
// KeywordText(first + i) starts at i * kKeywordWidth. Null when one of them is no entry. The export
// takes each line's column from them, one look-up for a whole array.
const char* KeywordColumns(int first, int count);

// The index of the entry that equals `upperWord` when upper-cased, or 0. The caller upper-cases
// the word; the entries are upper-cased once, on first use. The empty entry is never returned.
int LookupKeyword(std::string_view upperWord);

namespace detail {

// Whether a lookup of each entry's name gives that entry: false for the empty entry and for a
// name that an earlier entry has too.
extern const std::array<bool, kKeywordCount + 1> kFoundByItsName;

// LookupWord for a word that is not the likely keyword spelled as the table spells it.
int LookupWordInTable(std::string_view word, int likely);

// Whether the `size` characters at `a` and at `b` are the same, for a size of a keyword (at most
// 24): a few loads that stay inside both, some overlapping, in place of a call of memcmp.
inline bool SameCharacters(const char* a, const char* b, std::size_t size) {
  namespace eight = text::eight;
  if (size >= 8) {
    if (eight::Load(a) != eight::Load(b)) return false;
    if (size > 16 && eight::Load(a + 8) != eight::Load(b + 8)) return false;
    return eight::Load(a + size - 8) == eight::Load(b + size - 8);
  }
  if (size >= 4)
    return eight::Load4(a) == eight::Load4(b) &&
           eight::Load4(a + size - 4) == eight::Load4(b + size - 4);
  for (std::size_t i = 0; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

static_assert(kKeywordWidth <= 24, "a keyword longer than SameCharacters compares");

}  // namespace detail

// The same for a word in any case, upper-cased on the way. `likely` is an index to try before
// the table (an exported text holds its keywords in order, so the one after the previous
// line's mostly is the next line's); any other index it gives has the same result. Inline: the
// import looks up the first word of every line. An exported text spells its keywords as the
// table does, so the likely one is compared as it stands first, which is the same test as the
// keys' whenever it matches.
inline int LookupWord(std::string_view word, int likely = kNoKeyword) {
  if (likely >= 1 && likely <= kKeywordCount &&
      detail::kFoundByItsName[static_cast<std::size_t>(likely)]) {
    const std::string_view name = kKeywordNames[static_cast<std::size_t>(likely - 1)];
    if (word.size() == name.size() && detail::SameCharacters(word.data(), name.data(), name.size()))
      return likely;
  }
  return detail::LookupWordInTable(word, likely);
}

}  // namespace dravlo::textfile
