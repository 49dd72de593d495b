// SPDX-License-Identifier: MIT
// The keyword entries of the text file, in index order (index 1 is element 0), spelled as
// config/keywords.def spells them.
#pragma once

#include <array>
#include <string_view>

#include "config/keyword.h"

namespace dravlo::textfile {

inline constexpr int kKeywordCount = config::kKeywordCount;

// Known when compiling, so that the keyword table is built then too.
inline constexpr std::array<std::string_view, kKeywordCount> kKeywordNames{
#define KEYWORD(name) #name,
#define KEYWORD_SPELLED(name, spelling) spelling,
#define KEYWORD_ENTRY(name, text) text,
#include "config/keywords.def"
#undef KEYWORD
#undef KEYWORD_SPELLED
#undef KEYWORD_ENTRY
};

}  // namespace dravlo::textfile
