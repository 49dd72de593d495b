// SPDX-License-Identifier: MIT
#include "config/value_kinds.h"

#include <utility>

#include "config/kinds.h"

namespace dravlo::config {
namespace {

// A kind's `write`: its `put` into room on the stack, appended.
template <PutFunction kPut>
void Appended(const ConfigRecord& record, std::size_t at, const Field& field, Place place,
              std::string& out) {
  // `put` is given no size, so this array must hold the longest text of every kind.
  char text[kLongestValueText];
  const char* const end = kPut(record, at, field, place, text);
  // The length comes from the end `put` returns, so no closing null is needed; an end equal to
  // `text` appends nothing.
  out.append(text, static_cast<std::size_t>(end - text));
}

// The row of a kind: its constants and its functions.
template <FieldKind kKind>
constexpr KindTraits RowOf() {
  using K = Kind<kKind>;
  // Designated initializers must keep the order of KindTraits' members.
  return {.kind = kKind,
          .valueClass = K::kValueClass,
          .typeName = K::kTypeName,
          .fixedSize = K::kFixedSize,
          .isSigned = K::kSigned,
          .hexDigits = K::kHexDigits,
          .longestText = K::kLongestText,
          .put = K::put,
          .write = Appended<K::put>,
          .read = K::read,
          .same = K::same,
          .comesBack = K::comesBack,
          .alwaysComesBackAsWord = K::kAlwaysComesBackAsWord,
          .formName = K::formName,
          .accepted = K::accepted,
          .takesFirstCharacter = K::takesFirstCharacter};
}

template <std::size_t... kIndex>
constexpr std::array<KindTraits, kFieldKindCount> RowsOf(std::index_sequence<kIndex...>) {
  // Index 0 gives the row of the FieldKind with value 0, and so on: TraitsOf looks rows up by that
  // same cast.
  return {RowOf<static_cast<FieldKind>(kIndex)>()...};
}

}  // namespace

namespace detail {
// The header's `extern` declaration gives this constant external linkage; constexpr alone would
// keep it local to this file.
constexpr std::array<KindTraits, kFieldKindCount> kKindTraits =
    RowsOf(std::make_index_sequence<kFieldKindCount>{});
}  // namespace detail

}  // namespace dravlo::config
