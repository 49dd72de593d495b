// SPDX-License-Identifier: MIT
// dravlo: exports a configuration file to a text file of keyword lines, and imports it back.
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/io_error.h"
#include "platform/standard_streams.h"
#include "platform/temporary_file.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  // Before anything is opened: no file of the run may become standard input, output or error.
  const dravlo::platform::StandardStreams streams = dravlo::platform::OpenClosedStandardStreams();
  if (streams.error != 0) return dravlo::platform::IoExitCode(streams.error);
  dravlo::platform::InstallSignalHandling();
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  dravlo::platform::Console console = dravlo::platform::Console::ForStandardOutput(streams);
  dravlo::platform::Console errors = dravlo::platform::Console::ForStandardError(streams);
  int code = dravlo::shell::RunShell(arguments, console, errors);
  console.Flush();
  errors.Flush();
  return code;
}
