// SPDX-License-Identifier: MIT
// The setting a mistyped keyword most likely meant, for the message that reports it.
#pragma once

#include <cstddef>
#include <string_view>

namespace dravlo::textfile {

// The edit distance of two words in any case: the fewest characters inserted, deleted or
// replaced, or pairs of neighbours swapped, that make one of the other (ASCII letters compared
// without their case).
std::size_t KeywordDistance(std::string_view a, std::string_view b);

// The most a word of `size` characters may be away from the keyword suggested for it: a quarter
// of its length, at least 1 and at most 3. A shorter word has fewer characters to be sure of.
constexpr std::size_t SuggestionReach(std::size_t size) {
  const std::size_t quarter = size / 4;
  return quarter < 1 ? 1 : quarter > 3 ? 3 : quarter;
}

// The keyword of a setting (an index with a field) clearly nearest to `word`, which is no
// keyword: within SuggestionReach of it and nearer than every other setting's keyword (a tie
// suggests nothing: `Device_11` is as near to `Device_10` as to `Device__1`). 0 when none is.
int NearestKeyword(std::string_view word);

}  // namespace dravlo::textfile
