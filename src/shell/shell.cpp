// SPDX-License-Identifier: MIT
#include "shell/shell.h"

#include <exception>
#include <new>
#include <string>

#include "app/messages_console.h"
#include "app/outcome.h"
#include "app/run_console.h"
#include "app/runs.h"
#include "platform/io_error.h"
#include "shell/command_line.h"

namespace dravlo::shell {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// Made when the program is compiled, in the form the console shows it. A line always follows
// at once (the usage, or a run's first line, which names the file it reads).
void ShowBanner(platform::Console& console) {
  console.WriteLinesFollowed(app::messages::Banner(console.Utf8()));
}

void ShowLines(platform::Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    console.Write(line);
    console.LineEnd();
  }
}

int ShowUsage(platform::Console& console, int failure = kExitFailure) {
  ShowLines(console, app::messages::kUsage);
  return failure;
}

int Fatal(platform::Console& console, std::string_view message, int failure) {
  console.LineEnd();
  console.Write(message);
  console.LineEnd();
  console.LineEnd();
  return failure;
}

// How the shell ends a run that a step stopped; `failure` is the exit code of a run that ends
// with a message. An I/O error's report goes to standard error alone, in its own words
// (ShowWhy), when that is where the console lines go.
int ShowStop(platform::Console& console, const app::Stop& stop, int failure,
             bool consoleIsStandardError) {
  switch (stop.kind) {
    case app::Stop::Kind::Fatal:
      return Fatal(console, stop.text, failure);
    case app::Stop::Kind::OpeningError:
      console.LineEnd();
      console.Write(app::messages::kErrorOpening);
      console.Write(stop.text);
      console.LineEnd();
      return ShowUsage(console, failure);
    case app::Stop::Kind::IoError:
      if (!consoleIsStandardError) {
        console.LineEnd();
        console.Write(platform::IoErrorReport(stop.error));
        console.LineEnd();
      }
      return platform::IoExitCode(stop.error);
    case app::Stop::Kind::Conflicted:
      return kExitFailure;
    case app::Stop::Kind::Refused:
      break;
  }
  return failure;
}

// A console that failed cannot say why itself: standard error does, and the failed write's
// number is the exit code. A save that was done stays done, and is named.
int EndWithConsoleFailure(int error, const std::string& saved) {
  platform::ReportLine(
      saved.empty() ? app::messages::IoErrorLine(platform::IoErrorReport(error))
                    : app::messages::SavedButConsoleFailed(saved, platform::ErrorText(error)));
  return platform::IoExitCode(error);
}

// `code`, unless the console failed on the way.
int Ended(platform::Console& console, int code) {
  console.Flush();
  if (console.Failure() != 0) return EndWithConsoleFailure(console.Failure(), {});
  return code;
}

// Why the run stopped, on standard error, whatever the console showed: the stop's own line,
// the operating system's reason, or else the message itself.
void ShowWhy(const app::Stop& stop) {
  if (stop.kind == app::Stop::Kind::IoError) {
    platform::ReportLine(app::messages::IoErrorLine(platform::IoErrorReport(stop.error)));
    return;
  }
  if (!stop.why.empty()) platform::ReportLine(stop.why);
  const bool reasoned = stop.reason && stop.reason->error != 0;
  if (reasoned) platform::ReportReason(stop.reason->name, stop.reason->error);
  if (stop.why.empty() && !reasoned && !stop.explained)
    platform::ReportLine(app::messages::Why(stop.text));
}

int EndRun(platform::Console& console, const app::RunConsole& run, const app::Stop& stop,
           int failure, bool consoleIsStandardError) {
  const int code = ShowStop(console, stop, failure, consoleIsStandardError);
  // Standard output keeps exactly its bytes; why the run stopped goes to standard error, after
  // the message it explains.
  console.Flush();
  if (run.Failure() != 0) return EndWithConsoleFailure(run.Failure(), run.SavedName());
  ShowWhy(stop);
  if (!stop.after.empty()) platform::ReportLine(stop.after);
  return code;
}

}  // namespace

int RunShell(std::span<const std::string_view> arguments, platform::Console& standardOutput,
             platform::Console& standardError) {
  const CommandLine line = ReadCommandLine(arguments, standardOutput.Utf8());
  switch (line.action) {
    case CommandLine::Action::Version:
      standardOutput.Write(app::messages::VersionLine());
      standardOutput.Write("\n");
      return Ended(standardOutput, kExitSuccess);
    case CommandLine::Action::Help:
      if (!line.quiet) ShowBanner(standardOutput);
      ShowUsage(standardOutput);
      ShowLines(standardOutput, app::messages::kOptions);
      return Ended(standardOutput, kExitSuccess);
    case CommandLine::Action::OptionError:
    case CommandLine::Action::Usage: {
      if (!line.quiet) ShowBanner(standardOutput);
      const int code = Ended(standardOutput, ShowUsage(standardOutput, line.failureCode));
      // After the usage text, so that on a terminal they are the last lines.
      platform::ReportLine(line.error);
      platform::ReportLine(app::messages::kTryHelp);
      return code;
    }
    case CommandLine::Action::Run:
      break;
  }

  const app::Request& request = line.request;
  // An export to standard output leaves it to the text alone, get and set to their values and
  // changes, and these two show no banner and no progress.
  const bool settings = app::NamesSettings(request.command);
  const bool linesOnStandardError =
      settings || (request.command == app::Command::Export && request.textIsStandardStream);
  platform::Console& console = linesOnStandardError ? standardError : standardOutput;
  const bool quiet = request.quiet || settings;
  if (!quiet) ShowBanner(console);
  app::RunConsole runConsole(console, quiet, &standardError);
  app::Status stop;
  try {
    switch (request.command) {
      case app::Command::Export:
        stop = app::RunExport(request, runConsole);
        break;
      case app::Command::Import:
        stop = app::RunImport(request, runConsole);
        break;
      case app::Command::Edit:
        stop = app::RunEdit(request, runConsole);
        break;
      case app::Command::Merge:
        stop = app::RunMerge(request, runConsole);
        break;
      case app::Command::Get:
        stop = app::RunGet(request, runConsole, standardOutput);
        break;
      case app::Command::Set:
        stop = app::RunSet(request, runConsole, standardOutput);
        break;
    }
  } catch (const std::bad_alloc&) {
    // Unwound: the temporary files are gone and the memory they held is free again.
    stop = app::FatalStop(std::string(app::messages::kOutOfMemory));
  } catch (const std::exception& error) {
    stop = app::FatalStop(app::messages::InternalError(error.what()));
  }
  runConsole.FlushWarnings();  // before the reason of a stop, which goes to standard error too
  if (stop) return EndRun(console, runConsole, *stop, line.failureCode, linesOnStandardError);
  runConsole.StepEnd();
  console.Flush();
  if (runConsole.Failure() != 0)
    return EndWithConsoleFailure(runConsole.Failure(), runConsole.SavedName());
  return kExitSuccess;
}

}  // namespace dravlo::shell
