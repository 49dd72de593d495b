// SPDX-License-Identifier: MIT
// The text an edit hands the editor: the export of the configuration with a head that says how
// the edit works, and each setting the text form cannot carry (a CR, LF or Ctrl-Z in its value,
// or a value an import would not take back as written) as a comment in place of its line, so
// that no line of it is ever read back as something the user did not write. And the same text
// for another round: the notes of what stopped the round at its top, and after a conflict every
// line the user did not change written anew from the configuration as it is now.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/record.h"
#include "platform/clock.h"
#include "text/codepage.h"
#include "textfile/edit_lines.h"

namespace dravlo::app {

// The text an edit starts a round from, and the configuration it shows.
struct EditBase {
  config::ConfigRecord record;
  textfile::SettingLines read;  // the lines in the text's character set, and their settings
  // For each line, the setting it was written for: its setting line, or the comment that stands
  // in its place; 0 for every other line.
  std::vector<int> writtenFor;
};

EditBase BaseText(const config::ConfigRecord& record, std::string_view configName,
                  const platform::Date& date, text::TextEncoding encoding);

// The lines, each ended by CR LF.
std::string Joined(std::span<const std::string> lines);

// Something in the user's lines that stops a round, with the line it is about.
struct Note {
  std::size_t line = 0;  // from 1, in the text as the user left it
  std::string text;      // code-page text
};

// After a conflict: the configuration as it was read then, which the next round starts from,
// and the conflicting settings (their keyword and the note that names the conflict).
struct Rebase {
  const EditBase* from = nullptr;              // the text's base until now
  const EditBase* to = nullptr;                // the new one
  const std::vector<bool>* changed = nullptr;  // of the user's lines
  std::span<const Note> conflicts;
  std::span<const int> conflicting;  // the keyword of each conflict
};

// The user's `edited` text for another round: the notes of the last round removed, `notes` at
// the top naming their lines in the new text, and with `rebase` every line the user did not
// change taken from the new base, each conflicting setting's line as saved meanwhile below a note
// of the conflict.
std::string NextRound(const textfile::SettingLines& edited, std::span<const Note> notes,
                      const Rebase* rebase, text::TextEncoding encoding);

// The changed lines alone, each ended by CR LF: what the kept changes file holds.
std::string ChangedLines(std::span<const std::string> lines, const std::vector<bool>& changed);

}  // namespace dravlo::app
