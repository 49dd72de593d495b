// SPDX-License-Identifier: MIT
// The small pieces the message files share: counts with their noun, numbers, values in quotes
// and the suggestion after an unknown word. For the message files (app/messages_*.cpp) alone.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/codepage.h"

namespace dravlo::app::messages::parts {

// "1 byte", "2 bytes".
inline std::string Count(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A number's decimal digits, without a string of its own.
inline void AppendNumber(std::uint64_t number, std::string& out) {
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

// A value in quotes, every control character in it but TAB in caret notation (^M, ^J, ^Z, ^[,
// ^?): the message stays one line and controls no terminal wherever it goes, in every locale.
// The carets are ASCII, which no console changes; the value's other characters are shown by the
// console's own rule for code-page text.
inline void AppendQuoted(std::string_view value, std::string& out) {
  out.push_back('"');
  text::AppendCaretControls(value, out, text::Tab::Kept);
  out.push_back('"');
}

// After an unknown word: the setting it most likely meant (empty: none is clearly nearest).
inline void AppendSuggestion(std::string_view nearest, std::string& out) {
  if (!nearest.empty()) out.append("; did you mean ").append(nearest).append("?");
}

}  // namespace dravlo::app::messages::parts
