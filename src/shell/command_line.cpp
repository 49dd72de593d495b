// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include <getopt.h>

#include <optional>
#include <vector>

#include "app/messages_command_line.h"
#include "text/strings.h"

namespace dravlo::shell {
namespace {

// Values getopt_long returns for the long options without a short form.
enum : int { kStrictOption = 256, kEncodingOption };

// '-' first: the arguments that are not options come back in order (code 1), whatever
// POSIXLY_CORRECT says, so options may stand between them; ':' next: a missing value is told
// apart from an unknown option.
constexpr char kShortOptions[] = "-:hVqn";
const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"quiet", no_argument, nullptr, 'q'},
    {"dry-run", no_argument, nullptr, 'n'},
    {"strict", no_argument, nullptr, kStrictOption},
    {"encoding", required_argument, nullptr, kEncodingOption},
    {nullptr, 0, nullptr, 0},
};

bool IsOptionValue(int value) {
  for (const option& known : kLongOptions)
    if (known.name != nullptr && known.val == value) return true;
  return false;
}

// A command word is a prefix of its word, of at least `shortest` characters, in any case.
struct CommandWord {
  std::string_view word;
  std::size_t shortest;
  app::Command command;
  std::string_view name;  // as messages name the command
};
constexpr CommandWord kCommandWords[] = {
    {"EXPORT", 1, app::Command::Export, "the export"},
    {"IMPORT", 1, app::Command::Import, "the import"},
    {"EDIT", 2, app::Command::Edit, "the edit"},     // E alone is the export
    {"MERGE", 5, app::Command::Merge, "the merge"},  // git's kit runs it: only the whole word
    {"GET", 3, app::Command::Get, "get"},            // the whole word only
    {"SET", 3, app::Command::Set, "set"},
};

const CommandWord* FindCommand(std::string_view typed) {
  const std::string upper = text::UpperAscii(typed);
  for (const CommandWord& candidate : kCommandWords)
    if (upper.size() >= candidate.shortest && candidate.word.starts_with(upper)) return &candidate;
  return nullptr;
}

std::optional<app::TextEncoding> EncodingNamed(std::string_view value) {
  const std::string upper = text::UpperAscii(value);
  if (upper == "CP865") return app::TextEncoding::CodePage865;
  if (upper == "UTF-8") return app::TextEncoding::Utf8;
  return std::nullopt;
}

// The whole name: as typed, as the console shows it (a UTF-8 console upper-cases only its ASCII
// letters, so that UTF-8 names stay readable) and upper-cased in the code page.
platform::FileName NameOf(std::string_view typed, bool utf8Console) {
  std::string upper = text::UpperText(typed);
  std::string shown = utf8Console ? text::UpperAscii(typed) : upper;
  return {std::string(typed), std::move(shown), std::move(upper)};
}

// The long option an error concerns: the argument getopt_long just stepped over, up to its '='.
std::string LongOptionAt(char* const* argv, int index) {
  std::string_view argument = argv[index];
  return std::string(argument.substr(0, argument.find('=')));
}

// merge BASE OURS THEIRS [NAME]: three configurations, no text file, no --strict or
// --encoding.
void ReadMerge(std::span<const std::string_view> words, bool utf8Console, CommandLine& line) {
  if (words.size() < 4) {
    line.error = app::messages::kMergeNeedsThree;
    return;
  }
  if (words.size() > 5) {
    line.error = app::messages::ExtraArgument(words[5]);
    return;
  }
  app::Request& request = line.request;
  const std::string_view option = request.strict          ? "--strict"
                                  : request.encodingGiven ? "--encoding"
                                                          : "";
  if (!option.empty()) {
    line.action = CommandLine::Action::OptionError;
    line.error = app::messages::OptionDoesNotApply(option, "the merge");
    return;
  }
  request.baseName = NameOf(words[1], utf8Console);
  request.configName = NameOf(words[2], utf8Console);
  request.theirsName = NameOf(words[3], utf8Console);
  request.mergedName = NameOf(words.size() == 5 ? words[4] : words[2], utf8Console);
  line.action = CommandLine::Action::Run;
}

}  // namespace

