// SPDX-License-Identifier: MIT
#include "config/kinds/address.h"

#include <optional>

#include "config/kinds/characters.h"
#include "config/sections.h"

namespace dravlo::config {
namespace {

using kinds::AllOf;
using kinds::IsDigit;
using kinds::WithoutLeadingZeros;

// The parts of an address as written: each present part's digits without leading zeros.
struct AddressParts {
  std::optional<std::string_view> zone, net, point;
  std::string_view node;
};

std::optional<AddressParts> PartsOf(std::string_view text) {
  AddressParts parts;
  auto number = [](std::string_view digits) -> std::optional<std::string_view> {
    if (digits.empty() || !AllOf(digits, IsDigit)) return std::nullopt;
    return WithoutLeadingZeros(digits);
  };
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    if (!(parts.zone = number(text.substr(0, colon)))) return std::nullopt;
    text.remove_prefix(colon + 1);
  }
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    if (!(parts.net = number(text.substr(0, slash)))) return std::nullopt;
    text.remove_prefix(slash + 1);
  }
  if (const std::size_t point = text.find('.'); point != std::string_view::npos) {
    if (!(parts.point = number(text.substr(point + 1)))) return std::nullopt;
    text = text.substr(0, point);
  }
  const std::optional<std::string_view> node = number(text);
  if (!node) return std::nullopt;
  parts.node = *node;
  return parts;
}

}  // namespace

bool Kind<FieldKind::NodeAddress>::read(ConfigRecord& record, std::size_t at, const Field&, Place,
                                        std::string_view word) {
  for (std::size_t i = 0; i < 8; ++i) record.SetByte(at + i, 0);
  // Read after the clearing, so that the first user's own address defaults to zone and net 0.
  const text::NodeAddress address = text::NodeAddressValue(
      word, record.Word(kFirstUserAddressOffset), record.Word(kFirstUserAddressOffset + 2));
  record.SetWord(at, address.zone);
  record.SetWord(at + 2, address.net);
  record.SetWord(at + 4, address.node);
  record.SetWord(at + 6, address.point);
  return word == text::NodeAddressText(address);
}

bool Kind<FieldKind::NodeAddress>::same(std::string_view given, std::string_view written,
                                        const Field&, Place) {
  given = given.substr(0, given.find('@'));
  const std::optional<AddressParts> said = PartsOf(given);
  const std::optional<AddressParts> stored = PartsOf(written);
  if (!said || !stored) return false;
  return (!said->zone || said->zone == stored->zone) && (!said->net || said->net == stored->net) &&
         said->node == stored->node && said->point.value_or("0") == stored->point.value_or("0");
}

std::string Kind<FieldKind::NodeAddress>::formName(const Field&, Place) {
  return "NodeAddress";
}

std::string Kind<FieldKind::NodeAddress>::accepted(const Field&) {
  return "zone 0 to 4096; net, node and point 0 to 65535";
}

}  // namespace dravlo::config
