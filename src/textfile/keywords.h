// SPDX-License-Identifier: MIT
// The keyword vocabulary: the 21-character column the export writes and the lookup the import
// does on every setting line.
#pragma once

#include <string_view>

#include "textfile/keyword_names.h"

namespace dravlo::textfile {

inline constexpr int kKeywordWidth = 21;
inline constexpr int kNoKeyword = 0;

// The entry of `index` (1 to kKeywordCount): the keyword followed by blanks up to 21 characters.
std::string_view KeywordText(int index);

// The index of the entry that equals `upperWord` when upper-cased, or 0. The caller upper-cases
// the word; the entries are upper-cased once, on first use. The empty entry is never returned.
int LookupKeyword(std::string_view upperWord);
// The same for a word in any case, upper-cased on the way. `likely` is an index to try before
// the table (an exported text holds its keywords in order, so the one after the previous
// line's mostly is the next line's); any other index it gives has the same result.
int LookupWord(std::string_view word, int likely = kNoKeyword);

}  // namespace dravlo::textfile
