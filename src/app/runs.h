// SPDX-License-Identifier: MIT
// The runs the command line selects.
#pragma once

#include "app/outcome.h"
#include "app/request.h"
#include "app/run_console.h"
#include "platform/console.h"

namespace dravlo::app {

// Reads the configuration and replaces the text file by its export.
[[nodiscard]] Status RunExport(const Request& request, RunConsole& console);

// Reads the configuration, stores the text file's lines into it and, when every line was
// understood, saves it.
[[nodiscard]] Status RunImport(const Request& request, RunConsole& console);

// Prints on `output` the value text of each setting the request names, in order, one line
// each, as its export line holds it.
[[nodiscard]] Status RunGet(const Request& request, RunConsole& console, platform::Console& output);

// Stores the request's assignments into the configuration as the lines of a text file and, when
// a setting changed, saves it; a dry run shows the changes on `output`.
[[nodiscard]] Status RunSet(const Request& request, RunConsole& console, platform::Console& output);

// Exports the configuration to a private text, runs the user's editor on it, and imports the
// lines the user changed into the configuration as it is then.
[[nodiscard]] Status RunEdit(const Request& request, RunConsole& console);

// Reads the three configurations of a merge, takes into the current side every setting only the
// other side changed, saves it when that changed anything, and names each conflict on standard
// error (then ends with a Conflicted stop).
[[nodiscard]] Status RunMerge(const Request& request, RunConsole& console);

}  // namespace dravlo::app
