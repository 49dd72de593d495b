// SPDX-License-Identifier: MIT
// Every value kind, and WithKind: the one place that turns a field's kind, known only when the
// program runs, into its `Kind` (config/kind.h). Whatever differs from one kind to another is
// asked of the kind through WithKind, or through the row of traits made from the kinds
// (config/value_kinds.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "config/kind.h"
#include "config/kinds/address.h"
#include "config/kinds/flag.h"
#include "config/kinds/hex.h"
#include "config/kinds/hex_bytes.h"
#include "config/kinds/letter.h"
#include "config/kinds/number.h"
#include "config/kinds/text.h"
#include "config/layout.h"

namespace dravlo::config {

// `f(Kind<kind>{})`: `f` is compiled for every kind, and the call for `kind` is chosen here.
// Always inline, so that a caller that asks one function of the kind (ReadByKind, PutValue...)
// compiles to one jump by the kind into that function's inlined body. No default: a kind left
// out of the switch is a compile error (-Wswitch).
template <typename F>
[[gnu::always_inline]] inline decltype(auto) WithKind(FieldKind kind, F&& f) {
  switch (kind) {
    case FieldKind::Byte:
      return f(Kind<FieldKind::Byte>{});
    case FieldKind::Word:
      return f(Kind<FieldKind::Word>{});
    case FieldKind::Int16:
      return f(Kind<FieldKind::Int16>{});
    case FieldKind::Int32:
      return f(Kind<FieldKind::Int32>{});
    case FieldKind::Bool:
      return f(Kind<FieldKind::Bool>{});
    case FieldKind::Char:
      return f(Kind<FieldKind::Char>{});
    case FieldKind::Text:
      return f(Kind<FieldKind::Text>{});
    case FieldKind::Hex2:
      return f(Kind<FieldKind::Hex2>{});
    case FieldKind::Hex4:
      return f(Kind<FieldKind::Hex4>{});
    case FieldKind::Hex8:
      return f(Kind<FieldKind::Hex8>{});
    case FieldKind::HexBytes:
      return f(Kind<FieldKind::HexBytes>{});
    case FieldKind::NodeAddress:
      return f(Kind<FieldKind::NodeAddress>{});
  }
  // Only the tables make fields, and each holds a kind of the switch.
  __builtin_unreachable();
}

namespace detail {

template <std::size_t... kIndex>
constexpr bool EveryKindComplete(std::index_sequence<kIndex...>) {
  return ((CompleteKind<Kind<static_cast<FieldKind>(kIndex)>> &&
           Kind<static_cast<FieldKind>(kIndex)>::kKind == static_cast<FieldKind>(kIndex)) &&
          ...);
}

template <std::size_t... kIndex>
constexpr std::size_t LongestValueText(std::index_sequence<kIndex...>) {
  std::size_t longest = 0;
  ((longest = std::max(longest, Kind<static_cast<FieldKind>(kIndex)>::kLongestText)), ...);
  return longest;
}

template <std::size_t... kIndex>
constexpr std::uint32_t KindsAlwaysComingBackAsWord(std::index_sequence<kIndex...>) {
  return ((Kind<static_cast<FieldKind>(kIndex)>::kAlwaysComesBackAsWord ? 1u << kIndex : 0u) | ...);
}

}  // namespace detail

static_assert(detail::EveryKindComplete(std::make_index_sequence<kFieldKindCount>{}),
              "every FieldKind has its Kind, with each constant and function of CompleteKind");

// The most characters any kind's `put` writes for any field: room on the stack for any value.
inline constexpr std::size_t kLongestValueText =
    detail::LongestValueText(std::make_index_sequence<kFieldKindCount>{});

// The kinds whose `kAlwaysComesBackAsWord` holds, one bit each by FieldKind: the export asks for
// every value it writes, and a constant is cheaper than the row.
static_assert(kFieldKindCount <= 32, "one bit per kind");
inline constexpr std::uint32_t kKindsAlwaysComingBackAsWord =
    detail::KindsAlwaysComingBackAsWord(std::make_index_sequence<kFieldKindCount>{});

inline bool AlwaysComesBackAsWord(FieldKind kind) {
  return (kKindsAlwaysComingBackAsWord >> static_cast<unsigned>(kind) & 1u) != 0;
}

}  // namespace dravlo::config
