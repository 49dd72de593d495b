// SPDX-License-Identifier: MIT
#include "config/kinds/hex.h"

#include "config/kinds/characters.h"
#include "text/strings.h"

namespace dravlo::config::kinds {

WordValue HexWordValue(std::string_view word, int digits) {
  const std::string_view given = !word.empty() && word.front() == '$' ? word.substr(1) : word;
  const bool clean = !given.empty() && given.size() <= static_cast<std::size_t>(digits) &&
                     AllOf(given, IsHexDigit);
  return {
      text::HexValue(clean ? given : std::string_view(text::DropChars(word, text::CharSet("$")))),
      clean};
}

bool SameHex(std::string_view given, std::string_view written) {
  const std::string digits = text::DropChars(given, text::CharSet("$"));
  if (digits.empty() || !AllOf(digits, IsHexDigit)) return false;
  const std::string_view stored = written.substr(written.starts_with('$') ? 1 : 0);
  return EqualIgnoringCase(WithoutLeadingZeros(digits), WithoutLeadingZeros(stored));
}

std::string HexForm(int digits) {
  const std::string count = std::to_string(digits);
  return "Hex" + count + " (`$` and " + count + " digits)";
}

std::string HexRange(int digits) {
  const auto count = static_cast<std::size_t>(digits);
  return "`$" + std::string(count, '0') + "` to `$" + std::string(count, 'F') + "`";
}

}  // namespace dravlo::config::kinds
