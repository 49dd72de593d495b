// SPDX-License-Identifier: MIT
#include "config/catalog.h"

#include <array>

#include "config/sections.h"

namespace dravlo::config {
namespace {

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

using TargetTable = std::array<KeywordTarget, kKeywordCount + 1>;

TargetTable BuildTargets() {
  TargetTable targets{};
  for (const Section* section : kSections)
    for (const Row& row : section->rows)
      for (int element = 0; element < row.elements; ++element) {
        int keyword = row.keyword + element;
        if (keyword >= 1 && keyword <= kKeywordCount)
          targets[static_cast<std::size_t>(keyword)] = {&row, element};
      }
  return targets;
}

}  // namespace

std::span<const Section* const> Sections() {
  return kSections;
}

// The sections' rows are constant-initialized, so they are in place before this is built.
const TargetTable kKeywordTargets = BuildTargets();

}  // namespace dravlo::config
