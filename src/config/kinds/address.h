// SPDX-License-Identifier: MIT
// The address kind, NodeAddress: four words, zone, net, node and point, written
// `zone:net/node.point` (the point left out when it is 0). Seldom in a text: only its writer is
// inline, for the export.
#pragma once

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
struct Kind<FieldKind::NodeAddress> : kinds::NoReadInPlace {
  static constexpr FieldKind kKind = FieldKind::NodeAddress;
  static constexpr ValueClass kValueClass = ValueClass::Address;
  static constexpr std::string_view kTypeName = "NodeAddress";
  static constexpr std::size_t kFixedSize = 8;
  static constexpr bool kSigned = false;
  static constexpr int kHexDigits = 0;
  // 65535:65535/65535.65535
  static constexpr std::size_t kLongestText = text::kLongestNodeAddressText;
  // A zone above 4096 reads back as 4096.
  static constexpr bool kAlwaysComesBackAsWord = false;

  static char* put(const ConfigRecord& record, std::size_t at, const Field&, Place, char* to) {
    return text::PutNodeAddressText(
        {record.Word(at), record.Word(at + 2), record.Word(at + 4), record.Word(at + 6)}, to);
  }

  static bool read(ConfigRecord& record, std::size_t at, const Field& field, Place place,
                   std::string_view word);

  // The same four numbers; a zone or net left out (taken from the defaults) and an `@domain` are
  // the form's own shorthands.
  static bool same(std::string_view given, std::string_view written, const Field& field,
                   Place place);

  // Every part written, so no default is taken; only the first 20 characters are read, and a zone
  // above 4096 reads as 4096.
  static bool comesBack(const ConfigRecord& record, std::size_t at, const Field&,
                        std::string_view written) {
    return written.size() <= 20 && record.Word(at) <= 4096;
  }

  static std::string formName(const Field& field, Place place);
  static std::string accepted(const Field& field);
  static bool takesFirstCharacter(const Field&) { return false; }
};

}  // namespace dravlo::config
