// SPDX-License-Identifier: MIT
// One row of traits per field kind, made from the kinds themselves (config/kinds.h): how many
// bytes a field takes, how its value is written into a line and read back from a word, whether a
// word the user wrote and the text written back from the stored value denote the same value, and
// what the keyword reference says of it. The codec, the import's warnings, the keyword reference
// and the test generators read these rows; the import's and the export's inner loops call the
// same functions of the kinds directly (config/value_readers.h, config/value_writers.h). Each
// kind's `Kind` is the one place for its behaviour; nothing else switches on the field kind but
// WithKind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/kind.h"
#include "config/layout.h"
#include "config/record.h"

namespace dravlo::config {

// A kind's constants and functions (config/kind.h says what each is), as a row that code which
// does not know the kind when it is compiled can look up.
struct KindTraits {
  FieldKind kind;
  ValueClass valueClass;
  std::string_view typeName;
  std::size_t fixedSize;
  bool isSigned;
  int hexDigits;
  std::size_t longestText;
  PutFunction put;
  // Appends what `put` writes to `out`.
  void (*write)(const ConfigRecord& record, std::size_t at, const Field& field, Place place,
                std::string& out);
  ReadFunction read;
  SameFunction same;
  ComesBackFunction comesBack;
  bool alwaysComesBackAsWord;
  FormNameFunction formName;
  AcceptedFunction accepted;
  TakesFirstCharacterFunction takesFirstCharacter;
};

namespace detail {
// The rows, in the order of FieldKind, each made from its kind (config/value_kinds.cpp).
extern const std::array<KindTraits, kFieldKindCount> kKindTraits;
}  // namespace detail

// Inline: the import asks for every value it stores.
inline const KindTraits& TraitsOf(FieldKind kind) {
  return detail::kKindTraits[static_cast<std::size_t>(kind)];
}

inline const KindTraits& TraitsOf(const Field& field) {
  return TraitsOf(field.kind);
}

// The bytes a field takes in the block.
inline std::size_t FieldSize(const Field& field) {
  const std::size_t fixed = TraitsOf(field).fixedSize;
  return fixed != 0 ? fixed : field.capacity + std::size_t{1};
}

// Whether the field reads only the first character of its word.
inline bool TakesFirstCharacter(const Field& field) {
  return TraitsOf(field).takesFirstCharacter(field);
}

}  // namespace dravlo::config
