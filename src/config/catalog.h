// SPDX-License-Identifier: MIT
// The 25 sections in text-file order, and the way back from a keyword index to its setting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

inline constexpr std::size_t kSectionCount = 25;

namespace detail {

// Where a keyword's setting stands, without a pointer (so that the table needs no relocation
// when the program starts and stays in read-only memory): the section's place in text-file
// order, the row's place in it, the element. `section` kNoSection: no setting.
struct TargetPlace {
  std::uint8_t section;
  std::uint8_t element;
  std::uint16_t row;
};
inline constexpr std::uint8_t kNoSection = 0xFF;

// Every keyword's place, by index (0 and the fieldless keywords without a setting), made when
// the program is compiled from the sections, which are constants; and the rows of each section.
extern const std::array<TargetPlace, kKeywordCount + 1> kKeywordPlaces;
extern const std::array<const Row*, kSectionCount> kSectionRows;

}  // namespace detail

// For a keyword index 1 to kKeywordCount; anything else gives a target without a row. Inline:
// the import asks it for every setting line.
inline KeywordTarget TargetOf(int keyword) {
  if (keyword < 1 || keyword > kKeywordCount) return {};
  const detail::TargetPlace place = detail::kKeywordPlaces[static_cast<std::size_t>(keyword)];
  if (place.section == detail::kNoSection) return {};
  return {detail::kSectionRows[place.section] + place.row, place.element};
}

}  // namespace dravlo::config