CommandLine ReadCommandLine(std::span<const std::string_view> arguments, bool utf8Console) {
  // getopt_long wants a C argument vector it may reorder; it gets copies.
  std::vector<std::string> copies = {"dravlo"};
  for (std::string_view argument : arguments) copies.emplace_back(argument);
  std::vector<char*> argv;
  for (std::string& copy : copies) argv.push_back(copy.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  CommandLine line;
  app::Request& request = line.request;
  std::vector<std::string_view> words;  // the arguments that are not options
  bool help = false;
  bool version = false;
  opterr = 0;  // the messages are ours
  optind = 0;  // 0, not 1: getopt_long starts afresh, as for a new process
  int code = 0;
  while ((code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1) {
    std::string error;
    switch (code) {
      case 1:
        words.emplace_back(optarg);
        break;
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case 'q':
        line.quiet = true;
        break;
      case 'n':
        request.dryRun = true;
        break;
      case kStrictOption:
        request.strict = true;
        break;
      case kEncodingOption:
        if (const auto encoding = EncodingNamed(optarg)) {
          request.encoding = *encoding;
          request.encodingGiven = true;
        } else {
          error = app::messages::UnknownEncoding(optarg);
        }
        break;
      case ':':  // only --encoding takes a value
        error = app::messages::OptionNeedsValue(LongOptionAt(argv.data(), optind - 1));
        break;
      default:  // '?'
        if (optopt == 0) {
          error = app::messages::UnknownOption(LongOptionAt(argv.data(), optind - 1));
        } else if (IsOptionValue(optopt)) {
          // A known option given a value it does not take (--quiet=1): only a long option can.
          error = app::messages::OptionTakesNoValue(LongOptionAt(argv.data(), optind - 1));
        } else {
          error = app::messages::UnknownOption(std::string("-") + static_cast<char>(optopt));
        }
        break;
    }
    if (!error.empty() && line.error.empty()) line.error = std::move(error);
  }
  // After `--` the rest are words, `-x` among them.
  for (int i = optind; i < argc; ++i) words.emplace_back(argv[static_cast<std::size_t>(i)]);
  request.quiet = line.quiet;
  // The merge's exit code 1 says that conflicts remain: its other failures give 2.
  const CommandWord* command = words.empty() ? nullptr : FindCommand(words[0]);
  if (command != nullptr && command->command == app::Command::Merge)
    line.failureCode = kMergeFailure;

  if (!line.error.empty()) {
    line.action = CommandLine::Action::OptionError;
    return line;
  }
  if (help) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (version) {
    line.action = CommandLine::Action::Version;
    return line;
  }
  line.action = CommandLine::Action::Usage;
  if (words.empty()) {
    line.error = app::messages::kMissingCommand;
    return line;
  }
  if (command == nullptr) {
    line.error = app::messages::UnknownCommand(words[0]);
    return line;
  }
  request.command = command->command;
  if (request.command == app::Command::Merge) {
    ReadMerge(words, utf8Console, line);
    return line;
  }
  if (app::NamesSettings(request.command)) {
    // A configuration, then one setting at least.
    if (words.size() < 3) {
      line.error = request.command == app::Command::Get ? app::messages::kGetNeedsMore
                                                        : app::messages::kSetNeedsMore;
      return line;
    }
  } else {
    // The edit's text is its own: a text file name is no part of it.
    const std::size_t most = request.command == app::Command::Edit ? 2 : 3;
    if (words.size() > most) {
      line.error = app::messages::ExtraArgument(words[most]);
      return line;
    }
  }
  if (request.strict &&
      (request.command == app::Command::Export || request.command == app::Command::Get)) {
    line.action = CommandLine::Action::OptionError;
    line.error = app::messages::OptionDoesNotApply("--strict", command->name);
    return line;
  }

  request.configName = NameOf(words.size() >= 2 ? words[1] : "CORVANE.CFG", utf8Console);
  if (app::NamesSettings(request.command)) {
    request.settings.assign(words.begin() + 2, words.end());
  } else {
    request.textName = NameOf(words.size() >= 3 ? words[2] : "CONFIG.TXT", utf8Console);
    request.textIsStandardStream = words.size() >= 3 && words[2] == "-";
  }
  line.action = CommandLine::Action::Run;
  return line;
}

}  // namespace dravlo::shell
