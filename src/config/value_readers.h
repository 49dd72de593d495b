// SPDX-License-Identifier: MIT
// The import's readers by kind: each value it stores is read by its kind's `read` (or, for the
// usual words, `readInPlace`), called directly, inlined rather than through the kind's row.
#pragma once

#include <cstddef>
#include <string_view>

#include "config/kind.h"
#include "config/kinds.h"
#include "config/layout.h"
#include "config/record.h"

namespace dravlo::config::readers {

using config::InPlace;

// The kind's `readInPlace` (config/kind.h).
[[gnu::always_inline]] inline InPlace ReadInPlace(ConfigRecord& record, std::size_t at,
                                                  const Field& field, Place place, const char* from,
                                                  const char* end) {
  return WithKind(
      field.kind, [&](auto kind) __attribute__((always_inline)) {
        return decltype(kind)::readInPlace(record, at, field, place, from, end);
      });
}

// The kind's `read`: what TraitsOf(field).read does.
[[gnu::always_inline]] inline bool ReadByKind(ConfigRecord& record, std::size_t at,
                                              const Field& field, Place place,
                                              std::string_view word) {
  return WithKind(
      field.kind, [&](auto kind) __attribute__((always_inline)) {
        return decltype(kind)::read(record, at, field, place, word);
      });
}

}  // namespace dravlo::config::readers
