// Code page 865 text shown on a UTF-8 console.
#pragma once

#include <string>
#include <string_view>

namespace dravlo::platform {

// Appends `text` (code page 865) as UTF-8; characters below 128 stay as they are.
void AppendCodePageAsUtf8(std::string_view text, std::string& out);

}  // namespace dravlo::platform
