// SPDX-License-Identifier: MIT
// The command-line parser on any arguments (the input split at NUL bytes into words): it never
// crashes, and gives either a complete request (every name one of the words or its default,
// as typed, upper-cased and shown as the console shows names), -h's or -V's action with no
// message, or a usage or option error with its message. Read again, and after another command
// line, the same words give the same answer: nothing of one reading stays behind for the next.
// A merge's failures exit 2, every other command's 1.
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "shell/command_line.h"
#include "text/strings.h"

namespace dravlo::fuzzing {

inline std::vector<std::string_view> WordsOf(std::string_view input) {
  std::vector<std::string_view> words;
  if (input.empty()) return words;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = std::min(input.find('\0', at), input.size());
    words.push_back(input.substr(at, end - at));
    if (end == input.size()) break;
    at = end + 1;
  }
  return words;
}

inline bool SameName(const platform::FileName& a, const platform::FileName& b) {
  return a.typed == b.typed && a.shown == b.shown && a.upper == b.upper;
}

inline bool SameLine(const shell::CommandLine& a, const shell::CommandLine& b) {
  const app::Request& x = a.request;
  const app::Request& y = b.request;
  return a.action == b.action && a.error == b.error && a.quiet == b.quiet &&
         a.failureCode == b.failureCode && x.command == y.command &&
         SameName(x.configName, y.configName) && SameName(x.textName, y.textName) &&
         SameName(x.baseName, y.baseName) && SameName(x.theirsName, y.theirsName) &&
         SameName(x.mergedName, y.mergedName) && x.textIsStandardStream == y.textIsStandardStream &&
         x.encoding == y.encoding && x.encodingGiven == y.encodingGiven && x.quiet == y.quiet &&
         x.strict == y.strict && x.dryRun == y.dryRun && x.settings == y.settings;
}

// What a name of a complete request may be: one of the words, or the default given.
inline std::string NameProblem(const platform::FileName& name,
                               std::span<const std::string_view> words,
                               std::string_view defaultName, bool utf8Console) {
  if (name.typed != defaultName && std::find(words.begin(), words.end(), name.typed) == words.end())
    return "a name that is none of the words: [" + name.typed + "]";
  if (name.upper != text::UpperText(name.typed)) return "a name upper-cased otherwise";
  const std::string shown = utf8Console ? text::UpperAscii(name.typed) : name.upper;
  if (name.shown != shown) return "a name shown otherwise than the console shows names";
  return {};
}

inline std::string CheckRequest(const shell::CommandLine& line,
                                std::span<const std::string_view> words, bool utf8Console) {
  using Action = shell::CommandLine::Action;
  const app::Request& request = line.request;
  switch (line.action) {
    case Action::Usage:
    case Action::OptionError:
      if (line.error.empty()) return "a usage or option error without a message";
      return {};
    case Action::Help:
    case Action::Version:
      if (!line.error.empty()) return "-h or -V with an error message: " + line.error;
      return {};
    case Action::Run:
      break;
    default:
      return "an action that is none of the five";
  }
  if (!line.error.empty()) return "a complete request with an error message: " + line.error;
  if (request.quiet != line.quiet) return "-q of the line is not the request's";
  if (request.command == app::Command::Merge) {
    for (const platform::FileName* name :
         {&request.baseName, &request.configName, &request.theirsName, &request.mergedName})
      if (std::string problem = NameProblem(*name, words, {}, utf8Console); !problem.empty())
        return "the merge: " + problem;
    if (request.strict || request.encodingGiven) return "a merge with --strict or --encoding";
    return {};
  }
  if (std::string problem = NameProblem(request.configName, words, "CORVANE.CFG", utf8Console);
      !problem.empty())
    return "the configuration: " + problem;
  if (app::NamesSettings(request.command)) {
    if (request.settings.empty()) return "get or set without a setting";
    for (const std::string& setting : request.settings)
      if (std::find(words.begin(), words.end(), setting) == words.end())
        return "a setting that is none of the words: [" + setting + "]";
    if (request.command == app::Command::Get && request.strict) return "get with --strict";
    return {};
  }
  if (std::string problem = NameProblem(request.textName, words, "CONFIG.TXT", utf8Console);
      !problem.empty())
    return "the text file: " + problem;
  if (request.textIsStandardStream != (request.textName.typed == "-"))
    return "standard input or output taken otherwise than for a text file named -";
  if (request.command == app::Command::Export && request.strict) return "an export with --strict";
  return {};
}

// An empty text when every check holds, else what went wrong.
inline std::string CheckCommandLine(std::span<const std::uint8_t> data) {
  const std::string_view input(reinterpret_cast<const char*>(data.data()), data.size());
  const std::vector<std::string_view> words = WordsOf(input);
  // The same words with an option of every kind before them, read in between.
  const std::vector<std::string_view> other = {"--encoding", "utf-8", "-qn", "--strict", "i"};

  for (bool utf8Console : {false, true}) {
    const shell::CommandLine line = shell::ReadCommandLine(words, utf8Console);
    if (std::string problem = CheckRequest(line, words, utf8Console); !problem.empty())
      return (utf8Console ? "on a UTF-8 console, " : "") + problem;
    if (line.failureCode != shell::CommandLine::kFailure &&
        line.failureCode != shell::kMergeFailure)
      return "an exit code of failure that is neither 1 nor 2";
    if (line.action == shell::CommandLine::Action::Run &&
        (line.request.command == app::Command::Merge) != (line.failureCode == shell::kMergeFailure))
      return "a merge that does not exit 2 on failure, or another command that does";
    (void)shell::ReadCommandLine(other, utf8Console);
    if (!SameLine(shell::ReadCommandLine(words, utf8Console), line))
      return "the same words read again after another line give another answer";
  }
  return {};
}

}  // namespace dravlo::fuzzing
