// SPDX-License-Identifier: MIT
#include "config/kinds/number.h"

#include "config/kinds/characters.h"

namespace dravlo::config::kinds {
namespace {

// A word the export itself would write for a number in the field's range: a minus only where the
// field is signed, digits without leading zeros, at most ten of them.
bool IsCanonicalNumber(std::string_view word, NumberRange range) {
  const bool negative = !word.empty() && word.front() == '-' && range.isSigned;
  const std::string_view digits = negative ? word.substr(1) : word;
  if (digits.empty() || digits.size() > 10 || !AllOf(digits, IsDigit)) return false;
  if (digits.size() > 1 && digits.front() == '0') return false;
  if (negative && digits == "0") return false;
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  if (negative) value = -value;
  return value >= range.lowest && value <= range.highest;
}

}  // namespace

WordValue OtherNumberValue(std::string_view word, NumberRange range) {
  return {range.isSigned ? text::SignedNumberValue(word) : std::int64_t{text::NumberValue(word)},
          IsCanonicalNumber(word, range)};
}

bool SameNumber(std::string_view given, std::string_view written, bool isSigned) {
  const bool negative = !given.empty() && given.front() == '-' && isSigned;
  std::string_view digits = negative ? given.substr(1) : given;
  if (digits.empty() || !AllOf(digits, IsDigit)) return false;
  digits = WithoutLeadingZeros(digits);
  if (digits == "0") return written == "0";
  if (negative)
    return written.size() == digits.size() + 1 && written.front() == '-' &&
           written.substr(1) == digits;
  return written == digits;
}

std::string NumberRangeText(NumberRange range) {
  return std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

}  // namespace dravlo::config::kinds
