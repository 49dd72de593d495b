// SPDX-License-Identifier: MIT
#include "shell/shell.h"

#include <string>

#include "app/outcome.h"
#include "app/runs.h"
#include "config/container.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "text/strings.h"

namespace dravlo::shell {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr char kBoxLine = '\xC4';  // character 196, a horizontal line
constexpr std::size_t kBannerWidth = 79;

void ShowBanner(platform::Console& console) {
  const std::string rule = text::Repeat(kBoxLine, kBannerWidth);
  console.Write("\r");
  console.WriteCodePage(rule);
  console.LineEnd();
  console.WriteCodePage(
      " DRAVLO \xFE Corvane import/export configuration from/to textfile \xFE Version " +
      std::string(config::kCurrentVersion));
  console.LineEnd();
  console.WriteCodePage(rule);
  console.LineEnd();
  console.LineEnd();
}

int ShowUsage(platform::Console& console) {
  static constexpr std::string_view kUsage[] = {
      "",
      "Syntax:   DRAVLO command [.cfg [.txt]]",
      "",
      "          DRAVLO E [cfg [txt]] - Export config to textfile",
      "          DRAVLO I [cfg [txt]] - Import text to configfile",
      "",
      "Default   cfg-file: CORVANE.CFG",
      "          txt-file: CONFIG.TXT",
      "",
      "Examples: DRAVLO E CORVANE.CFG EXPORT.TXT",
      "          DRAVLO I CORVANE.CFG IMPORT.TXT",
      "",
  };
  for (std::string_view line : kUsage) {
    console.Write(line);
    console.LineEnd();
  }
  return kExitFailure;
}

int Fatal(platform::Console& console, std::string_view message) {
  console.LineEnd();
  console.Write(message);
  console.LineEnd();
  console.LineEnd();
  return kExitFailure;
}

// How the shell ends a run that a step stopped.
int ShowStop(platform::Console& console, const app::Stop& stop) {
  switch (stop.kind) {
    case app::Stop::Kind::Fatal:
      return Fatal(console, stop.text);
    case app::Stop::Kind::OpeningError:
      console.LineEnd();
      console.Write("Error opening: ");
      console.Write(stop.text);
      console.LineEnd();
      return ShowUsage(console);
    case app::Stop::Kind::IoError:
      console.LineEnd();
      console.Write(platform::IoErrorReport(stop.error));
      console.LineEnd();
      return platform::IoExitCode(stop.error);
  }
  return kExitFailure;
}

int EndRun(platform::Console& console, const app::Stop& stop) {
  const int code = ShowStop(console, stop);
  // Standard output keeps exactly its bytes; why the system refused goes to standard error,
  // after the message it explains.
  console.Flush();
  if (stop.reason && stop.reason->error != 0)
    platform::ReportReason(stop.reason->name, stop.reason->error);
  return code;
}

// The whole name. A UTF-8 console shows it with only its ASCII letters upper-cased, so that
// names in UTF-8 stay readable; any other console shows it upper-cased in the code page.
platform::FileName NameOf(std::string_view argument, const platform::Console& console) {
  std::string upper = text::UpperText(argument);
  std::string shown = console.Utf8() ? text::UpperAscii(argument) : upper;
  return {std::string(argument), std::move(shown), std::move(upper)};
}

}  // namespace

int RunShell(std::span<const std::string_view> arguments, platform::Console& console) {
  ShowBanner(console);
  if (arguments.empty() || arguments.size() > 3) return ShowUsage(console);

  const char command = text::UpperText(arguments[0].substr(0, 1)).c_str()[0];
  if (command != 'E' && command != 'I') return ShowUsage(console);

  platform::FileName configName = NameOf("CORVANE.CFG", console);
  platform::FileName textName = NameOf("CONFIG.TXT", console);
  if (arguments.size() >= 2) configName = NameOf(arguments[1], console);
  if (arguments.size() == 3) textName = NameOf(arguments[2], console);

  app::Status stop = command == 'E' ? app::RunExport(configName, textName, console)
                                    : app::RunImport(configName, textName, console);
  if (stop) return EndRun(console, *stop);
  console.LineEnd();
  return kExitSuccess;
}

}  // namespace dravlo::shell
