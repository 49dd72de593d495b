// SPDX-License-Identifier: MIT
// The command line read whole, as getopt_long reads it, before anything runs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/request.h"

namespace dravlo::shell {

struct CommandLine {
  enum class Action {
    Run,          // the request is complete
    Help,         // -h: the banner, usage text and options; exit 0
    Version,      // -V: the version line; exit 0
    Usage,        // wrong count of arguments or an unknown command word; exit 1
    OptionError,  // an unknown or malformed option, or one the command does not take; exit 1
  };
  Action action = Action::Usage;
  std::string error;  // the standard-error line of an option or usage error
  // -q as given, whatever else the line holds: it decides the banner of every action.
  bool quiet = false;
  app::Request request;  // for `Run`
  // The exit code of a usage or option error, and of a run that ends with a message.
  int failureCode = kFailure;

  static constexpr int kFailure = 1;
};
// The merge's: its 1 says that the merge was made but for conflicts.
inline constexpr int kMergeFailure = 2;

// Reads the arguments after the program name. Options may stand anywhere before a `--`, short
// ones bundled, long ones shortened to a prefix that names one; `--encoding` takes its value
// after `=` or as the next argument. The first option error wins over everything, then -h, then
// -V; what is left must be a command word and at most two names (the merge: three, and the name
// its messages use; get and set: a configuration and one setting or more). Names are kept whole;
// their
// console form upper-cases only ASCII letters when `utf8Console`.
CommandLine ReadCommandLine(std::span<const std::string_view> arguments, bool utf8Console);

}  // namespace dravlo::shell
