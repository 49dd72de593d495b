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

}  // namespace dravlo::textfile
