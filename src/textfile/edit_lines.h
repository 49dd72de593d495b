// SPDX-License-Identifier: MIT
// The texts of an edit compared by setting line. Each setting is one line of the export, in a
// fixed order, so a text the user edited is compared with the text it started from setting by
// setting, not by position: a line deleted or moved changes nothing, a comment is no setting,
// and only a setting line whose text differs from the line it started as is read. Which setting
// a line names is what the import says when it reads it (its Stored event), so that the edit and
// the import can never disagree. Then a three-way check against the configuration as it is now:
// the user's changes are taken where nobody else changed the setting meanwhile, the other changes
// are kept, and a setting both changed to different values is a conflict.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/record.h"
#include "text/codepage.h"
#include "textfile/keywords.h"

namespace dravlo::textfile {

// The lines of a text as the import cuts them (at CR, CR LF, or an LF after no CR; a Ctrl-Z
// ends the text), without their line ends.
std::vector<std::string> CutLines(std::string_view text);

// What a line names for the import, besides a keyword 1 to kKeywordCount: kNoKeyword (0) for a
// first word that is no keyword or a line that cannot be converted from UTF-8 (both errors),
// kFieldless for a keyword without a setting (a notice), kNoSetting for a comment or a line of
// blanks.
inline constexpr int kNoSetting = -1;
inline constexpr int kFieldless = -2;

// A text cut into its lines, with what each names as the import reads it in `encoding`.
struct SettingLines {
  std::vector<std::string> lines;
  std::vector<int> settings;  // one for each line
};
SettingLines ReadSettingLines(std::string_view text,
                              text::TextEncoding encoding = text::TextEncoding::CodePage865);

// Which lines of `edited` the import is to read: each line of a setting whose text is not the
// line `base` holds for that setting, every line of a setting that stands on more than one line
// (the later winning, as in an import), and each line the import reports (a first word that is
// no keyword, a keyword without a setting, a line that cannot be converted).
std::vector<bool> LinesChanged(const SettingLines& base, const SettingLines& edited);

// `lines` as a text in which only the kept lines stand and every other line is empty: the
// import reads only those, and counts lines as in the text the user saw.
std::string KeepOnly(std::span<const std::string> lines, const std::vector<bool>& keep);

// The fields of setting `keyword` in `to` made those of `from`, byte for byte.
void TakeSetting(config::ConfigRecord& to, const config::ConfigRecord& from, int keyword);

// The value text of a setting's export line: what follows its keyword's column.
inline std::string_view ValueOfLine(std::string_view exportLine) {
  return exportLine.substr(std::min<std::size_t>(exportLine.size(), kKeywordWidth));
}

// A setting whose export line differs between two configurations.
struct SettingChange {
  int keyword = 0;
  std::string before;
  std::string after;
};

// A setting the user changed that someone else changed meanwhile to another value: the
// exported lines of both.
struct Conflict {
  int keyword = 0;
  std::string edited;  // the line as the user's value exports
  std::string saved;   // the line as the configuration holds it now
};

struct Merge {
  std::vector<int> take;  // keywords whose edited lines are to be imported, in export order
  std::vector<Conflict> conflicts;
};

// `mine`: the changes from the exported configuration to it with the user's lines stored;
// `theirs`: from the exported configuration to the configuration as it is now. Both in export
// order. A setting changed by both to the same value is neither taken nor a conflict.
Merge ThreeWay(std::span<const SettingChange> mine, std::span<const SettingChange> theirs);

}  // namespace dravlo::textfile
