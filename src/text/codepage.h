// SPDX-License-Identifier: MIT
// Code page 865 text shown on a UTF-8 console.
#pragma once

#include <string>
#include <string_view>

namespace dravlo::text {

// Appends `text` (code page 865) as UTF-8. The control characters (0 to 31, and 127) become the
// glyphs the DOS screen shows for them, so that no byte of the text can control a terminal;
// the other characters below 128 stay as they are.
void AppendCodePageAsUtf8(std::string_view text, std::string& out);

}  // namespace dravlo::text
