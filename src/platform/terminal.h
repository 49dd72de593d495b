// SPDX-License-Identifier: MIT
// A question put to the user on the controlling terminal (/dev/tty), whatever the standard
// streams are: they may be a pipe or a log while a person sits at the terminal.
#pragma once

#include <string>
#include <string_view>

namespace dravlo::platform {

// Writes `question` to the terminal and reads one line of answer (without its line end).
// False when there is no terminal, or it ends before a line is given.
[[nodiscard]] bool AskOnTerminal(std::string_view question, std::string& answer);

// Whether this process has a terminal to ask on.
bool TerminalAvailable();

}  // namespace dravlo::platform
