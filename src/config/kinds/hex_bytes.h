// SPDX-License-Identifier: MIT
// The byte run kind, HexBytes: a count byte and up to the field's capacity of bytes, written as
// two hexadecimal digits each. Seldom in a text: only its writer is inline, for the export.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/kind.h"
#include "config/layout.h"
#include "config/record.h"
#include "text/values.h"

namespace dravlo::config {

template <>
struct Kind<FieldKind::HexBytes> : kinds::NoReadInPlace {
  static constexpr FieldKind kKind = FieldKind::HexBytes;
  static constexpr ValueClass kValueClass = ValueClass::ByteRun;
  static constexpr std::string_view kTypeName = "HexBytes";
  static constexpr std::size_t kFixedSize = 0;
  static constexpr bool kSigned = false;
  static constexpr int kHexDigits = 0;
  // Two digits for each of the most bytes a count byte says.
  static constexpr std::size_t kLongestText = 2 * 255;
  // A run of no bytes is written as nothing.
  static constexpr bool kAlwaysComesBackAsWord = false;

  static char* put(const ConfigRecord& record, std::size_t at, const Field& field, Place,
                   char* to) {
    const std::size_t count = std::min<std::size_t>(record.Byte(at), field.capacity);
    for (std::size_t i = 1; i <= count; ++i) to = text::PutHexText(record.Byte(at + i), 2, to);
    return to;
  }

  static bool read(ConfigRecord& record, std::size_t at, const Field& field, Place place,
                   std::string_view word);

  static bool same(std::string_view given, std::string_view written, const Field& field,
                   Place place);

  // Digit pairs of at most the capacity's bytes, each read back as the byte it was written from.
  static bool comesBack(const ConfigRecord&, std::size_t, const Field&, std::string_view) {
    return true;
  }

  static std::string formName(const Field& field, Place place);
  static std::string accepted(const Field& field);
  static bool takesFirstCharacter(const Field&) { return false; }
};

}  // namespace dravlo::config
