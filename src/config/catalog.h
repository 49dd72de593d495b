// SPDX-License-Identifier: MIT
// The 25 sections in text-file order, and the way back from a keyword index to its setting.
#pragma once

#include <span>

#include "config/layout.h"

namespace dravlo::config {

std::span<const Section* const> Sections();

// The setting a keyword names: the row and the element of it.
struct KeywordTarget {
  const Row* line = nullptr;  // the row; null for an index with no setting (kFieldlessKeywords)
  int element = 0;
};

// For a keyword index 1 to kKeywordCount; anything else gives a target without a row.
KeywordTarget TargetOf(int keyword);

}  // namespace dravlo::config
