// SPDX-License-Identifier: MIT
// The program shell: the command line, the banner, usage text and the ends of a run.
#pragma once

#include <span>
#include <string_view>

#include "platform/console.h"

namespace dravlo::shell {

// Runs the tool on the arguments after the program name; returns the exit code. The console
// lines go to `standardOutput`, or to `standardError` for an export to standard output.
int RunShell(std::span<const std::string_view> arguments, platform::Console& standardOutput,
             platform::Console& standardError);

}  // namespace dravlo::shell
