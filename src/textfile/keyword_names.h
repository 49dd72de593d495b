// The keyword entries of the text file, in index order (index 1 is element 0).
#pragma once

#include <array>
#include <string_view>

namespace dravlo::textfile {

inline constexpr int kKeywordCount = 487;

extern const std::array<std::string_view, kKeywordCount> kKeywordNames;

}  // namespace dravlo::textfile
