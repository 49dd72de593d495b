// SPDX-License-Identifier: MIT
// The two runs the command line selects.
#pragma once

#include "app/outcome.h"
#include "platform/console.h"
#include "platform/files.h"

namespace dravlo::app {

// Reads the configuration and replaces the text file by its export.
[[nodiscard]] Status RunExport(const platform::FileName& configName,
                               const platform::FileName& textName, platform::Console& console);

// Reads the configuration, stores the text file's lines into it and, when every line was
// understood, saves it.
[[nodiscard]] Status RunImport(const platform::FileName& configName,
                               const platform::FileName& textName, platform::Console& console);

}  // namespace dravlo::app
