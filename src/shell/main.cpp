// SPDX-License-Identifier: MIT
// dravlo: exports a configuration file to a text file of keyword lines, and imports it back.
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/temporary_file.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  dravlo::platform::InstallSignalHandling();
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  dravlo::platform::Console console = dravlo::platform::Console::ForStandardOutput();
  int code = dravlo::shell::RunShell(arguments, console);
  console.Flush();
  return code;
}
