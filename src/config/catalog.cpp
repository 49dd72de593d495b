// SPDX-License-Identifier: MIT
#include "config/catalog.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <span>

#include "config/sections.h"

namespace dravlo::config {
namespace {

// Lists the sections in text-file order and turns that list, during compilation, into two tables
// that TargetOf joins: one maps a keyword index to section, element and row numbers, the other
// maps a section number to its first row. Both number sections by position in this array, so
// reordering it changes the export's order but keeps lookups consistent.
constexpr const Section* kSections[] = {
    &kScreenAndColours,
    &kCommunications,
    &kGeneralOptions1,
    &kGeneralOptions2,
    &kExternalSupport,
    &kTogglesLeft,
    &kTogglesMiddle,
    &kTogglesRight,
    &kModemAndDialing,
    &kFilenamesAndPaths,
    &kAsciiTransfers,
    &kZmodemInternal,
    &kInternalProtocols,
    &kExternalProtocols,
    &kProtocols,
    &kTerminals,
    &kHostmode,
    &kAutologin,
    &kUsers,
    &kCostManagement,
    &kVarious,
    &kPointSystem,
    &kAutoRequest,
    &kBbsListPositions,
    &kFax,
};

static_assert(std::size(kSections) == kSectionCount);

using PlaceTable = std::array<detail::TargetPlace, kKeywordCount + 1>;

constexpr PlaceTable BuildPlaces() {
  PlaceTable places{};
  // Zeroed places would point at row 0 of section 0, so each entry starts as having no setting.
  for (detail::TargetPlace& place : places) place = {detail::kNoSection, 0, 0};
  for (std::size_t section = 0; section < std::size(kSections); ++section) {
    const std::span<const Row> rows = kSections[section]->rows;
    // Reached during constant evaluation, this throw stops the build instead of letting the row
    // number wrap.
    if (rows.size() > UINT16_MAX) throw "a section has more rows than a place can name";
    for (std::size_t row = 0; row < rows.size(); ++row)
      for (int element = 0; element < rows[row].elements; ++element) {
        // An array row claims consecutive indexes: keyword 40 with 3 elements fills 40, 41 and 42
        // as elements 0, 1 and 2. If two rows claim one index, the later row wins.
        const int keyword = rows[row].keyword + element;
        if (keyword >= 1 && keyword <= kKeywordCount)
          places[static_cast<std::size_t>(keyword)] = {static_cast<std::uint8_t>(section),
                                                       static_cast<std::uint8_t>(element),
                                                       static_cast<std::uint16_t>(row)};
      }
  }
  return places;
}

constexpr std::array<const Row*, kSectionCount> SectionRows() {
  std::array<const Row*, kSectionCount> rows{};
  for (std::size_t section = 0; section < kSectionCount; ++section)
    rows[section] = kSections[section]->rows.data();
  return rows;
}

}  // namespace

std::span<const Section* const> Sections() {
  return kSections;
}

namespace detail {

constinit const PlaceTable kKeywordPlaces = BuildPlaces();
constinit const std::array<const Row*, kSectionCount> kSectionRows = SectionRows();

}  // namespace detail

}  // namespace dravlo::config
