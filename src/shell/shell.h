// SPDX-License-Identifier: MIT
// The program shell: banner, command line, usage text and the ends of a run.
#pragma once

#include <span>
#include <string_view>

#include "platform/console.h"

namespace dravlo::shell {

// Runs the tool on the arguments after the program name; returns the exit code.
int RunShell(std::span<const std::string_view> arguments, platform::Console& console);

}  // namespace dravlo::shell
