// SPDX-License-Identifier: MIT
// The export's writers by kind: each value it writes is written by its kind's `put` and judged
// by its `comesBack`, called directly, inlined rather than through the kind's row.
#pragma once

#include <cstddef>
#include <string_view>

#include "config/kind.h"
#include "config/kinds.h"
#include "config/layout.h"
#include "config/record.h"

namespace dravlo::config {

// The kind's `comesBack` (config/kind.h).
inline bool ComesBack(const ConfigRecord& record, std::size_t at, const Field& field,
                      std::string_view written) {
  return WithKind(
      field.kind, [&](auto kind) __attribute__((always_inline)) {
        return decltype(kind)::comesBack(record, at, field, written);
      });
}

// The kind's `put`. Always inline: the point is that the loop over a line's values calls no
// writer.
[[gnu::always_inline]] inline char* PutValue(const ConfigRecord& record, std::size_t at,
                                             const Field& field, Place place, char* to) {
  return WithKind(
      field.kind, [&](auto kind) __attribute__((always_inline)) {
        return decltype(kind)::put(record, at, field, place, to);
      });
}

}  // namespace dravlo::config
