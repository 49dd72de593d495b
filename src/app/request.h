// SPDX-License-Identifier: MIT
// What the command line asks for, read whole before anything runs: the command, the two names
// and the options. The shell fills it in; the runs read it and nothing else of the command line.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "text/codepage.h"

namespace dravlo::app {

// A new command is one more value here, its word in the shell's table and its run.
enum class Command { Export, Import, Edit, Merge, Get, Set };

// The character encoding of the text file; the console follows the locale whatever this says.
using text::TextEncoding;

// get and set: a configuration, then the settings they name.
inline bool NamesSettings(Command command) {
  return command == Command::Get || command == Command::Set;
}

struct Request {
  Command command = Command::Export;
  platform::FileName configName;  // the merge's: the current side, which takes the merge
  platform::FileName textName;
  // The merge's common version and other side, and the name its messages give the current
  // side (the file git merges; by default configName's).
  platform::FileName baseName;
  platform::FileName theirsName;
  platform::FileName mergedName;
  // The text file is `-`: standard input for an import, standard output for an export (whose
  // console lines then go to standard error).
  bool textIsStandardStream = false;
  TextEncoding encoding = TextEncoding::CodePage865;
  bool encodingGiven = false;  // --encoding was given, not left to its default
  bool quiet = false;          // no banner, progress lines or counter
  bool strict = false;         // the import's warnings are errors
  bool dryRun = false;         // everything up to writing, nothing written
  // After the configuration's name: the keywords of a get, the KEYWORD=VALUE of a set, as typed.
  std::vector<std::string> settings;
};

// The character set of the values that get prints and set reads, and of an edit's text:
// --encoding's, else the console's.
inline TextEncoding ValueEncoding(const Request& request, bool utf8Console) {
  if (request.encodingGiven) return request.encoding;
  return utf8Console ? TextEncoding::Utf8 : TextEncoding::CodePage865;
}

}  // namespace dravlo::app
