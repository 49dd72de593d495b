// SPDX-License-Identifier: MIT
// dravlo: exports a configuration file to a text file of keyword lines, and imports it back.
#include <string_view>
#include <vector>

#include "app/messages_console.h"
#include "platform/console.h"
#include "platform/io_error.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  // Before anything is opened: no file of the run may become standard input, output or error.
  const dravlo::platform::StandardStreams streams = dravlo::platform::OpenClosedStandardStreams();
  try {
    if (streams.error != 0) {
      // Standard error says why where it is open; a closed one takes nothing.
      dravlo::platform::ReportLine(dravlo::app::messages::ClosedStreamNotReopened(
          dravlo::platform::ErrorText(streams.error)));
      return dravlo::platform::IoExitCode(streams.error);
    }
    dravlo::platform::InstallSignalHandling();
    std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const bool utf8 = dravlo::platform::EnvironmentIsUtf8();
    dravlo::platform::Console console = dravlo::platform::Console::ForStandardOutput(streams, utf8);
    dravlo::platform::Console errors = dravlo::platform::Console::ForStandardError(streams, utf8);
    int code = dravlo::shell::RunShell(arguments, console, errors);
    console.Flush();
    errors.Flush();
    return code;
  } catch (...) {
    // Not even the fatal message could be shown (memory ran out again while it was): the
    // last words go to standard error, after the temporary files.
    dravlo::platform::RemoveTemporaryFiles();
    dravlo::platform::ReportLine("dravlo: Out of memory\n");
    return 1;
  }
}
