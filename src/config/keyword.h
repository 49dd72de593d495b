// SPDX-License-Identifier: MIT
// The keywords of the text file as symbols, in index order, made from config/keywords.def: a
// setting table names its keyword as `Keyword::C_Menus`, and the name table of the text file is
// made from the same list, so no row can name a keyword other than the one it is spelled as.
#pragma once

#include <cstdint>

namespace dravlo::config {

enum class Keyword : std::uint16_t {
  None,  // index 0: no keyword
#define KEYWORD(name) name,
#define KEYWORD_SPELLED(name, spelling) name,
#define KEYWORD_ENTRY(name, text) name,
#include "config/keywords.def"
#undef KEYWORD
#undef KEYWORD_SPELLED
#undef KEYWORD_ENTRY
};

// The number of entries of the list, which is also the highest keyword index.
inline constexpr int kKeywordCount = 0
#define KEYWORD(name) +1
#define KEYWORD_SPELLED(name, spelling) +1
#define KEYWORD_ENTRY(name, text) +1
#include "config/keywords.def"
#undef KEYWORD
#undef KEYWORD_SPELLED
#undef KEYWORD_ENTRY
    ;

constexpr int IndexOf(Keyword keyword) {
  return static_cast<int>(keyword);
}

// The entries that no setting stands behind: no table names them, and the import stores nothing
// for them.
inline constexpr Keyword kFieldlessKeywords[] = {Keyword::RowOfHyphens, Keyword::EmptyEntry,
                                                 Keyword::UseComposer};

}  // namespace dravlo::config
