// SPDX-License-Identifier: MIT
// The texts of an edit compared by setting line. Each setting is one line of the export, in a
// fixed order, so a text the user edited is compared with the export it started from keyword by
// keyword, not by position: a line deleted or moved changes nothing, a comment is no setting,
// and only a setting line whose text differs from the exported line is read. Then a three-way
// check against the configuration as it is now: the user's changes are taken where nobody else
// changed the setting meanwhile, the other changes are kept, and a setting both changed to
// different values is a conflict.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dravlo::textfile {

// The lines of a text as the import cuts them (at CR, CR LF, or an LF after no CR; a Ctrl-Z
// ends the text), without their line ends.
std::vector<std::string> CutLines(std::string_view text);

// The keyword a line sets, as the import finds it: an index 1 to kKeywordCount, kNoKeyword for
// a first word that is no keyword, or kNoSetting for a comment, an empty line or a keyword
// without a setting.
inline constexpr int kNoSetting = -1;
int SettingKeyword(std::string_view line);

// Which lines of `edited` the import is to read: the setting lines whose text is not the line
// that `base` (an export, cut into lines) holds for their keyword, and the lines whose first
// word is no keyword (so that the import reports them).
std::vector<bool> LinesChanged(std::span<const std::string> base,
                               std::span<const std::string> edited);

// `lines` as a text in which only the kept lines stand and every other line is empty: the
// import reads only those, and counts lines as in the text the user saw.
std::string KeepOnly(std::span<const std::string> lines, const std::vector<bool>& keep);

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
