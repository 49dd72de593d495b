// SPDX-License-Identifier: MIT
#include "config/kinds/hex_bytes.h"

#include "config/kinds/characters.h"

namespace dravlo::config {

using kinds::AllOf;
using kinds::IsHexDigit;

bool Kind<FieldKind::HexBytes>::read(ConfigRecord& record, std::size_t at, const Field& field,
                                     Place, std::string_view word) {
  const std::size_t count = std::min<std::size_t>(word.size() / 2, field.capacity);
  for (std::size_t i = 0; i < count; ++i)
    record.SetByte(at + 1 + i, static_cast<std::uint8_t>(text::HexValue(word.substr(2 * i, 2))));
  record.SetByte(at, static_cast<std::uint8_t>(count));
  return word.size() % 2 == 0 && word.size() / 2 <= field.capacity && AllOf(word, IsHexDigit);
}

bool Kind<FieldKind::HexBytes>::same(std::string_view given, std::string_view written, const Field&,
                                     Place) {
  return kinds::EqualIgnoringCase(given, written);
}

std::string Kind<FieldKind::HexBytes>::formName(const Field&, Place) {
  return "HexBytes";
}

std::string Kind<FieldKind::HexBytes>::accepted(const Field& field) {
  return "up to " + std::to_string(field.capacity) + " bytes, two digits each";
}

}  // namespace dravlo::config
