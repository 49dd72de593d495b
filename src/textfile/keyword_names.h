// SPDX-License-Identifier: MIT
// The keyword entries of the text file, in index order (index 1 is element 0), spelled as
// config/keywords.def spells them.
#pragma once

#include <array>
#include <string_view>

#include "config/keyword.h"

namespace dravlo::textfile {

inline constexpr int kKeywordCount = config::kKeywordCount;

extern const std::array<std::string_view, kKeywordCount> kKeywordNames;

}  // namespace dravlo::textfile
