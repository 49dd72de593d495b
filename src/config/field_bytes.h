// SPDX-License-Identifier: MIT
// The bytes of the block that a setting's line names: the fields of its tokens. No two settings
// name the same byte, so a setting can be compared and copied between two blocks on its own.
#pragma once

#include <algorithm>
#include <cstddef>

#include "config/layout.h"
#include "config/record.h"
#include "config/value_kinds.h"

namespace dravlo::config {

// Calls `visit(offset, size)` for each field of element `element` of `row`, cut at the block's
// end, in token order.
template <typename Visit>
void ForEachFieldBytes(const Row& row, int element, Visit&& visit) {
  const std::size_t start = row.ElementOffset(element);
  for (const Token& token : row.Tokens()) {
    const std::size_t offset = std::min(start + token.offset, kConfigSize);
    visit(offset, std::min(FieldSize(token.field), kConfigSize - offset));
  }
}

// Whether the two blocks hold the same bytes in every field of the element.
inline bool SameFieldBytes(const ConfigRecord& a, const ConfigRecord& b, const Row& row,
                           int element) {
  bool same = true;
  ForEachFieldBytes(row, element, [&](std::size_t offset, std::size_t size) {
    same = same && std::equal(a.Bytes().begin() + offset, a.Bytes().begin() + offset + size,
                              b.Bytes().begin() + offset);
  });
  return same;
}

// Copies every field of the element from `from` into `to`.
inline void CopyFieldBytes(const ConfigRecord& from, ConfigRecord& to, const Row& row,
                           int element) {
  ForEachFieldBytes(row, element, [&](std::size_t offset, std::size_t size) {
    std::copy_n(from.Bytes().begin() + offset, size, to.Bytes().begin() + offset);
  });
}

}  // namespace dravlo::config
