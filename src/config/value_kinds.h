// SPDX-License-Identifier: MIT
// One row of traits per field kind, beside the kinds themselves: how many bytes a field takes,
// how its value is written into a line and read back from a word, whether a word the user wrote
// and the text written back from the stored value denote the same value, and what the keyword
// reference says of it. The codec, the import's warnings, the keyword reference and the test
// generators all read these rows; no other code switches on the field kind, but for the import's
// direct call of the most common readers by kind (config/value_readers.h) and the export's of the
// writers (config/value_writers.h), both beside these rows and held to them.
//
// A reader returns whether it took its word cleanly: true only when the word written back from
// what it stored is certainly the same value (digits only and in range, a known flag word, a text
// within its capacity...). A reader that returns false has not refused anything (it stored its
// fallback as always); it asks for the written-back comparison, which decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/layout.h"
#include "config/record.h"
#include "config/value_writers.h"

namespace dravlo::config {

// The broad shape of a kind's values, for those that make values rather than read them (the
// generators of test configurations) and for the reference.
enum class ValueClass : std::uint8_t { Number, Flag, Letter, Text, ByteRun, Address };

struct KindTraits {
  FieldKind kind;
  ValueClass valueClass;
  std::string_view typeName;  // the field type in the reference: Byte, Word, Text, ...
  std::size_t fixedSize;      // bytes in the block; 0: a count byte and `capacity` more
  bool isSigned;              // Number: written and read with a sign
  int hexDigits;              // Hex kinds: the hexadecimal digits written, else 0
  // The most characters `put` writes for a value of any field of the kind (a text by its length
  // byte, which may say more than its capacity).
  std::size_t longestText;
  // Writes the value of the field at `at` as a line shows it at `to`, which has room for
  // `longestText` characters, and returns its end. The export writes its text so, straight into
  // its lines.
  char* (*put)(const ConfigRecord& record, std::size_t at, const Field& field, Place place,
               char* to);
  // Appends the same characters to `out` (through `put`).
  void (*write)(const ConfigRecord& record, std::size_t at, const Field& field, Place place,
                std::string& out);
  // Stores `word` into the field at `at`; returns whether it was taken cleanly (see above).
  bool (*read)(ConfigRecord& record, std::size_t at, const Field& field, Place place,
               std::string_view word);
  // Whether `given` (what the line said) and `written` (the stored value written back) denote
  // the same value of this field.
  bool (*same)(std::string_view given, std::string_view written, const Field& field, Place place);
  // Whether `written`, the value of the field at `at` as `write` gave it, read back by `read` from
  // exactly that word certainly stores a value that `write` gives as `written` again. False only
  // asks for the read and the write to be tried (the export's check does so); the codec has made
  // sure the import hands over exactly `written`, which is empty only on a line of its own.
  bool (*comesBack)(const ConfigRecord& record, std::size_t at, const Field& field,
                    std::string_view written);
  // Whether every value `put` writes is one word that the import hands over exactly and
  // `comesBack` accepts: a few characters above the blank, never empty, none a `$` but a hex
  // kind's own. The export's check then looks at none of its characters (a test holds each such
  // kind to this, value by value).
  bool alwaysComesBackAsWord;
  // The text form's name in the reference.
  std::string (*formName)(const Field& field, Place place);
  // The accepted values or range in the reference.
  std::string (*accepted)(const Field& field);
};

inline constexpr std::size_t kFieldKindCount = static_cast<std::size_t>(FieldKind::NodeAddress) + 1;

namespace detail {
// The rows, in the order of FieldKind (config/value_kinds.cpp).
extern const KindTraits kKindTraits[kFieldKindCount];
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

// The kinds whose row says `alwaysComesBackAsWord`, one bit each by FieldKind: the export asks for
// every value it writes, and a constant is cheaper than the row. value_kinds.cpp holds it to the
// rows when compiling.
inline constexpr std::uint32_t kKindsAlwaysComingBackAsWord =
    1u << static_cast<unsigned>(FieldKind::Byte) | 1u << static_cast<unsigned>(FieldKind::Word) |
    1u << static_cast<unsigned>(FieldKind::Int16) | 1u << static_cast<unsigned>(FieldKind::Int32) |
    1u << static_cast<unsigned>(FieldKind::Bool) | 1u << static_cast<unsigned>(FieldKind::Hex2) |
    1u << static_cast<unsigned>(FieldKind::Hex4) | 1u << static_cast<unsigned>(FieldKind::Hex8);

inline bool AlwaysComesBackAsWord(FieldKind kind) {
  return (kKindsAlwaysComingBackAsWord >> static_cast<unsigned>(kind) & 1u) != 0;
}

// Whether the kind reads only the first character of its word.
bool TakesFirstCharacter(const Field& field);

}  // namespace dravlo::config
