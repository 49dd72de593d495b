// SPDX-License-Identifier: MIT
// The 25 sections in text-file order, and the way back from a keyword index to its setting.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "config/keyword.h"
#include "config/layout.h"

namespace dravlo::config {

std::span<const Section* const> Sections();

// The setting a keyword names: the row and the element of it.
struct KeywordTarget {
  const Row* line = nullptr;  // the row; null for an index with no setting (kFieldlessKeywords)
  int element = 0;
};

// Every keyword's target, by index (0 and the fieldless keywords without a row); made once when
// the program starts, from the sections, which are constants.
extern const std::array<KeywordTarget, kKeywordCount + 1> kKeywordTargets;

// For a keyword index 1 to kKeywordCount; anything else gives a target without a row. Inline:
// the import asks it for every setting line.
inline KeywordTarget TargetOf(int keyword) {
  if (keyword < 1 || keyword > kKeywordCount) return {};
  return kKeywordTargets[static_cast<std::size_t>(keyword)];
}

}  // namespace dravlo::config
